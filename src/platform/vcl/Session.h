#pragma once

#include <QObject>
#include <functional>

namespace platform {

// The desktop session's end for the main window, from its start to its close,
// in one state. The window tells it when its show handler has finished, when
// it moves or changes its size, and when it has closed by its own close; once
// watched, the session manager's save and Die, a quit from Qt and SIGTERM,
// SIGHUP and SIGINT reach it too.
//
// When the session ends (Die, a quit, one of the signals) the window is asked
// once whether it may close, every open box and menu is closed, and every
// event loop ends without closing the window. Nobody is left to read a
// message then: they go to standard error from then on. Not asked are a window
// whose show handler had not finished when a termination came, since it may
// not hold its stored state yet, one the session manager's save has saved and
// that has neither moved nor changed its size since, and one that closed by
// its own close, which saved it; after that close, Die and a quit are the
// program's own ending and are left alone. A session manager's
// save (a checkpoint, or the first step of a logout) asks the same question,
// with its messages on standard error too, and the program goes on running.
class Session : public QObject {
public:
    // closeQuery asks the window whether it may close, which saves it; an
    // error it raises is reported.
    explicit Session(std::function<void()> closeQuery);

    // Takes the session manager's save and Die, the application's quit and
    // the termination signals caught by CatchTerminationSignals.
    void Watch();

    void Shown();
    void MovedOrResized();
    void Closed();

    void SaveForManager();
    void End();

    // The show handler has not finished.
    bool Starting() const { return state_ == State::Starting; }
    bool Ended() const { return state_ == State::Ending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State {
        Starting,
        Running,
        // The manager's save has saved the window, which has neither moved nor
        // changed its size since.
        SavedForManager,
        Ending,
        // By the window's own close: the program is ending by itself.
        Closed,
    };

    void BeginEnding();

    std::function<void()> closeQuery_;
    State state_ = State::Starting;
};

} // namespace platform
