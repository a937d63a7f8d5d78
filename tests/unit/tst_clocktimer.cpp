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

// What shows the wall clock's second of that reading, and a step-free
// reading that changes at the given instant.
platform::ClockChange SecondOf(platform::WallTime reading,
                               std::optional<platform::StepFreeTime> stepFreeAt = std::nullopt)
{
    const auto second = std::chrono::floor<std::chrono::seconds>(reading);
    return {second, second + std::chrono::seconds(1), stepFreeAt};
}

// Far enough off that the timer fires before it only for another reason.
constexpr std::chrono::hours FarOff{1};

enum class Shown { Nothing, AheadOfTheClock, TheSecondJustFiredFor };

} // namespace

Q_DECLARE_METATYPE(Shown)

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
        timer.Start(
            SecondOf(platform::WallNow(), platform::StepFreeNow() + std::chrono::seconds(5)));
        QStringList added = KernelTimers();
        for (const QString& t : before)
            added.removeOne(t);
        QCOMPARE(added, QStringList({"0 03", "7 01"}));
    }

    void firesWhenTheWallClockLeavesTheShownSecond()
    {
        platform::ClockTimer timer(nullptr);
        QSignalSpy fired(&timer, &platform::ClockTimer::Timeout);
        const platform::ClockChange shown = SecondOf(platform::WallNow());
        timer.Start(shown);
        QVERIFY(fired.wait(2000));
        QVERIFY(platform::WallNow() >= shown.wallUntil);
        QVERIFY(!timer.IsActive());
    }

    void firesAtTheStepFreeInstant()
    {
        platform::ClockTimer timer(nullptr);
        QSignalSpy fired(&timer, &platform::ClockTimer::Timeout);
        const platform::WallTime now = platform::WallNow();
        const platform::StepFreeTime at = platform::StepFreeNow() + std::chrono::milliseconds(30);
        timer.Start({now, now + FarOff, at});
        QVERIFY(fired.wait(500));
        QVERIFY(platform::StepFreeNow() >= at);
        QCOMPARE(fired.count(), 1);
    }

    // What shows is no longer what the clock shows when the timer is armed:
    // to be shown again at once.
    void firesAtOnceWhereWhatShowsIsPast_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::newRow("nothing shown yet") << Shown::Nothing;
        // The clock set back between the tick's reading and the arming,
        // which the kernel does not tell.
        QTest::newRow("the shown second ahead of the clock") << Shown::AheadOfTheClock;
        // A tick read the clock set back by less than a second after the
        // wall timer fired: the instant it was armed for has passed.
        QTest::newRow("the second just fired for shown again") << Shown::TheSecondJustFiredFor;
    }

    void firesAtOnceWhereWhatShowsIsPast()
    {
        QFETCH(Shown, shown);
        platform::ClockTimer timer(nullptr);
        QSignalSpy fired(&timer, &platform::ClockTimer::Timeout);
        const platform::WallTime now = platform::WallNow();
        switch (shown) {
        case Shown::Nothing:
            timer.Start();
            break;
        case Shown::AheadOfTheClock:
            timer.Start(SecondOf(now + std::chrono::seconds(10)));
            break;
        case Shown::TheSecondJustFiredFor:
            timer.Start(SecondOf(now));
            QVERIFY(fired.wait(2000));
            timer.Start(SecondOf(now));
            break;
        }
        QVERIFY(fired.wait(500));
    }

    // A test's own step-free clock: its instants keep their distance from now.
    void firesAtAnInstantOfAReplacedStepFreeClock()
    {
        platform::SetStepFreeClock(
            [] { return platform::StepFreeTime(std::chrono::hours(1'000'000)); });
        platform::ClockTimer timer(nullptr);
        QSignalSpy fired(&timer, &platform::ClockTimer::Timeout);
        const platform::WallTime now = platform::WallNow();
        timer.Start({now, now + FarOff, std::chrono::hours(1'000'000)});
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
            timer.Start(SecondOf(platform::WallNow(), platform::StepFreeNow() + FarOff));
        });
        const platform::ClockChange shown = SecondOf(platform::WallNow(), platform::StepFreeNow());
        timer.Start(shown);
        while (platform::WallNow() < shown.wallUntil + std::chrono::milliseconds(5))
            usleep(1000);
        QTest::qWait(50);
        QCOMPARE(fired, 1);
        QVERIFY(timer.IsActive());
    }

    // Told of a step the way the kernel tells of one, through the wall
    // timer's descriptor: the started timer fires long before its instant.
    void aStepFiresAtOnceAndOnlyAStartedTimer()
    {
        platform::ClockTimer started(nullptr);
        platform::ClockTimer stopped(nullptr);
        QSignalSpy startedFired(&started, &platform::ClockTimer::Timeout);
        QSignalSpy stoppedFired(&stopped, &platform::ClockTimer::Timeout);
        const platform::WallTime now = platform::WallNow();
        started.Start({now, now + FarOff, std::nullopt});
        stopped.Start(SecondOf(now, platform::StepFreeNow()));
        stopped.Stop();
        platform::NotifyClockStep();
        QVERIFY(startedFired.wait(1000));
        QTest::qWait(20);
        QCOMPARE(stoppedFired.count(), 0);
        QCOMPARE(startedFired.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestClockTimer)
#include "tst_clocktimer.moc"
