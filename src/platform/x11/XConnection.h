#pragma once

struct xcb_connection_t;

namespace platform {

// Qt's connection to the X server; null on other display servers and before
// the application is made.
xcb_connection_t* XConnection();

} // namespace platform
