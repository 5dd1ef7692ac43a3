/*
 * Builds the exception's display text once at construction, naming the line only when it is 1 or
 * more.
 */
#include "pixfmt/exception.h"

#include <utility>

namespace pixfmt {

PixFormatException::PixFormatException(std::string message, int line)
    : message_(std::move(message)),
      line_(line),
      text_(line < 1 ? "PixFormatException: " + message_
                     : "PixFormatException(line " + std::to_string(line) + "): " + message_) {}

}  // namespace pixfmt
