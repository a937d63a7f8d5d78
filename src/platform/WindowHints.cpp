/*
 * Sets and reads X11 window properties over Qt's own xcb connection. Two event filters, each a
 * child of the window it watches, write their properties when that window is shown, so both have
 * to be installed before the first show to take effect from the start. Frame margins and key state
 * are asked of the server during the call, which waits for the answer. Without an X11 connection
 * no property is written, margins come from Qt and a key counts as up.
 */
#include "WindowHints.h"

#include "Application.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace platform {
namespace {

// Null without an application object or on another display server, so callers test it before any
// xcb call. Qt owns the connection; it must not be closed here.
xcb_connection_t* Connection()
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb allocates replies with malloc and leaves them to the caller, hence free and not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Waits for a round trip to the server. The 0 asks for the atom to be created when the name is
// new, so NONE is left for a failed request.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The length counts units of 32 bits, not bytes: 4 asks for up to 16 bytes. A property that is not
// set still gives a reply, with format 0, which is why callers test the format as well as the
// pointer.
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
    // The length is in bytes and an atom takes four: 40 bytes are 10 atoms.
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

void ClearNames(QWidget& window)
{
    xcb_connection_t* connection = Connection();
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
    // xcb only queues requests; without the flush they could wait until something else is sent.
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
        // ClearNames calls winId(), which would create the native window too early; a title
        // changed before that is caught up with at Show.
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

void SetModalBoxHints(QWidget& box)
{
    // Transient for the main window, so that a window manager keeps both
    // together; a box of the main window has it as its parent already.
    QWidget* main = MainWindow();
    // Both native windows must exist, and a window cannot be transient for itself.
    if (main && main != &box && main->windowHandle() && box.windowHandle())
        box.windowHandle()->setTransientParent(main->windowHandle());

    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(box.winId());
    const bool closable = box.windowFlags() & Qt::WindowCloseButtonHint;
    // The first word says which of the next two count. A closable box gets functions 4 + 32 = 36
    // and decorations 2 + 8 + 16 = 26; any other gets 4 and 10.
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

class ModalBoxKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            SetModalBoxHints(*box);
        } else if (event->type() == QEvent::WindowStateChange &&
                   (box->windowState() & Qt::WindowMinimized)) {
            // Queued, so that the box is restored after the state change has been handled and not
            // from inside it. With box as the context, the call is dropped if the box is destroyed
            // first.
            QMetaObject::invokeMethod(
                box,
                [box] {
                    // Checked again because the box may have been hidden or restored while the
                    // call waited; showNormal would make a hidden box reappear.
                    if (box->isVisible() && (box->windowState() & Qt::WindowMinimized))
                        box->showNormal();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void KeepEmptyTitleEmpty(QWidget& window)
{
    // The window owns the filter and deletes it. Each call adds another filter, so one call per
    // window is enough.
    window.installEventFilter(new EmptyTitleKeeper(&window));
}

void MakeModalBox(QWidget& box)
{
    box.installEventFilter(new ModalBoxKeeper(&box));
}

// Can block the calling thread for about half a second when the window manager announces the
// request but does not answer it.
QMargins FrameMargins(QWidget& window)
{
    // QRect's right and bottom are inclusive in both rectangles, so the ones cancel: right edges
    // 304 outside and 299 inside give a margin of 5.
    const QRect inside = window.geometry(), outside = window.frameGeometry();
    const QMargins known(inside.left() - outside.left(), inside.top() - outside.top(),
                         outside.right() - inside.right(), outside.bottom() - inside.bottom());
    xcb_connection_t* connection = Connection();
    if (!connection || !SupportedByWindowManager(connection, "_NET_REQUEST_FRAME_EXTENTS"))
        return known;
    // winId() makes the native window if there is none yet, which gives an id to ask about before
    // the first show.
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    // Deleted before the request goes out, so that the loop below cannot take an old value for the
    // answer.
    xcb_delete_property(connection, id, extents);

    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // Goes to the root window with the substructure masks, since that is where a window manager
    // listens for such requests.
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);

    // The window manager answers by setting the property; a moment is enough.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto reply = Property(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        // Four values of 32 bits are 16 bytes. Until the property is set again the format is 0 and
        // the loop goes on.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // Left, right, top, bottom.
            return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return known;
}

bool KeyDownAtServer(quint32 keycode)
{
    xcb_connection_t* connection = Connection();
    // The key map is 32 bytes of 8 keys each, so a keycode above 255 would index past its end.
    if (!connection || keycode > 255)
        return false;
    const ReplyPtr<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    // Keycode 38 is bit 6 of byte 4.
    return keymap && (keymap->keys[keycode / 8] & (1 << (keycode % 8)));
}

} // namespace platform
