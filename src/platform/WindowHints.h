#pragma once

#include <QMargins>
#include <QtGlobal>

class QWidget;

namespace platform {

// What the window manager is told about a top-level window beyond what Qt
// tells it. On display servers other than X11 the window is left to Qt.

// While the window's title is empty its X window names are empty as well:
// Qt on X11 writes the program's name for an empty title.
void KeepEmptyTitleEmpty(QWidget& window);

// A modal box's frame: a title bar and a border, no window buttons; it can be
// moved, and closed only when it has a close box. It is a dialog transient for
// the main window. A box that a window manager minimizes anyway is brought back
// at once, since the window behind it stays disabled.
void MakeModalBox(QWidget& box);

// The frame round a window, also before the window manager first shows it: as
// the window manager answers when asked, else as Qt knows it.
QMargins FrameMargins(QWidget& window);

// Whether the key of that X keycode is down at the X server now; false on
// other display servers.
bool KeyDownAtServer(quint32 keycode);

} // namespace platform
