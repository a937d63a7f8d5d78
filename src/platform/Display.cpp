#include "Display.h"

#include <QGuiApplication>
#include <cstdio>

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
    // Qt takes the next one in the list when the first cannot be opened.
    qputenv("QT_QPA_PLATFORM", x11 && wayland ? "xcb;wayland" : x11 ? "xcb" : "wayland");
    return true;
}

bool WindowPositionKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform
