#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Catches SIGTERM, SIGHUP and SIGINT, but leaves ignored those the caller set
// to ignored, and ignores SIGPIPE. Called first thing in main, so that a
// termination during start-up ends the program as well.
void CatchTerminationSignals();

// Whether one of those signals has come.
bool TerminationSignalled();

// Calls signalled from the event loop, for as long as context lives, each
// time one of those signals has come (also one that came before this call).
// Nothing comes where they were not caught.
void WatchTerminationSignals(QObject* context, std::function<void()> signalled);

} // namespace platform
