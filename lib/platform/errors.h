#pragma once

#include <stdexcept>
#include <string>

namespace tinterra {

// The failures of the system. what() is the fixed English text; screens map an error to a
// message key and never show it raw.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bad or damaged data ("Unsupported saved data", "Picture does not match catalogue").
class FormatError : public Error {
public:
    using Error::Error;
};

// A missing prerequisite ("No application data directory").
class StateError : public Error {
public:
    using Error::Error;
};

// A caller passed a value that is not acceptable.
class ArgumentError : public Error {
public:
    using Error::Error;
};

// A JSON value of the wrong type.
class TypeError : public Error {
public:
    using Error::Error;
};

// The content service answered with a status other than success.
class HttpError : public Error {
public:
    explicit HttpError(int status)
        : Error("Content returned " + std::to_string(status)), statusCode(status) {}
    int status() const { return statusCode; }

private:
    int statusCode;
};

// A network operation took longer than its limit.
class TimeoutError : public Error {
public:
    using Error::Error;
};

}  // namespace tinterra
