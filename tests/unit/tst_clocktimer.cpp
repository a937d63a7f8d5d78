#include "platform/system/ClockTimer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <string_view>
#include <unistd.h>

namespace {

// What the kernel holds for each of the process's timerfds: its clock and
// the flags it was last set with, as /proc shows them ("0 03").
QStringList KernelTimers()
{
    QStringList timers;
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName("/proc/self/fd/" + fd);
        if (readlink(link.constData(), target, sizeof target - 1) < 0 ||
            std::string_view(target) != "anon_inode:[timerfd]")
            continue;
        QFile info("/proc/self/fdinfo/" + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        QString clock, flags;
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("clockid:"))
                clock = line.mid(8).trimmed();
            if (line.startsWith("settime flags:"))
                flags = line.mid(14).trimmed();
        }
        timers << clock + " " + flags;
    }
    timers.sort();
    return timers;
}

} // namespace

class TestClockTimer : public QObject {
    Q_OBJECT

private slots:
    // The wall clock's timer is absolute and cancelled by a step
    // (TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET: flags 03 on clock 0); the
    // step-free one absolute on CLOCK_BOOTTIME (7).
    void asksTheKernelToTellOfSteps()
    {
        const QStringList before = KernelTimers();
        platform::ClockTimer timer(nullptr);
        timer.Start(platform::StepFreeNow() + std::chrono::seconds(5));
        QStringList added = KernelTimers();
        for (const QString& t : before)
            added.removeOne(t);
        QCOMPARE(added, QStringList({"0 03", "7 01"}));
    }

    void firesAtTheWallClocksNextWholeSecond()
    {
        platform::ClockTimer timer(nullptr);
        QSignalSpy fired(&timer, &platform::ClockTimer::Timeout);
        const auto started = platform::WallNow();
        timer.Start();
        QVERIFY(fired.wait(2000));
        const auto second =
            std::chrono::floor<std::chrono::seconds>(started) + std::chrono::seconds(1);
        QVERIFY(platform::WallNow() >= second);
        QVERIFY(!timer.IsActive());
    }

    // Started just after a whole second, so that the step-free instant comes first.
    void firesAtTheStepFreeInstant()
    {
        platform::ClockTimer timer(nullptr);
        QSignalSpy fired(&timer, &platform::ClockTimer::Timeout);
        timer.Start();
        QVERIFY(fired.wait(2000));
        const platform::StepFreeTime at = platform::StepFreeNow() + std::chrono::milliseconds(30);
        timer.Start(at);
        QVERIFY(fired.wait(500));
        QVERIFY(platform::StepFreeNow() >= at);
        QCOMPARE(fired.count(), 2);
    }

    // The clock stepped back between the tick's reading and the arming, which
    // the kernel does not tell: what shows is ahead, to be shown again at once.
    void aReadingAheadOfTheClockFiresAtOnce()
    {
        platform::ClockTimer timer(nullptr);
        QSignalSpy fired(&timer, &platform::ClockTimer::Timeout);
        timer.Start(platform::WallNow() + std::chrono::seconds(10), std::nullopt);
        QVERIFY(fired.wait(500));
    }

    // A test's own step-free clock: its instants keep their distance from now.
    void firesAtAnInstantOfAReplacedStepFreeClock()
    {
        platform::SetStepFreeClock(
            [] { return platform::StepFreeTime(std::chrono::hours(1'000'000)); });
        platform::ClockTimer timer(nullptr);
        QSignalSpy fired(&timer, &platform::ClockTimer::Timeout);
        timer.Start(std::chrono::hours(1'000'000));
        const bool firedAtOnce = fired.wait(500);
        platform::SetStepFreeClock({});
        QVERIFY(firedAtOnce);
    }

    // Both kernel timers due before the loop looks: one tick, which starts the
    // timer again for later; the other timer's wake-up must not end that.
    void bothClocksDueAtOnceFireOnce()
    {
        platform::ClockTimer timer(nullptr);
        int fired = 0;
        connect(&timer, &platform::ClockTimer::Timeout, &timer, [&] {
            ++fired;
            timer.Start(platform::StepFreeNow() + std::chrono::hours(1));
        });
        timer.Start(platform::StepFreeNow());
        const auto second =
            std::chrono::floor<std::chrono::seconds>(platform::WallNow()) + std::chrono::seconds(1);
        while (platform::WallNow() < second + std::chrono::milliseconds(5))
            usleep(1000);
        QTest::qWait(50);
        QCOMPARE(fired, 1);
        QVERIFY(timer.IsActive());
    }

    void aStepFiresAtOnceAndOnlyAStartedTimer()
    {
        platform::ClockTimer started(nullptr);
        platform::ClockTimer stopped(nullptr);
        QSignalSpy startedFired(&started, &platform::ClockTimer::Timeout);
        QSignalSpy stoppedFired(&stopped, &platform::ClockTimer::Timeout);
        started.Start();
        QVERIFY(startedFired.wait(2000));
        started.Start();
        stopped.Start(platform::StepFreeNow());
        stopped.Stop();
        platform::NotifyClockStep();
        QVERIFY(startedFired.wait(50));
        QTest::qWait(20);
        QCOMPARE(stoppedFired.count(), 0);
        QCOMPARE(startedFired.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestClockTimer)
#include "tst_clocktimer.moc"
