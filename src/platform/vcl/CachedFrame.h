#pragma once

class QLineEdit;

namespace platform {

// An edit whose text changes many times a second keeps a frame and background
// that do not: they are drawn once for each look (size, pixel ratio, state,
// palette and the colour of the window behind) and copied from then on. The
// copy covers the whole edit, window colour in the corners included, so the
// edit paints every pixel of itself and nothing beneath it is painted again.
// Only where the application's style draws that frame from what it is told
// alone (Fusion); under any other style the edit is left as it is.
void CacheFrame(QLineEdit& edit);

} // namespace platform
