#pragma once

#include "Text.h"

#include <QWidget>
#include <vector>

class QMenuBar;

namespace platform {

enum class ComponentKind {
    Label,
    Button,
    Edit,
    ListBox,
    Timer,
    MainMenu,
    MenuItem,
};

// Timers, menus and menu items have no place on the window.
bool IsNonVisual(ComponentKind kind);

struct Component {
    QObject* object;
    ComponentKind kind;
    QWidget* Control() const { return IsNonVisual(kind) ? nullptr : static_cast<QWidget*>(object); }
};

// A top-level window with a menu bar, a client area below it and an ordered
// list of the components it owns. Its outer size is the client size plus the
// fixed non-client extents of the design, so that every display server gives
// the same figures; Left and Top place the real frame.
class Form : public QWidget {
    Q_OBJECT

public:
    static constexpr int NonClientWidth = 8;
    static constexpr int NonClientHeight = 46;

    explicit Form(QWidget* parent = nullptr);

    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    int Width() const { return ClientWidth() + NonClientWidth; }
    int Height() const { return ClientHeight() + NonClientHeight; }
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    QWidget* ClientArea() const { return clientArea_; }
    QMenuBar* MenuBar() const { return menuBar_; }

    const std::vector<Component>& Components() const { return components_; }
    QObject* FindComponent(const Text& name) const;

    // Makes the window visible the first time: the show handler runs before
    // the window reaches the screen, and the window is shown normally if the
    // handler did not show it itself.
    void ShowForm();

    // When the desktop session ends (the session manager says Die, or the
    // program is told to terminate with SIGTERM, SIGHUP or SIGINT) the window
    // is asked once whether it may close, every open box and menu is closed,
    // and the program ends without closing the window. Nobody is left to read
    // a message then: those of that question go to standard error. A window
    // whose show handler had not finished when the termination came is not
    // asked, since it may not hold its stored state yet.
    // A session manager's save (a checkpoint, or the first step of a logout)
    // asks the same question, with its messages on standard error too, and
    // the program goes on running. All of this is in SessionEnd.cpp.
    void WatchSessionEnd();
    void EndSession();
    bool SessionEnded() const { return sessionEnded_; }

    virtual void FormShow() {}
    virtual void FormResize() {}
    virtual void FormCloseQuery(bool& canClose) { Q_UNUSED(canClose); }
    virtual void FormClose() {}

protected:
    void AddComponent(QObject* object, ComponentKind kind);

    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SaveForSessionManager();
    void LayOutFrame();
    void Resized();
    int MenuBarHeight() const;

    QMenuBar* menuBar_;
    QWidget* clientArea_;
    std::vector<Component> components_;
    bool shown_ = false;
    // The show handler ended before any termination came, so the window holds
    // its stored state and the session's end may ask it.
    bool askAtSessionEnd_ = false;
    bool sessionEnded_ = false;
    // Closed by its own close, not by the session's end.
    bool closed_ = false;
    // The session manager's save has written the window's place and size, and
    // the window has neither moved nor changed its size since: the session's
    // end that follows writes them no second time.
    bool savedForSessionManager_ = false;
    QSize lastReportedSize_;
};

} // namespace platform
