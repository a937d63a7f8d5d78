#pragma once

#include "Errors.h"
#include "Text.h"

#include <QSize>
#include <QStringList>

class QWidget;

namespace platform {

enum class ShowState { Normal, Minimized, Maximized };

// The show state a start asked for: "--minimized" or "--maximized" on the
// command line, normal otherwise. Every other argument is ignored.
ShowState ShowStateFromArguments(const QStringList& arguments);
ShowState StartupShowState();
void SetStartupShowState(ShowState state);

// Shows a top-level window in the given state (the window stays where and as
// large as it is; only its state changes).
void ShowWindow(QWidget& window, ShowState state);

// The size of the union of all screens' available areas (without panels and
// docks): the largest window client that can be seen whole.
QSize AvailableDesktopSize();

// The full file name of the running executable and its directory, ending in "/".
Path ExecutablePath();
Path ExecutableDirectory();

// The application title: the running program's name in the task list, the
// label of its minimized window and the caption of the error report. Until it
// is set, the executable's file name without its extension, capitalised.
Text DefaultTitle(const Path& executablePath);
Text ApplicationTitle();
void SetApplicationTitle(const Text& title);

// The window whose minimized label follows the title (the first form made).
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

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
