// Times the main window's clock tick and its rescaling on a real window (the
// offscreen platform unless QT_QPA_PLATFORM says otherwise), measures the
// error of stop clicks made at random moments of a running stopwatch and how
// soon a step of the wall clock shows; prints a table. Every sample is one call timed on its own
// with steady_clock.
//   bench_tick [TICK_CALLS [SCALE_CALLS [STOP_CLICKS [CLOCK_STEPS]]]]

#include "app/MainForm1.h"
#include "commands/About_p.h"
#include "layout/Layout.h"
#include "platform/system/Clock.h"
#include "platform/system/ClockTimer.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    std::size_t calls = 0;
    double median = 0, p99 = 0, mean = 0, max = 0; // microseconds
};

double Quantile(std::vector<double>& samples, double q)
{
    const auto k = std::size_t(q * double(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(k), samples.end());
    return samples[k];
}

Figures Summarise(std::vector<double> samples)
{
    Figures f;
    f.calls = samples.size();
    f.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
    f.median = Quantile(samples, 0.5);
    f.p99 = Quantile(samples, 0.99);
    f.max = *std::max_element(samples.begin(), samples.end());
    return f;
}

// Runs `step` `calls` times, timing each call alone; `between` runs untimed
// after each call.
Figures Time(std::size_t calls, const std::function<void()>& step,
             const std::function<void()>& between = {})
{
    std::vector<double> samples;
    samples.reserve(calls);
    for (std::size_t i = 0; i < calls; ++i) {
        const auto start = Clock::now();
        step();
        const auto end = Clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (between)
            between();
    }
    return Summarise(std::move(samples));
}

void Row(const char* what, const Figures& f)
{
    std::printf("| %-44s | %9zu | %10.2f | %10.2f | %10.2f | %10.2f |\n", what, f.calls, f.median,
                f.p99, f.mean, f.max);
}

std::size_t Argument(int argc, char** argv, int index, std::size_t fallback)
{
    if (argc > index) {
        const long value = std::strtol(argv[index], nullptr, 10);
        if (value > 0)
            return std::size_t(value);
    }
    return fallback;
}

void ProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Starts and stops the stopwatch `clicks` times, each time after a random
// 10 to 60 ms of the event loop with the timer running; the sample is how far
// the total the stop click reads is from the time between the two clicks'
// own instants.
Figures StopClickErrors(TMainForm1& form, std::size_t clicks)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> milliseconds(10, 60);
    std::vector<double> samples;
    for (std::size_t i = 0; i < clicks; ++i) {
        const platform::StepFreeTime started = platform::StepFreeNow();
        form.Start_Stop_Resume_Button->click();
        QEventLoop loop;
        QTimer::singleShot(milliseconds(random), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        const platform::StepFreeTime stopped = platform::StepFreeNow();
        form.Start_Stop_Resume_Button->click();
        const double counted = form.Stopwatch.ElapsedHundredths * 10'000; // microseconds
        const double interval =
            std::chrono::duration<double, std::micro>(stopped - started).count();
        samples.push_back(std::abs(counted - interval));
        form.Start_Stop_Resume_Button->click(); // reset
    }
    return Summarise(std::move(samples));
}

// At a random moment of a running event loop, the wall clock is set an hour
// further ahead (a replaced clock) and the step told as the kernel tells of
// one; the sample is the time until the date-time line shows it.
Figures ClockStepDelays(TMainForm1& form, std::size_t steps)
{
    std::mt19937 random(2);
    std::uniform_int_distribution<int> milliseconds(10, 990);
    std::vector<double> samples;
    form.Timer1->Start();
    for (std::size_t i = 0; i < steps; ++i) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds(random), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        const QString before = form.Date_Time_Edit->text();
        const auto start = Clock::now();
        const double ahead = double(i + 1) / 24;
        platform::SetClock(
            [ahead] { return platform::ToDateTime(QDateTime::currentDateTime()) + ahead; });
        platform::NotifyClockStep();
        while (form.Date_Time_Edit->text() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    platform::SetClock({});
    form.Timer1->Stop();
    return Summarise(std::move(samples));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetUpApplication();
    const std::size_t tickCalls = Argument(argc, argv, 1, 200'000);
    const std::size_t scaleCalls = Argument(argc, argv, 2, 5'000);
    const std::size_t stopClicks = Argument(argc, argv, 3, 200);
    const std::size_t clockSteps = Argument(argc, argv, 4, 50);

    TMainForm1 form;
    TAboutBox aboutBox;
    form.SetAboutBox(aboutBox);
    form.ShowForm();
    form.Timer1->Stop();
    ProcessEvents();

    const auto tick = [&form] { form.Timer1Timer(); };
    const Figures idle = Time(tickCalls, tick);
    // The tick and the event processing a real wakeup does after it,
    // repainting whatever the tick changed.
    const Figures idleWithEvents = Time(tickCalls / 10, [&] {
        form.Timer1Timer();
        ProcessEvents();
    });

    form.Start_Stop_Resume_Button->click();
    ProcessEvents();
    const Figures counting = Time(tickCalls, tick);
    const Figures countingWithEvents = Time(tickCalls / 10, [&] {
        form.Timer1Timer();
        ProcessEvents();
    });
    // While counting, the two elapsed-time edits change every hundredth of a
    // second; here they are repainted on every call.
    const Figures countingRepaint = Time(tickCalls / 20, [&] {
        form.Copy_Edit_Box->update();
        form.Elapsed_Time_In_Sec_Edit->update();
        ProcessEvents();
    });
    // A counting tick as the timer makes them, each a hundredth after the
    // last on both clocks, with the repaint of what it wrote: the two
    // elapsed-time texts every time, the date-time line every hundredth call.
    platform::DateTime now = platform::Now();
    platform::StepFreeTime stepFreeNow = platform::StepFreeNow();
    platform::SetClock([&now] { return now; });
    platform::SetStepFreeClock([&stepFreeNow] { return stepFreeNow; });
    const Figures countingHundredths = Time(tickCalls / 20, [&] {
        now += 0.01 / 86'400;
        stepFreeNow += std::chrono::milliseconds(10);
        form.Timer1Timer();
        ProcessEvents();
    });
    platform::SetClock({});
    platform::SetStepFreeClock({});
    form.Start_Stop_Resume_Button->click(); // stop
    form.Start_Stop_Resume_Button->click(); // reset
    ProcessEvents();
    const Figures stopErrors = StopClickErrors(form, stopClicks);
    form.Timer1->Stop();
    ProcessEvents();
    const Figures stepDelays = ClockStepDelays(form, clockSteps);
    ProcessEvents();

    // Each call moves the window between two sizes, so that every call
    // really changes the layout; every one reaches ScaleLayout once.
    const int designWidth = form.ClientWidth();
    const int designHeight = form.ClientHeight();
    const int otherWidth = designWidth * 3 / 2;
    const int otherHeight = designHeight * 3 / 2;
    std::size_t step = 0;
    const Figures resized = Time(
        scaleCalls,
        [&] {
            switch (step++ % 4) {
            case 0:
                form.SetClientWidth(otherWidth);
                break;
            case 1:
                form.SetClientHeight(otherHeight);
                break;
            case 2:
                form.SetClientWidth(designWidth);
                break;
            default:
                form.SetClientHeight(designHeight);
                break;
            }
        },
        ProcessEvents);
    const Figures resizedWithPaint = Time(scaleCalls, [&] {
        form.SetClientWidth(step++ % 2 ? designWidth : otherWidth);
        ProcessEvents();
    });

    // ScaleLayout alone, the window held at a size other than the design's.
    form.SetClientWidth(otherWidth);
    form.SetClientHeight(otherHeight);
    ProcessEvents();
    const Figures direct = Time(
        scaleCalls, [&form] { ScaleLayout(form, *form.Scaling_ListBox); }, ProcessEvents);

    std::printf("bench_tick on the \"%s\" platform; every sample is one call timed alone "
                "with std::chrono::steady_clock (microseconds)\n\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("| %-44s | %9s | %10s | %10s | %10s | %10s |\n", "what", "calls", "median us",
                "p99 us", "mean us", "max us");
    const std::string column(12, '-');
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(11, '-').c_str(),
                column.c_str(), column.c_str(), column.c_str(), column.c_str());
    Row("Timer1Timer, not counting", idle);
    Row("Timer1Timer, counting", counting);
    Row("Timer1Timer + processEvents, not counting", idleWithEvents);
    Row("Timer1Timer + processEvents, counting", countingWithEvents);
    Row("repaint of the two elapsed-time edits", countingRepaint);
    Row("counting tick a hundredth on + repaint", countingHundredths);
    Row("ScaleLayout via SetClientWidth/Height", resized);
    Row("ScaleLayout via SetClientWidth + repaint", resizedWithPaint);
    Row("ScaleLayout direct, fixed changed size", direct);
    Row("stop click error against the click", stopErrors);
    Row("clock step to the date-time line", stepDelays);
    return 0;
}
