#include "HeldKeys.h"

#include "XConnection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <map>
#include <xcb/xcb.h>
// The header names a field "explicit", which C++ keeps for itself.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace platform {
namespace {

void RepeatHeldKeysAsPresses()
{
    xcb_connection_t* connection = XConnection();
    if (!connection || !xcb_get_extension_data(connection, &xcb_xkb_id)->present)
        return;
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const auto request =
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    xcb_discard_reply(connection, request.sequence);
    xcb_flush(connection);
}

bool ChoosesButton(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Eats every repeat of a key that chooses a button before the button sees it.
class HeldKeyFilter : public QObject {
public:
    explicit HeldKeyFilter(QApplication* application) : QObject(application)
    {
        // A key let go in another program's window is never seen let go here.
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive)
                        down_.clear();
                });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool repeat = RepeatOfKeyDown(type, *key) || key->isAutoRepeat();
        return repeat && ChoosesButton(key->key()) && qobject_cast<QAbstractButton*>(watched);
    }

private:
    bool RepeatOfKeyDown(QEvent::Type type, const QKeyEvent& key)
    {
        const quint32 code = key.nativeScanCode();
        // A scan code of 0 is none: an event made by a program, not the server.
        if (code == 0)
            return false;
        if (type == QEvent::KeyRelease) {
            down_.erase(code);
            return false;
        }
        const auto [pressed, first] = down_.try_emplace(code, key.timestamp());
        return !first && pressed->second != key.timestamp();
    }

    // The keys down, each with the time of the press that put it down: one
    // press is seen again by every widget it is handed on to. Kept across
    // buttons: a box that closes at a press hands the repeats that follow to
    // a button of the window behind it.
    std::map<quint32, quint64> down_;
};

} // namespace

void TakeHeldKeysAsOnePress()
{
    RepeatHeldKeysAsPresses();
    qApp->installEventFilter(new HeldKeyFilter(qApp));
}

} // namespace platform
