#include "WindowHints.h"

#include "XConnection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t property, xcb_atom_t type, uint32_t length)
{
    return ReplyPtr<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, length), nullptr));
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

bool SupportedByWindowManager(xcb_connection_t* connection, const char* name)
{
    const xcb_atom_t wanted = Atom(connection, name);
    const auto supported = Property(connection, RootWindow(connection),
                                    Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!supported || supported->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

void ClearNames(QWidget& window)
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    // The modern name holds the empty text, its terminating NUL alone: a
    // window manager that finds no name at all shows one of its own (openbox
    // shows "Unnamed Window").
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_NAME"),
                        Atom(connection, "UTF8_STRING"), 8, 1, "");
    xcb_flush(connection);
}

class EmptyTitleKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt writes the names when it makes the X window, which is done by
        // the time the window is shown, and on every change of the title.
        const auto type = event->type();
        auto* window = static_cast<QWidget*>(watched);
        if ((type == QEvent::Show || type == QEvent::WindowTitleChange) &&
            window->windowTitle().isEmpty() && window->testAttribute(Qt::WA_WState_Created))
            ClearNames(*window);
        return false;
    }
};

// The Motif hints of a window without window buttons.
constexpr uint32_t HintFunctions = 1 << 0;
constexpr uint32_t HintDecorations = 1 << 1;
constexpr uint32_t FunctionMove = 1 << 2;
constexpr uint32_t FunctionClose = 1 << 5;
constexpr uint32_t DecorationBorder = 1 << 1;
constexpr uint32_t DecorationTitle = 1 << 3;
constexpr uint32_t DecorationMenu = 1 << 4;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The frame extents the window manager sets when asked, waited for on a
// connection of this program's own: Qt reads every event of its own one.
std::optional<QMargins> AskedFrameExtents(xcb_window_t id)
{
    const std::unique_ptr<xcb_connection_t, Disconnect> owned(xcb_connect(nullptr, nullptr));
    xcb_connection_t* connection = owned.get();
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    xcb_delete_property(connection, id, extents);
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);

    // A window manager that announces the request answers it at once; one
    // that does not answer within half a second is not waited for longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    pollfd server{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (const ReplyPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY || change->window != id ||
                change->atom != extents || change->state != XCB_PROPERTY_NEW_VALUE)
                continue;
            const auto reply = Property(connection, id, extents, XCB_ATOM_CARDINAL, 4);
            if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
                return std::nullopt;
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // Left, right, top, bottom.
            return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (xcb_connection_has_error(connection) || left.count() <= 0 ||
            (::poll(&server, 1, int(left.count()) + 1) < 0 && errno != EINTR))
            return std::nullopt;
    }
}

} // namespace

void KeepEmptyTitleEmpty(QWidget& window)
{
    window.installEventFilter(new EmptyTitleKeeper(&window));
}

void SetModalBoxHints(QWidget& box)
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return;
    const auto id = xcb_window_t(box.winId());
    const bool closable = box.windowFlags() & Qt::WindowCloseButtonHint;
    const uint32_t motif[5] = {
        HintFunctions | HintDecorations,
        FunctionMove | (closable ? FunctionClose : 0),
        DecorationBorder | DecorationTitle | (closable ? DecorationMenu : 0),
        0,
        0,
    };
    const xcb_atom_t motifAtom = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motifAtom, motifAtom, 32, 5, motif);
    const xcb_atom_t dialog = Atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dialog);
    xcb_flush(connection);
}

QMargins FrameMargins(QWidget& window)
{
    const QRect inside = window.geometry(), outside = window.frameGeometry();
    const QMargins known(inside.left() - outside.left(), inside.top() - outside.top(),
                         outside.right() - inside.right(), outside.bottom() - inside.bottom());
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return known;
    const auto id = xcb_window_t(window.winId());
    // The round trips here also make sure that the server has made the window
    // before the connection below asks for its changes.
    if (!SupportedByWindowManager(connection, "_NET_REQUEST_FRAME_EXTENTS"))
        return known;
    return AskedFrameExtents(id).value_or(known);
}

} // namespace platform
