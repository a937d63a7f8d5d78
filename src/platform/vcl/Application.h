#pragma once

#include "platform/system/Text.h"

class QWidget;

namespace platform {

// What every window of the program shares, set once in main once the
// application is made: the design fonts' stand-ins, forms announced to screen
// readers as windows, a key held on a button taken as one press.
void SetUpApplication();

enum class ShowState { Normal, Minimized, Maximized };

// The show state the start asked for, normal until it is set.
ShowState StartupShowState();
void SetStartupShowState(ShowState state);

// Shows a top-level window in the given state (the window stays where and as
// large as it is; only its state changes).
void ShowWindow(QWidget& window, ShowState state);

// The application title: the running program's name in the task list, the
// label of its minimized window and the caption of the error report. Until it
// is set, the executable's file name without its extension, capitalised.
Text DefaultTitle(const Path& executablePath);
Text ApplicationTitle();
void SetApplicationTitle(const Text& title);

// The window whose minimized label follows the title (the first form made).
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

} // namespace platform
