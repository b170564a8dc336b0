#pragma once
// Errors of the run-time library: every failure is an exception carrying a message.

#include <stdexcept>
#include <string>
#include <string_view>

class Exception : public std::exception {
public:
    explicit Exception(std::string text) : message(std::move(text)) {}
    const char* what() const noexcept override { return message.c_str(); }
    std::string message;
};

// Stream failures: a file that cannot be opened or created, a failed read or write.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// The text an error box shows for an error message, always one line: its
// control characters escaped (EscapeControlCharacters), then a period
// appended when the last byte, read unsigned, is above '.'; an empty message
// stays empty.
std::string ExceptionDisplayText(const std::string& message);

// `text` with each control character written out: "\n", "\r", "\t", or
// "\x" and two hexadecimal digits; other bytes stay as they are.
std::string EscapeControlCharacters(std::string_view text);
