/*
 * Asks Qt for its X connection anew at each call; Qt keeps ownership.
 */
#include "XConnection.h"

#include <QGuiApplication>

namespace platform {

xcb_connection_t* XConnection()
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace platform
