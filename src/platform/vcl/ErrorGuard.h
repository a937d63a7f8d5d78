#pragma once

#include "platform/system/Text.h"

namespace platform {

// The message of the exception being handled, as the default error report
// shows it before its ".": a platform error's own text, "Out of memory" for a
// failed allocation, any other exception's what(), "Unknown error" for
// anything that is no std::exception. Only to be called inside a catch block.
Text CurrentErrorMessage();

// Shows the default error report for the exception being handled. Should the
// report itself fail (memory running out), the message goes to standard error
// instead; nothing escapes. Only to be called inside a catch block.
void ReportCurrentError() noexcept;

// Runs one event handler. An exception of any kind that it raises ends the
// handler there and is reported with the default error report; the program
// goes on.
template <typename Handler> void Guarded(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        ReportCurrentError();
    }
}

// A slot that runs receiver's handler under Guarded.
template <typename Receiver> auto GuardedSlot(Receiver* receiver, void (Receiver::*handler)())
{
    return [receiver, handler] { Guarded([receiver, handler] { (receiver->*handler)(); }); };
}

} // namespace platform
