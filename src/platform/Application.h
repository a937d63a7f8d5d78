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
Text ExecutablePath();
Text ExecutableDirectory();

// The application title: the running program's name in the task list, the
// label of its minimized window and the caption of the error report. Until it
// is set, the executable's file name without its extension, capitalised.
Text DefaultTitle(const Text& executablePath);
Text ApplicationTitle();
void SetApplicationTitle(const Text& title);

// The window whose minimized label follows the title (the first form made).
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// Shows the default error report for a platform error that ended a handler.
void ReportError(const PlatformError& error);

// Runs one event handler. A platform error it raises ends the handler there
// and is reported with the default error report; the program goes on.
template <typename Handler> void Guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const PlatformError& error) {
        ReportError(error);
    }
}

} // namespace platform
