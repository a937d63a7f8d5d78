/*
 * Tries the display servers that the environment names and hands Qt the first one that answers, by
 * writing QT_QPA_PLATFORM. The X probe comes before the Wayland one, and both close their
 * connection again, since Qt opens its own. The choice and the shared-memory setting travel
 * through environment variables, so they have to be in place before the application object is
 * made; the position and desktop questions are put to Qt and need that object.
 */
#include "Display.h"

#include "platform/system/System.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

bool XDisplayAnswers()
{
    // xcb_connect hands back an object even when it fails, never null, so the error is asked for
    // separately and the object is released either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opened = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return opened;
}

// A compositor answers at its socket: WAYLAND_DISPLAY itself when it is a
// path, else that name in $XDG_RUNTIME_DIR.
bool WaylandCompositorAnswers()
{
    QByteArray path = qgetenv("WAYLAND_DISPLAY");
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its closing NUL, which the zeroed address supplies: with a
    // sun_path of 108 bytes, 107 is the longest that passes.
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answered =
        socket >= 0 &&
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return answered;
}

} // namespace

bool ChooseDisplayServer(const char* programName)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty()) {
        std::fprintf(stderr,
                     "%s: no display to open the window on: "
                     "neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                     programName);
        return false;
    }
    // Qt aborts when the display it tries last cannot be opened: every
    // display is tried here first, and only one that answers is handed on.
    if (!x11.isEmpty() && XDisplayAnswers()) {
        SetOwnEnvironmentVariable("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    if (!wayland.isEmpty() && WaylandCompositorAnswers()) {
        SetOwnEnvironmentVariable("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    const QByteArray xPart =
        x11.isEmpty() ? QByteArray("DISPLAY is not set")
                      : "the X display \"" + x11 + "\" named by DISPLAY cannot be opened";
    const QByteArray waylandPart = wayland.isEmpty() ? QByteArray("WAYLAND_DISPLAY is not set")
                                                     : "no Wayland compositor answers at \"" +
                                                           wayland + "\" named by WAYLAND_DISPLAY";
    std::fprintf(stderr, "%s: no display to open the window on: %s, and %s\n", programName,
                 xPart.constData(), waylandPart.constData());
    return false;
}

void SendRepaintsOverTheConnection()
{
    // A variable set to nothing counts as the user's choice here, unlike QT_QPA_PLATFORM above,
    // where an empty value counts as none.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        SetOwnEnvironmentVariable("QT_XCB_NO_MITSHM", "1");
}

bool WindowPositionKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QSize AvailableDesktopSize()
{
    // A null rectangle adds nothing to a union: screens of 1920x1080 at (0,0) and 1280x1024 at
    // (1920,0) give 3200x1080, and no screens give an empty size.
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->availableGeometry();
    return desktop.size();
}

} // namespace platform
