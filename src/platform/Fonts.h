#pragma once

namespace platform {

// The design names its fonts "System" and "MS Sans Serif"; they are drawn
// with faces of the same widths here.
void UseDesignFonts();

} // namespace platform
