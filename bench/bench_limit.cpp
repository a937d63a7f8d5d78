// The limits bench/run sets the program's figures beside, each a window
// titled as the program's, which bench/run starts as it starts the program:
//   bench_limit start   the same window made and shown, with none of the
//                       program's own start-up work (no settings file, no
//                       About box, no session, no placement)
//   bench_limit idle    the same window, its date-time line set once a second
//                       by a bare single-shot timer and nothing else running
//   bench_limit stock   the same window with stock line edits in place of the
//                       two elapsed-time edits, set 100 times a second
//   bench_limit drawn   a bare widget painting the two elapsed-time texts
//                       itself, 100 times a second

#include "app/MainForm1.h"
#include "commands/About_p.h"
#include "platform/system/Clock.h"
#include "platform/system/ClockTimer.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Fonts.h"
#include "stopwatch/ClockTick.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

const QString Title = QStringLiteral("Brontavi v1.0");

void SetLineEachSecond(TMainForm1& form)
{
    platform::SetText(*form.Date_Time_Edit, DateTimeLine(platform::Now()));
    const int intoSecond = int(QDateTime::currentMSecsSinceEpoch() % 1000);
    QTimer::singleShot(1000 - intoSecond, Qt::PreciseTimer, &form,
                       [&form] { SetLineEachSecond(form); });
}

// Calls `set` with the hundredths counted since the start, 100 times a second.
void CountHundredths(QObject& owner, std::function<void(std::int64_t)> set)
{
    auto* timer = new QTimer(&owner);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(10);
    QElapsedTimer counted;
    counted.start();
    QObject::connect(timer, &QTimer::timeout, &owner,
                     [counted, set] { set(counted.elapsed() / 10); });
    timer->start();
}

// A stock line edit where the window has `display`, which it hides.
QLineEdit* StockInPlaceOf(QLineEdit& display)
{
    auto* stock = new QLineEdit(display.text(), display.parentWidget());
    stock->setGeometry(display.geometry());
    stock->setReadOnly(display.isReadOnly());
    stock->show();
    display.hide();
    return stock;
}

// The two texts alone, where the window's edits show them (its client area's
// design places).
class DrawnTexts : public QWidget {
public:
    DrawnTexts()
    {
        setWindowTitle(Title);
        setFont(platform::DesignFont());
        resize(366, 267);
    }

    void Set(std::int64_t hundredths)
    {
        total_ = platform::ToQString(ElapsedToText(hundredths));
        seconds_ = platform::ToQString(ElapsedSecondsText(hundredths));
        update(TotalPlace);
        update(SecondsPlace);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawText(TotalPlace, Qt::AlignLeft | Qt::AlignVCenter, total_);
        painter.drawText(SecondsPlace, Qt::AlignLeft | Qt::AlignVCenter, seconds_);
    }

private:
    static constexpr QRect TotalPlace{248, 72, 113, 24};
    static constexpr QRect SecondsPlace{248, 40, 113, 24};
    QString total_, seconds_;
};

} // namespace

int main(int argc, char* argv[])
{
    const char* mode = argc > 1 ? argv[1] : "";
    const auto is = [mode](const char* name) { return std::strcmp(mode, name) == 0; };
    if (!is("start") && !is("idle") && !is("stock") && !is("drawn")) {
        std::fprintf(stderr, "usage: bench_limit start|idle|stock|drawn\n");
        return 2;
    }
    // As the program does.
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    platform::SetUpApplication();

    if (is("drawn")) {
        DrawnTexts texts;
        texts.show();
        CountHundredths(texts, [&texts](std::int64_t hundredths) { texts.Set(hundredths); });
        return application.exec();
    }

    TMainForm1 form;
    if (is("start")) {
        form.setWindowTitle(Title);
        form.show();
        return application.exec();
    }

    TAboutBox aboutBox;
    form.SetAboutBox(aboutBox);
    // The window's own timer stopped; one tick gives the elapsed-time edits
    // the texts the program shows.
    form.Timer1->Stop();
    form.ShowForm();
    form.Timer1Timer();
    SetLineEachSecond(form);
    if (is("stock")) {
        QLineEdit* total = StockInPlaceOf(*form.Copy_Edit_Box);
        QLineEdit* seconds = StockInPlaceOf(*form.Elapsed_Time_In_Sec_Edit);
        CountHundredths(form, [total, seconds](std::int64_t hundredths) {
            total->setText(platform::ToQString(ElapsedToText(hundredths)));
            seconds->setText(platform::ToQString(ElapsedSecondsText(hundredths)));
        });
    }
    return application.exec();
}
