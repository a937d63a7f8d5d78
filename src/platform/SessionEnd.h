#pragma once

namespace platform {

// Catches SIGTERM, SIGHUP and SIGINT for the window that watches the session's
// end, but leaves ignored those the caller set to ignored, and ignores SIGPIPE. Called first thing
// in main, so that a termination during start-up ends the program as well.
void CatchTerminationSignals();

// Whether one of those signals has come.
bool TerminationSignalled();

} // namespace platform
