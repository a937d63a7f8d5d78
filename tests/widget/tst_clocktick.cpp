/*
 * Checks what a tick of the main window's timer does to the displays, and when the next tick is
 * due. Most tests move the fixture's clocks, then call Timer1Timer or click the button, and read
 * the edits; moving a clock alone changes no display. The date-time line follows the wall clock
 * and the elapsed total the step-free clock, so several tests move one without the other. The
 * tests that start Timer1 let the event loop deliver its ticks instead.
 */
#include "MainFormFixture.h"
#include "platform/vcl/Errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

class TestClockTick : public MainFormTest {
    Q_OBJECT

private slots:
    void countsTheClockAcrossMidnight()
    {
        MainFormFixture f;
        // Two seconds before midnight, so that the 3.025 s counted below end on the next day.
        f.now = platform::ToDateTime(QDateTime(QDate(2026, 12, 23), QTime(23, 59, 58)));
        f.form.ShowForm();
        f.form.Timer1Timer();
        QCOMPARE(f.form.Date_Time_Edit->text(), " Wed, 23 Dec 2026 @ 23:59:58");
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:00:00.00");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 0.00");

        f.form.Start_Stop_Resume_Button->click();
        f.AdvanceClock(1.255);
        f.form.Timer1Timer();
        // 1.255 s shows as 1.25: the display cuts off the part of a hundredth, it does not round.
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 1.25");
        f.AdvanceClock(1.77); // past midnight
        f.form.Timer1Timer();
        QCOMPARE(f.form.Date_Time_Edit->text(), " Thr, 24 Dec 2026 @ 00:00:01");
        // The total is now 1.255 + 1.77 = 3.025 s. The kept half hundredth shows that ticks add up
        // the uncut time, not the shown text.
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:00:03.02");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 3.02");

        // The stop counts up to the click itself.
        f.AdvanceClock(0.5);
        // No tick comes between the advance and this click, so the last half second can only be
        // counted by the click. The distance would be 1.03 km for 3.025 s; it is 1.20 km for 3.525
        // s.
        f.form.Start_Stop_Resume_Button->click();
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 1.20");
        // The total is a sum of floating-point steps, so it is compared within a tolerance.
        QVERIFY(qAbs(f.form.Stopwatch.ElapsedHundredths - 352.5) < 1e-3);
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 3.52");

        // Stopped: the totals stay, the clock line goes on.
        f.AdvanceClock(5);
        f.form.Timer1Timer();
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 3.52");
        QCOMPARE(f.form.Date_Time_Edit->text(), " Thr, 24 Dec 2026 @ 00:00:06");

        // The reset shows the zero total at once.
        f.form.Start_Stop_Resume_Button->click();
        // No tick is called after the click, so the click itself must have refreshed the displays.
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:00:00.00");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 0.00");
    }

    void notCountingTouchesOnlyTheClockLine()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Stopwatch.ElapsedHundredths = 12345;
        // A last tick a day back would add 8,640,000 hundredths if a tick counted while the
        // stopwatch is not running.
        f.form.Stopwatch.LastTickTime = f.stepFreeNow - std::chrono::hours(24);
        f.form.Timer1Timer();
        f.AdvanceClock(60);
        f.form.Timer1Timer();
        QCOMPARE(f.form.Stopwatch.ElapsedHundredths, 12345.0);
        // 12345 hundredths are 123.45 s, which is 2 minutes and 3.45 seconds.
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:02:03.45");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 123.45");
        QCOMPARE(f.form.Date_Time_Edit->text(), " Tue, 22 Dec 2026 @ 10:01:00");
    }

    // The wall clock at the first tick, 1.5 s after the start, and at the
    // second, another 1.5 s later on the step-free clock.
    void clockStepsWhileCounting_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("second");
        const QDateTime noon(QDate(2026, 12, 22), QTime(12, 0, 1, 500), QTimeZone::utc());
        // The 1500 ms are the time that really passes between the ticks; the rest is the step.
        QTest::newRow("set back an hour") << noon << noon.addMSecs(1500 - 3'600'000);
        QTest::newRow("set forward a year") << noon << noon.addMSecs(1500).addYears(1);
        QTest::newRow("set back a year") << noon << noon.addMSecs(1500).addYears(-1);
        QTest::newRow("set forward two hundred years") << noon << noon.addMSecs(1500).addYears(200);
        // Local time in Berlin jumps from 01:59:59.5 to 03:00:01, and from
        // 02:59:59.5 back to 02:00:01 (given in UTC: 02:59:59.5 comes twice).
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime springs =
            QDateTime(QDate(2026, 3, 29), QTime(0, 59, 59, 500), QTimeZone::utc())
                .toTimeZone(berlin);
        const QDateTime falls =
            QDateTime(QDate(2026, 10, 25), QTime(0, 59, 59, 500), QTimeZone::utc())
                .toTimeZone(berlin);
        // addMSecs moves along real time, so 1.5 s pass here while the local clock reading moves
        // by an hour more, or in the autumn row by an hour less.
        QTest::newRow("summer time starts in Berlin") << springs << springs.addMSecs(1500);
        QTest::newRow("summer time ends in Berlin") << falls << falls.addMSecs(1500);
    }

    void clockStepsWhileCounting()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, second);
        // Invalid times, as from a system that does not know the Berlin zone, must stop the test
        // here, before they give meaningless differences.
        QVERIFY(first.isValid() && second.isValid());
        // The wall clock does step between the two ticks.
        const double wallSeconds =
            (platform::ToDateTime(second) - platform::ToDateTime(first)) * 86'400;
        // Proves that the row does test a step. The smallest one is an hour: set back, the reading
        // changes by -3598.5 s, which is 3600 s away from the 1.5 s that pass.
        QVERIFY2(qAbs(wallSeconds - 1.5) > 3000, qPrintable(QString::number(wallSeconds)));
        MainFormFixture f;
        f.form.ShowForm();
        f.now = platform::ToDateTime(first.addMSecs(-1500));
        f.form.Start_Stop_Resume_Button->click();
        f.AdvanceClock(1.5);
        // AdvanceClock has already brought the wall clock here; setting it again removes the
        // rounding of adding a fraction of a day.
        f.now = platform::ToDateTime(first);
        f.form.Timer1Timer();
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 1.50");

        // Only the step-free clock moves on by 1.5 s while the wall clock jumps, so a total of
        // 3.00 can come from the step-free clock alone.
        f.stepFreeNow += std::chrono::milliseconds(1500);
        f.now = platform::ToDateTime(second);
        f.form.Timer1Timer();
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:00:03.00");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 3.00");
        // The date-time line shows the wall clock as it is now.
        QCOMPARE(f.form.Date_Time_Edit->text(), platform::ToQString(DateTimeLine(f.now)));
        f.form.Start_Stop_Resume_Button->click();
        // The click comes with no further time passed, so the distance belongs to exactly 3 s.
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 1.02");
        QVERIFY(f.messages.empty());
    }

    // A step of the wall clock, told as the kernel tells of one, shows at
    // once, not only at the timer's next whole second.
    void clockStepShowsAtOnce_data()
    {
        QTest::addColumn<double>("step"); // seconds
        QTest::newRow("set forward an hour") << 3600.0;
        QTest::newRow("set back a day") << -86'400.0;
        QTest::newRow("set forward by a second") << 1.0;
    }

    void clockStepShowsAtOnce()
    {
        QFETCH(double, step);
        MainFormFixture f;
        f.form.ShowForm();
        // The spy must exist before the timer starts, or the first tick could go unrecorded.
        QSignalSpy ticks(f.form.Timer1, &platform::ClockTimer::Timeout);
        // The first tick comes at once; just after the next, at a whole second
        // of its own, the timer's next is far off.
        f.form.Timer1->Start();
        QVERIFY(ticks.wait());
        QVERIFY(ticks.wait());
        const QString before = f.form.Date_Time_Edit->text();
        // The wall clock counts in days, hence the division. The step-free clock stays, as in a
        // real step.
        f.now += step / 86'400;
        platform::NotifyClockStep();
        const QString stepped = platform::ToQString(DateTimeLine(f.now));
        // Without a difference between the two texts the comparison below could pass on the old
        // one.
        QVERIFY(stepped != before);
        // The limit of 50 ms is far below the wait for the next whole second, so an ordinary tick
        // cannot pass for the answer to the step.
        QTRY_COMPARE_WITH_TIMEOUT(f.form.Date_Time_Edit->text(), stepped, 50);
    }

    void stopCountsUpToTheClick()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Start_Stop_Resume_Button->click();
        // 124.85 hundredths are 0.42486 km; 124.95 are 0.42520 km.
        f.AdvanceClock(1.2485);
        f.form.Timer1Timer();
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 1.24");
        // One millisecond after the tick, enough to lift the distance over 0.425 km, where its
        // rounding changes from 0.42 to 0.43.
        f.AdvanceClock(0.001);
        f.form.Start_Stop_Resume_Button->click();
        QVERIFY(qAbs(f.form.Stopwatch.ElapsedHundredths - 124.95) < 1e-6);
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 0.43");
        // 1.2495 s still shows as 1.24, since the seconds are cut where the distance is rounded.
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 1.24");
    }

    // The read-only Copy_Edit_Box takes no typing.
    void typingIntoADisplayIsOverwrittenAtOnce_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("date and time") << "Date_Time_Edit";
        QTest::newRow("seconds") << "Elapsed_Time_In_Sec_Edit";
    }

    void typingIntoADisplayIsOverwrittenAtOnce()
    {
        QFETCH(QString, edit);
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Timer1Timer();
        // The lookup goes by object name, so the names in the rows must match those of the form's
        // edits.
        auto* display = f.form.findChild<QLineEdit*>(edit);
        QVERIFY(display);
        const QString shown = display->text();
        // The timer is stopped and the clocks stand still, so only the typing itself can bring the
        // old text back.
        QTest::keyClicks(display, "7");
        QCOMPARE(display->text(), shown);
        // Deleting is tried apart from inserting, as both change the text.
        QTest::keyClick(display, Qt::Key_Backspace);
        QCOMPARE(display->text(), shown);
    }

    // The date-time line changes as the wall clock leaves the whole second of
    // the reading it shows; while counting, the total at its next hundredth.
    void nextDisplayChange_data()
    {
        QTest::addColumn<bool>("counting");
        QTest::addColumn<double>("total");         // hundredths, at the last tick
        QTest::addColumn<double>("sinceLastTick"); // milliseconds
        QTest::addColumn<int>("wait");             // microseconds from now, or -1: none
        QTest::addColumn<qint64>("wallNow");       // milliseconds since 1970
        QTest::addColumn<qint64>("second");        // the one shown, seconds since 1970
        // A quarter of a second into the shown second, so that the expected start differs from the
        // time passed in.
        const qint64 into = 1'798'000'000'250;
        const qint64 shown = 1'798'000'000;
        QTest::newRow("not counting") << false << 0.0 << 0.0 << -1 << into << shown;
        QTest::newRow("not counting, a total never changes")
            << false << 12.3 << 5.0 << -1 << into << shown;
        // From 123.68 to 124 are 0.32 hundredths of 10 ms each, so 3200 microseconds.
        QTest::newRow("3.2 ms to the hundredth") << true << 123.68 << 0.0 << 3200 << into << shown;
        QTest::newRow("0.3 ms to the hundredth") << true << 123.97 << 0.0 << 300 << into << shown;
        // A total exactly on a hundredth already shows it, so the wait is a full 10 ms to the next
        // and not zero.
        QTest::newRow("on a hundredth") << true << 124.0 << 0.0 << 10'000 << into << shown;
        // The 12.34 ms since the tick bring the total to 101.234; the 0.766 hundredths left to 102
        // are 7660 microseconds.
        QTest::newRow("since the last tick") << true << 100.0 << 12.34 << 7660 << into << shown;
        // The exact wait is 3199.6 microseconds.
        QTest::newRow("to the nearest microsecond")
            << true << 123.68004 << 0.0 << 3200 << into << shown;
        // A total that is not a number has no next hundredth, but the wall clock's change is still
        // expected.
        QTest::newRow("no number") << true << qQNaN() << 0.0 << -1 << into << shown;
        QTest::newRow("on a whole second") << false << 0.0 << 0.0 << -1 << shown * 1000 << shown;
        QTest::newRow("the last millisecond of a second")
            << false << 0.0 << 0.0 << -1 << shown * 1000 + 999 << shown;
        // -1.5 s lies in the second that starts at -2. Rounding toward zero would give -1, a
        // second that has not begun yet.
        QTest::newRow("before 1970") << false << 0.0 << 0.0 << -1 << qint64(-1'500) << qint64(-2);
    }

    void nextDisplayChange()
    {
        QFETCH(bool, counting);
        QFETCH(double, total);
        QFETCH(double, sinceLastTick);
        QFETCH(int, wait);
        QFETCH(qint64, wallNow);
        QFETCH(qint64, second);
        const platform::StepFreeTime now = std::chrono::hours(50);
        // The last tick is placed the given time before now, rounded to whole nanoseconds because
        // the row holds a fraction of a millisecond.
        const StopwatchState state{
            total, now - std::chrono::round<std::chrono::nanoseconds>(
                             std::chrono::duration<double, std::milli>(sinceLastTick))};
        const platform::ClockChange next =
            NextDisplayChange(counting, state, std::chrono::milliseconds(wallNow), now);
        QCOMPARE(next.wallFrom, platform::WallTime(std::chrono::seconds(second)));
        // The shown second runs from its start up to, but not including, the start of the next
        // one.
        QCOMPARE(next.wallUntil, platform::WallTime(std::chrono::seconds(second + 1)));
        QCOMPARE(next.stepFreeAt.has_value(), wait >= 0);
        // An empty optional has no time to read, and the line above has already checked that none
        // was due.
        if (next.stepFreeAt)
            QCOMPARE(std::chrono::duration_cast<std::chrono::nanoseconds>(*next.stepFreeAt - now)
                         .count(),
                     wait * 1000LL);
    }

    // A tick whose handler fails is reported, and the timer, armed before
    // the handler ran, goes on ticking under the report.
    void timerStaysArmedUnderAnErrorReport()
    {
        MainFormFixture f;
        f.form.ShowForm();
        bool failing = true;
        // Fails only once the timer is armed again: inside the handler.
        platform::SetClock([&] {
            if (failing && f.form.Timer1->IsActive())
                throw platform::PlatformError("The clock failed");
            return f.now;
        });
        bool armedDuringReport = false;
        // Takes the place of the fixture's observer, so it has to record the messages itself.
        // Clearing the flag lets later ticks succeed, which keeps the count at one.
        platform::ObserveMessages([&](const platform::ShownMessage& m) {
            f.messages.push_back(m);
            failing = false;
            // Read while the report is being made, since a look afterwards could not tell a timer
            // that stayed armed from one armed again later.
            armedDuringReport = f.form.Timer1->IsActive();
        });
        QSignalSpy ticks(f.form.Timer1, &platform::ClockTimer::Timeout);
        f.form.Timer1->Start();
        QTRY_COMPARE(f.messages.size(), 1u);
        // The report ends the exception's text with a full stop.
        QCOMPARE(platform::ToQString(f.messages[0].text), "The clock failed.");
        QVERIFY(armedDuringReport);
        // Ticks beyond the failed one show that the timer outlived the error.
        QTRY_VERIFY(ticks.count() >= 3);
        QCOMPARE(f.messages.size(), 1u);
    }

    void copyPutsTheElapsedTextOnTheClipboardAndKeepsItSelected()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Stopwatch.ElapsedHundredths = 302;
        f.form.Timer1Timer();
        // A known other text, so that a leftover on the clipboard cannot pass for the copy.
        QGuiApplication::clipboard()->setText("old");
        f.form.Copy_Elapsed_Time_To_Clipboard_Option->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), " 00.00:00:03.02");
        QLineEdit* edit = f.form.Copy_Edit_Box;
        QCOMPARE(edit->selectedText(), edit->text());

        // Setting a line edit to the text it already holds emits no textChanged but does clear the
        // selection. The selection check after the loop therefore shows that ticks leave an
        // unchanged total alone.
        QSignalSpy textChanges(edit, &QLineEdit::textChanged);
        for (int i = 0; i < 10; ++i) {
            f.AdvanceClock(0.001);
            f.form.Timer1Timer();
        }
        QCOMPARE(textChanges.count(), 0);
        QCOMPARE(edit->selectedText(), edit->text());
    }
};

// Creates the QApplication before the test object, which the widgets and the base class's set-up
// rely on.
QTEST_MAIN(TestClockTick)
#include "tst_clocktick.moc"
