#pragma once

#include <QSize>

namespace platform {

// Picks the display server before the application object is made: X11
// wherever an X display is set (XWayland on a Wayland desktop), because
// placing the window needs its real position; Wayland only when it is the
// one display there is. A platform the user named in QT_QPA_PLATFORM stays.
// Only a display that answers is handed to Qt (which would abort on one that
// does not): with none set, or none that answers, says so in one line on
// standard error and returns false.
bool ChooseDisplayServer(const char* programName);

// On X11 every repaint handed over in shared memory makes the program wait
// for the server to take it: a window repainted many times a second sends its
// repaints over the connection instead, unless the user set QT_XCB_NO_MITSHM.
// Called before the application is made.
void SendRepaintsOverTheConnection();

// False under Wayland alone, where a window cannot learn its own position.
bool WindowPositionKnown();

// The size of the union of all screens' available areas (without panels and
// docks): the largest window client that can be seen whole.
QSize AvailableDesktopSize();

} // namespace platform
