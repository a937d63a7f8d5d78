#pragma once

class QFont;

namespace platform {

// The design names its fonts "System" and "MS Sans Serif"; they are drawn
// with faces of the same widths here (Arial's, as Liberation Sans has them).
void UseDesignFonts();

// The font every window of the design starts in: "System" at 13 pixels,
// narrowed where no face of Arial's widths is installed, so that every
// caption fits at the design size.
QFont DesignFont();

} // namespace platform
