// The limit the idle program is measured against: the same window, its
// date-time line set once a second by a bare single-shot timer and nothing
// else running. bench/run starts it as it starts the program.

#include "app/MainForm1.h"
#include "commands/About_p.h"
#include "platform/system/Clock.h"
#include "platform/system/ClockTimer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"
#include "stopwatch/ClockTick.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

namespace {

void SetLineEachSecond(TMainForm1& form)
{
    platform::SetText(*form.Date_Time_Edit, DateTimeLine(platform::Now()));
    const int intoSecond = int(QDateTime::currentMSecsSinceEpoch() % 1000);
    QTimer::singleShot(1000 - intoSecond, Qt::PreciseTimer, &form,
                       [&form] { SetLineEachSecond(form); });
}

} // namespace

int main(int argc, char* argv[])
{
    // As the program does.
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    platform::SetUpApplication();
    TMainForm1 form;
    TAboutBox aboutBox;
    form.SetAboutBox(aboutBox);
    // The window's own timer stopped; one tick gives the elapsed-time edits
    // the texts the program shows.
    form.Timer1->Stop();
    form.ShowForm();
    form.Timer1Timer();
    SetLineEachSecond(form);
    return application.exec();
}
