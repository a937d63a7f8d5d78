#pragma once

class QFont;

namespace platform {

// The design names its fonts "System" and "MS Sans Serif"; they are drawn
// with faces of the same widths here.
void UseDesignFonts();

// The font every window of the design starts in: "System" at 13 pixels.
QFont DesignFont();

} // namespace platform
