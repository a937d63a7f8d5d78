#include "Display.h"

#include "System.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <xcb/xcb.h>

namespace platform {

bool ChooseDisplayServer(const char* programName)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        std::fprintf(stderr,
                     "%s: no display to open the window on: "
                     "neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                     programName);
        return false;
    }
    // With no Wayland to fall back on, Qt aborts when the X display cannot
    // be opened; find that out first.
    if (!wayland) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool opened = !xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (!opened) {
            std::fprintf(stderr,
                         "%s: no display to open the window on: the X display \"%s\" named by "
                         "DISPLAY cannot be opened, and WAYLAND_DISPLAY is not set\n",
                         programName, qgetenv("DISPLAY").constData());
            return false;
        }
    }
    // Qt takes the next one in the list when the first cannot be opened.
    SetOwnEnvironmentVariable("QT_QPA_PLATFORM", x11 && wayland ? "xcb;wayland"
                                                 : x11          ? "xcb"
                                                                : "wayland");
    return true;
}

bool WindowPositionKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QSize AvailableDesktopSize()
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->availableGeometry();
    return desktop.size();
}

} // namespace platform
