#pragma once

#include "app/MainForm1.h"
#include "commands/About_p.h"
#include "platform/system/Clock.h"
#include "platform/system/ClockTimer.h"
#include "platform/system/System.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Regional.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <chrono>
#include <vector>

// A real main window and About box on the offscreen platform, with the wall
// clock and the step-free clock in the test's hands, the timer stopped so
// that ticks come only from the test and from the clicks and typing that tick
// at once (they arm the timer again, but the clocks move only when the test
// moves them), and every message box recorded instead of shown. Whatever the
// program keeps for its whole run (the application title, the start-up show
// state, where messages go after a session end, the free-memory source) is
// as at a fresh start when it is made and again once it is gone, so that no
// test depends on the ones before it.
struct MainFormFixture {
    // The first member, so that the window, too, is made at a fresh start.
    struct FreshStart {
        FreshStart() { ResetProgramState(); }
    } freshStart;
    std::vector<platform::ShownMessage> messages;
    platform::DateTime now = platform::ToDateTime(QDateTime(QDate(2026, 12, 22), QTime(10, 0)));
    platform::StepFreeTime stepFreeNow = std::chrono::hours(50);
    TMainForm1 form;
    TAboutBox aboutBox;

    MainFormFixture()
    {
        platform::ObserveMessages(
            [this](const platform::ShownMessage& m) { messages.push_back(m); });
        platform::SetClock([this] { return now; });
        platform::SetStepFreeClock([this] { return stepFreeNow; });
        form.SetAboutBox(aboutBox);
        form.Timer1->Stop();
    }

    ~MainFormFixture()
    {
        ResetProgramState();
        platform::ObserveMessages({});
        platform::SetClock({});
        platform::SetStepFreeClock({});
    }

    static void ResetProgramState()
    {
        platform::Regional::SetLocale(QLocale::c());
        platform::SetApplicationTitle(platform::DefaultTitle(platform::ExecutablePath()));
        platform::SetStartupShowState(platform::ShowState::Normal);
        platform::SendMessagesToStandardError(false);
        platform::SetFreeResourcesSource({});
    }

    // Time passes: both clocks move on.
    void AdvanceClock(double seconds)
    {
        now += seconds / 86'400.0;
        stepFreeNow +=
            std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
    }

    // The settings file beside the test program, as the window finds it.
    static QString SettingsFile()
    {
        return platform::PathToQString(platform::ExecutableDirectory() + "fulgomet.ini");
    }
    // Also a folder a test put in its place.
    static void RemoveSettingsFile()
    {
        const QString path = SettingsFile();
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
};

// The lines a settings file holds for a window placement, in the order the
// window writes them.
inline QByteArray Placement(int top, int left, int width, int height)
{
    return QString("window_top_posn=%1\r\nwindow_left_posn=%2\r\nwindow_ClientWidth=%3\r\n"
                   "window_ClientHeight=%4\r\n")
        .arg(top)
        .arg(left)
        .arg(width)
        .arg(height)
        .toLatin1();
}

// The rows of a list box, such as the layout snapshot.
inline QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// Left Width Top Height Points, as the layout snapshot writes them.
inline QString Layout(const QWidget& control)
{
    return QString("%1 %2 %3 %4 %5")
        .arg(control.x())
        .arg(control.width())
        .arg(control.y())
        .arg(control.height())
        .arg(platform::FontPoints(control));
}

inline void ResizeOuter(platform::Form& form, QSize outer)
{
    form.SetClientWidth(outer.width() - platform::Form::NonClientWidth);
    form.SetClientHeight(outer.height() - platform::Form::NonClientHeight);
}

// The base of the widget tests: the application set up as main does, and
// each test function starting and ending without a settings file beside the
// program.
class MainFormTest : public QObject {
    Q_OBJECT

public:
    MainFormTest() { platform::SetUpApplication(); }

private slots:
    void init() { MainFormFixture::RemoveSettingsFile(); }
    void cleanup() { MainFormFixture::RemoveSettingsFile(); }
};
