#pragma once

class QListWidget;

namespace platform {
class Form;
}

// Records the window's outer size and every component's geometry and font
// size as lines of the list box, once: a later call finds the items and
// leaves them alone.
void SnapshotLayout(const platform::Form& form, QListWidget& snapshot);

// Sets every control's geometry and font size from the snapshot, in
// proportion to the window's present outer size; a control still in the
// "System" font moves to "Arial" bold.
void ScaleLayout(const platform::Form& form, const QListWidget& snapshot);
