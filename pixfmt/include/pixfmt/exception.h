#pragma once

#include <exception>
#include <string>

namespace pixfmt {

// The parser's error: a message and the 1-based line of the text it refers to (below 1: no line).
class PixFormatException : public std::exception {
public:
    PixFormatException(std::string message, int line);

    const std::string& message() const { return message_; }
    int line() const { return line_; }

    // "PixFormatException(line 3): message", or "PixFormatException: message" without a line.
    const std::string& text() const { return text_; }

    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    int line_;
    std::string text_;
};

}  // namespace pixfmt
