#pragma once

class QListWidget;

namespace platform {

// Screen readers announce every form as a window, with its caption as its
// name. Done once, before the first form is made.
void AnnounceFormsAsWindows();

// A list box that is never shown keeps its rows hidden as well, present and
// future ones: screen readers ask each row whether it is showing, and a row
// answers by its place in the list, not by whether the list is shown.
void HideEveryRow(QListWidget& list);

} // namespace platform
