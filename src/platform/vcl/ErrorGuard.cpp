#include "ErrorGuard.h"

#include "Dialogs.h"
#include "Errors.h"

#include <cstdio>
#include <exception>
#include <new>

namespace platform {
namespace {

// The text of an exception without allocating, so that it can still be told
// when memory has run out.
const char* TextOf(const std::exception_ptr& error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace

Text CurrentErrorMessage()
{
    try {
        throw;
    } catch (const PlatformError& error) {
        return error.Message();
    } catch (...) {
        return TextOf(std::current_exception());
    }
}

void ReportCurrentError() noexcept
{
    const std::exception_ptr error = std::current_exception();
    try {
        ShowErrorReport(CurrentErrorMessage());
    } catch (...) {
        std::fprintf(stderr, "%s.\n", TextOf(error));
    }
}

} // namespace platform
