#pragma once

#include <QMargins>

class QWidget;

namespace platform {

// What the window manager is told about a top-level window beyond what Qt
// tells it. On display servers other than X11 the window is left to Qt.

// While the window's title is empty its X window names are empty as well:
// Qt on X11 writes the program's name for an empty title.
void KeepEmptyTitleEmpty(QWidget& window);

// A modal box's frame, written when the box is shown: a title bar and a
// border, no window buttons; it can be moved, and closed only when it has a
// close box. Its type is a dialog's.
void SetModalBoxHints(QWidget& box);

// The frame round a window, also before the window manager first shows it: as
// the window manager answers when asked, else as Qt knows it.
QMargins FrameMargins(QWidget& window);

} // namespace platform
