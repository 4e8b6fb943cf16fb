#pragma once
// The run-time's exceptions and text conversions that forms rely on. An
// exception that escapes an event handler reaches the application's handler,
// which shows its message (Application.h). No window here.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not what a conversion needs.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The decimal integer a text holds (leading blanks and a sign allowed);
// anything else, an empty text included, raises EConvertError.
int StrToInt(const std::string& text);
