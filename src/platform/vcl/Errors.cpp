/*
 * Builds the exceptions for failed input/output and failed conversions, with the texts the error
 * report shows. FromErrno groups errno values under a few codes, and the InOutError constructor
 * turns a code into its text, so ENOSPC becomes 101 and reads "Disk full". The two Raise functions
 * quote the rejected text and never return.
 */
#include "Errors.h"

#include <cerrno>

namespace platform {

// No text ends in a period, since ShowErrorReport adds one.
Text InOutErrorMessage(int code)
{
    switch (code) {
    case InOutError::FileNotFound:
        return "File not found";
    case InOutError::PathNotFound:
        return "Invalid filename";
    case InOutError::TooManyOpenFiles:
        return "Too many open files";
    case InOutError::AccessDenied:
        return "File access denied";
    case InOutError::InvalidDrive:
        return "Invalid drive";
    case InOutError::DiskFull:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(code);
    }
}

InOutError::InOutError(int code) : PlatformError(InOutErrorMessage(code)) {}

InOutError InOutError::FromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return InOutError(FileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return InOutError(PathNotFound);
    case EMFILE:
    case ENFILE:
        return InOutError(TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return InOutError(AccessDenied);
    case ENODEV:
    case ENXIO:
        return InOutError(InvalidDrive);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return InOutError(DiskFull);
    default:
        // The errno value itself becomes the code: EINVAL, 22 on Linux, reads "I/O error 22".
        return InOutError(errnoValue);
    }
}

void RaiseInvalidInteger(const Text& text)
{
    throw ConvertError(Cut255("'" + text + "' is not a valid integer value"));
}

void RaiseInvalidFloat(const Text& text)
{
    throw ConvertError(Cut255("'" + text + "' is not a valid floating point value"));
}

} // namespace platform
