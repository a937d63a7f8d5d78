// Waits for a program's window to be mapped and tells when, for bench/run:
// no polling, the X server's own notice. Prints "ready" once it watches the
// screen, then, at the first MapNotify of a window whose WM_NAME (or
// _NET_WM_NAME) or WM_CLASS part is the one asked for, the CLOCK_REALTIME
// nanoseconds it came and the window's id. Ends with 1 after TIMEOUT seconds.
//   bench_mapwait name|class TEXT [TIMEOUT]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <poll.h>
#include <string>
#include <string_view>
#include <xcb/xcb.h>

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

long long RealtimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string Property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

struct Wanted {
    bool byClass;
    std::string text;
    xcb_atom_t netName;
};

bool IsWanted(xcb_connection_t* x, xcb_window_t window, const Wanted& wanted)
{
    if (!wanted.byClass)
        return Property(x, window, XCB_ATOM_WM_NAME) == wanted.text ||
               Property(x, window, wanted.netName) == wanted.text;
    // WM_CLASS: the instance and the class, each ended by a NUL.
    const std::string classes = Property(x, window, XCB_ATOM_WM_CLASS);
    for (std::size_t at = 0; at < classes.size();) {
        const std::size_t end = std::min(classes.find('\0', at), classes.size());
        if (std::string_view(classes).substr(at, end - at) == wanted.text)
            return true;
        at = end + 1;
    }
    return false;
}

// Watches a new top-level window for its own map.
void Watch(xcb_connection_t* x, xcb_window_t window)
{
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &events);
}

bool Viewable(xcb_connection_t* x, xcb_window_t window)
{
    const Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "name") != 0 && std::strcmp(argv[1], "class") != 0)) {
        std::fprintf(stderr, "usage: bench_mapwait name|class TEXT [TIMEOUT]\n");
        return 2;
    }
    const int timeoutSeconds = argc > 3 ? std::atoi(argv[3]) : 20;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "bench_mapwait: no X display\n");
        return 1;
    }
    const Wanted wanted{std::strcmp(argv[1], "class") == 0, argv[2], Atom(x, "_NET_WM_NAME")};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that "ready" means the server already reports new windows.
    if (xcb_generic_error_t* error = xcb_request_check(
            x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &events))) {
        std::free(error);
        std::fprintf(stderr, "bench_mapwait: cannot watch the root window\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    const long long deadline = RealtimeNs() + timeoutSeconds * 1'000'000'000LL;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const Reply<xcb_generic_event_t> held(event);
            const long long at = RealtimeNs();
            xcb_window_t mapped = XCB_WINDOW_NONE;
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const xcb_window_t window =
                    reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
                Watch(x, window);
                // Mapped before the watch took hold: its notice is lost, and
                // the time now is the earliest still known.
                if (Viewable(x, window))
                    mapped = window;
                break;
            }
            case XCB_MAP_NOTIFY:
                mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                break;
            default:
                break;
            }
            if (mapped != XCB_WINDOW_NONE && IsWanted(x, mapped, wanted)) {
                std::printf("%lld %u\n", at, unsigned(mapped));
                return 0;
            }
        }
        if (xcb_connection_has_error(x))
            return 1;
        xcb_flush(x);
        const long long left = deadline - RealtimeNs();
        if (left <= 0)
            return 1;
        poll(&fd, 1, int(left / 1'000'000) + 1);
    }
}
