#include "TickTrace.h"
#include "app/CommandLine.h"
#include "app/MainForm1.h"
#include "commands/About_p.h"
#include "platform/system/ClockTimer.h"
#include "platform/system/System.h"
#include "platform/system/TerminationSignals.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ErrorGuard.h"
#include "platform/x11/Display.h"
#include "platform/x11/SessionManager.h"

#include <QApplication>
#include <QPushButton>
#include <csignal>

int main(int argc, char* argv[])
{
    const CommandLine commandLine = ParseCommandLine(ArgumentList(argc, argv));
    if (commandLine.request != CommandLine::Request::Run)
        return PrintRequested(commandLine.request);
    platform::NoteIgnoredSignals();
    // Past the file size limit a write fails with "Disk full." and the close
    // says so; the signal would end the program with nothing saved.
    std::signal(SIGXFSZ, SIG_IGN);
    platform::CatchTerminationSignals();
    // The stopwatch repaints a hundred times a second.
    platform::SendRepaintsOverTheConnection();
    if (!platform::ChooseDisplayServer("brontavi"))
        return 1;
    platform::TakeSessionArguments(argc, argv);
    int qtArgumentCount = 1; // Qt is given no argument (see CommandLine.h).
    QApplication application(qtArgumentCount, argv);
    platform::SetUpApplication();
    // The id of the desktop entry, so that task bars tie the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.brontavi"));
    platform::SetStartupShowState(commandLine.showState);

    TMainForm1 MainForm1;
    TAboutBox AboutBox;
    MainForm1.SetAboutBox(AboutBox);
    MainForm1.Session().Watch();
    TickTrace trace;
    // After each tick, the timer's and those around a click (connected after
    // the form's own wiring): the total and the step-free instant up to which
    // it has counted.
    if (trace.Enabled()) {
        const auto record = [&] {
            platform::Guarded([&] {
                trace.Record(MainForm1.Stopwatch.ElapsedHundredths,
                             MainForm1.Stopwatch.LastTickTime.count());
            });
        };
        QObject::connect(MainForm1.Timer1, &platform::ClockTimer::Timeout, &MainForm1, record);
        QObject::connect(MainForm1.Start_Stop_Resume_Button, &QPushButton::clicked, &MainForm1,
                         record);
    }
    MainForm1.ShowForm();
    // A session that ended within the show sequence leaves nothing to run.
    if (!MainForm1.Session().Ended())
        application.exec();
    return 0;
}
