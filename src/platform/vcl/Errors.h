#pragma once

#include "platform/system/Text.h"

#include <stdexcept>

namespace platform {

// The errors an event handler may raise; the error guard's default report
// (ErrorGuard.h) shows their message, nothing else catches them.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const Text& message) : std::runtime_error(message), message_(message) {}
    // The whole text, NUL bytes included, which what() would cut short.
    Text Message() const { return message_; }

private:
    Text message_;
};

class ConvertError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

class InOutError : public PlatformError {
public:
    explicit InOutError(int code);

    // Input/output error codes the settings file reports.
    static constexpr int FileNotFound = 2;
    static constexpr int PathNotFound = 3;
    static constexpr int TooManyOpenFiles = 4;
    static constexpr int AccessDenied = 5;
    static constexpr int InvalidDrive = 15;
    static constexpr int DiskFull = 101;

    // Maps a POSIX errno value onto the codes above; other values pass through.
    static InOutError FromErrno(int errnoValue);
};

Text InOutErrorMessage(int code);

[[noreturn]] void RaiseInvalidInteger(const Text& text);
[[noreturn]] void RaiseInvalidFloat(const Text& text);

} // namespace platform
