/*
 * Checks the storm measurement, which one button drives in a circle of three clicks: start, stop
 * and reset. Stopping turns the elapsed time into a distance and compares it with the last one;
 * resetting files it as the new last distance. Time comes from the fixture's clock, which
 * AdvanceClock moves, so the distances do not depend on how fast a test runs. The later tests
 * check that a key stroke on the button, or Alt with its underlined letter, acts as a single click
 * and that Enter in an edit does nothing.
 */
#include "MainFormFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <charconv>

using platform::Text;

namespace {

// Hundredths whose distance is the given number of kilometres.
double HundredthsFor(double kilometers)
{
    // Undoes the distance formula: kilometres times 1000 are metres, divided by metres per second
    // are seconds, times 100 are hundredths. The expected distances put the speed near 340.29 m/s,
    // so 1.2251 km takes about 360 hundredths.
    return kilometers * 100 * 1000 / SpeedOfSound;
}

} // namespace

class TestMeasurement : public MainFormTest {
    Q_OBJECT

private slots:
    void statesCaptionsHintsAndFlag()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QPushButton* button = f.form.Start_Stop_Resume_Button;
        // The label keeps its design text until the first click. After that it reads GO while
        // counting and STOP otherwise; the reset leaves STOP in place.
        QCOMPARE(f.form.Control_Label->text(), "Control_Label");

        button->click();
        QCOMPARE(button->text(), "Click When &Thunder Rolls");
        QCOMPARE(button->toolTip(), "Click When Thunder Rolls");
        QCOMPARE(f.form.Control_Label->text(), "GO");
        // Starting takes its time from the step-free clock. Nothing moves that clock in this test,
        // so the stop that follows measures no time and shows " 0.00".
        QCOMPARE(f.form.Stopwatch.LastTickTime.count(), f.stepFreeNow.count());

        button->click();
        QCOMPARE(button->text(), "&Reset for Next Lighting Measurement");
        QCOMPARE(button->toolTip(), "Reset for Next Lighting Measurement");
        QCOMPARE(f.form.Control_Label->text(), "STOP");
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 0.00");

        button->click();
        QCOMPARE(button->text(), "Click when &Lightning Flashes");
        QCOMPARE(button->toolTip(),
                 "Multi-function button to Start / Stop / Resume the Stop Watch.");
        QCOMPARE(f.form.Control_Label->text(), "STOP");
        // A filed distance of nothing reads " 0.00", while " 0" stands for no distance yet. The
        // first two rows of stopClick depend on that difference.
        QCOMPARE(f.form.Last_Storm_Distance_Kilometers_Edit->text(), " 0.00");
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 0");
        QVERIFY(f.messages.empty());
    }

    void stopClick_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<double>("hundredths");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("error");
        // The distance's exact decimal expansion, which reads back as that very value.
        char exact[80];
        // A true tie needs a text that equals the new distance exactly. The displayed 3.40 lies
        // below the real 3.4029 and would make the row an ordinary case of moving away.
        const auto written =
            std::to_chars(exact, exact + sizeof exact, StormDistanceKilometers(1000),
                          std::chars_format::general, 60);
        const QString equal = QString::fromLatin1(exact, written.ptr - exact);
        // The text " 0", blank included, means that no distance has been filed, so the direction
        // is only a blank. 300 hundredths are 3 s, or 1.02 km.
        QTest::newRow("no last distance") << " 0" << 300.0 << " 1.02"
                                          << " "
                                          << "";
        // Zero against zero is a tie, and a tie counts as Away.
        QTest::newRow("zero filed is a distance") << " 0.00" << 0.0 << " 0.00"
                                                  << " Away"
                                                  << "";
        QTest::newRow("equal distances") << equal << 1000.0 << " 3.40"
                                         << " Away"
                                         << "";
        // The unrounded distance is compared: 1.2251 is shown as 1.23 but lies below the 1.23 in
        // the field. In the next row 1.2349 is shown as 1.23 too, but lies above it.
        QTest::newRow("closer by the digits") << " 1.23" << HundredthsFor(1.2251) << " 1.23"
                                              << " Closer"
                                              << "";
        QTest::newRow("away by the digits") << " 1.23" << HundredthsFor(1.2349) << " 1.23"
                                            << " Away"
                                            << "";
        QTest::newRow("5 without a blank") << "5" << 300.0 << " 1.02"
                                           << " Closer"
                                           << "";
        // Only the form with the leading blank means "none". A typed "0" is a distance of zero,
        // and 1.02 is farther away.
        QTest::newRow("0 without a blank") << "0" << 300.0 << " 1.02"
                                           << " Away"
                                           << "";
        // 1e11 hundredths are 1e9 s, or 340292050 km. A last distance too large for a double still
        // counts as the larger one and is no error.
        QTest::newRow("past the double range") << "1e400" << 1e11 << " 340292050.00"
                                               << " Closer"
                                               << "";
        QTest::newRow("past the extended range") << "1e5000" << 1e11 << " 340292050.00"
                                                 << " Closer"
                                                 << "";
        // 1e-400 must not shrink to zero when it is read, or this would be a tie and give Away.
        QTest::newRow("zero against below the double range") << "1e-400" << 0.0 << " 0.00"
                                                             << " Closer"
                                                             << "";
        QTest::newRow("below the double range") << "1e-400" << 1.0 << " 0.00"
                                                << " Away"
                                                << "";
        // This text does read as zero, being too small even for the extended range, so the result
        // is a tie.
        QTest::newRow("below the extended range") << "1e-5000" << 0.0 << " 0.00"
                                                  << " Away"
                                                  << "";
        // The distance is shown although the last one cannot be read; only the direction is lost,
        // and its field keeps the old text.
        QTest::newRow("not a number") << "abc" << 300.0 << " 1.02"
                                      << "unchanged"
                                      << "'abc' is not a valid floating point value.";
        QTest::newRow("emptied") << "" << 300.0 << " 1.02"
                                 << "unchanged"
                                 << "'' is not a valid floating point value.";
    }

    void stopClick()
    {
        QFETCH(QString, last);
        QFETCH(double, hundredths);
        QFETCH(QString, distance);
        QFETCH(QString, direction);
        QFETCH(QString, error);
        MainFormFixture f;
        f.form.ShowForm();
        // A marker that no measurement writes, to tell an untouched field from a rewritten one.
        f.form.Storm_Move_Direction_Edit->setText("unchanged");
        f.form.Last_Storm_Distance_Kilometers_Edit->setText(last);
        f.form.Start_Stop_Resume_Button->click();
        // AdvanceClock takes seconds, hence the division. It has to stand between the clicks,
        // since only time after the start is measured.
        f.AdvanceClock(hundredths / 100);
        f.form.Start_Stop_Resume_Button->click();

        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), distance);
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), direction);
        // The button has moved on to its reset step even in the rows where reading the last
        // distance fails.
        QCOMPARE(f.form.Start_Stop_Resume_Button->text(), "&Reset for Next Lighting Measurement");
        QCOMPARE(f.form.Control_Label->text(), "STOP");
        if (error.isEmpty()) {
            QVERIFY(f.messages.empty());
            return;
        }
        QCOMPARE(f.messages.size(), 1u);
        QCOMPARE(f.messages[0].kind, platform::MessageKind::Error);
        QCOMPARE(platform::ToQString(f.messages[0].text), error);
        QCOMPARE(f.messages[0].caption, Text("Brontavi v1.0"));

        // The next click is an ordinary reset that mends the bad text.
        f.form.Start_Stop_Resume_Button->click();
        // Filing overwrites the unreadable text with the distance just measured, so the next stop
        // can compare again.
        QCOMPARE(f.form.Last_Storm_Distance_Kilometers_Edit->text(), distance);
    }

    void resetFilesWhateverTheDistanceHolds()
    {
        MainFormFixture f;
        f.form.ShowForm();
        f.form.Start_Stop_Resume_Button->click();
        f.AdvanceClock(3.0);
        f.form.Start_Stop_Resume_Button->click();
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), " ");
        f.form.Storm_Distance_Kilometers_Edit->setText("typed 7,5");
        f.form.Start_Stop_Resume_Button->click();

        // The reset copies the text as it stands and converts nothing. A text like this one is
        // read as a number only at the next stop.
        QCOMPARE(f.form.Last_Storm_Distance_Kilometers_Edit->text(), "typed 7,5");
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 0");
        QCOMPARE(f.form.Stopwatch.ElapsedHundredths, 0.0);
        QCOMPARE(f.form.Control_Label->text(), "STOP");
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), " ");
    }

    void otherCaptionDoesNothing()
    {
        MainFormFixture f;
        f.form.ShowForm();
        // Only the case of two letters differs. The caption itself decides what a click does and
        // is compared exactly, so a caption that matches no step leaves everything as it was.
        f.form.Start_Stop_Resume_Button->setText("Click when &lightning flashes");
        f.form.Start_Stop_Resume_Button->click();
        QCOMPARE(f.form.Start_Stop_Resume_Button->text(), "Click when &lightning flashes");
        QCOMPARE(f.form.Control_Label->text(), "Control_Label");
    }

    void keysOnTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void keysOnTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainFormFixture f;
        f.form.ShowForm();
        // The focus takes effect only in an active window, so activation is awaited before the
        // keys are sent.
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QPushButton* button = f.form.Start_Stop_Resume_Button;
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(button->text(), "Click When &Thunder Rolls");
        // Each keyClick is a press and a release, which together advance one step. Were both to
        // count, the captions would run ahead of those expected here.
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(button->text(), "&Reset for Next Lighting Measurement");
        QCOMPARE(f.form.Control_Label->text(), "STOP");
    }

    // Keys on the focused button as the display server delivers them, one
    // stroke a word: p a press, r a release (capitals: marked as repeats by
    // Qt), then the event's time; "away" is the program losing the keyboard to
    // another one. Told to, X11 repeats a held key as presses of a key already
    // down, which Qt does not mark; Qt marks its own repeats under Wayland and
    // those of an X server repeating with a release before each press.
    void heldKeyIsOnePress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("strokes");
        // Holds the running total after each stroke. Space clicks on release, so a held key gives
        // 0 until "r2000" makes it 1; Enter clicks on the first press, and its repeats add
        // nothing.
        QTest::addColumn<QList<int>>("clicks");
        const QString pressesAlone = "p1000 p1660 p1700 p1740 r2000";
        QTest::newRow("Space held, repeated as presses")
            << int(Qt::Key_Space) << pressesAlone << QList<int>{0, 0, 0, 0, 1};
        QTest::newRow("Enter held, repeated as presses")
            << int(Qt::Key_Return) << pressesAlone << QList<int>{1, 1, 1, 1, 1};
        const QString markedPairs = "p1000 R1660 P1660 R1700 P1700 r2000";
        QTest::newRow("Space held, repeats marked")
            << int(Qt::Key_Space) << markedPairs << QList<int>{0, 0, 0, 0, 0, 1};
        QTest::newRow("Enter held, repeats marked")
            << int(Qt::Key_Return) << markedPairs << QList<int>{1, 1, 1, 1, 1, 1};
        // The first release reaches the program after the second press has
        // put the key down again at the server.
        QTest::newRow("Space pressed twice quickly")
            << int(Qt::Key_Space) << "p1000 r1010 p1020 r1100" << QList<int>{0, 1, 1, 2};
        // Both presses are genuine, so the total rises at p1000 and again at p1020, and the
        // releases leave it alone.
        QTest::newRow("Enter pressed twice quickly")
            << int(Qt::Key_Return) << "p1000 r1010 p1020 r1100" << QList<int>{1, 1, 2, 2};
        // The release never reaches this program. The interrupted press must not click, and the
        // press at 3000 must count as a new one, not as a repeat of a key still held.
        QTest::newRow("Space let go in another program, pressed again")
            << int(Qt::Key_Space) << "p1000 away p3000 r3100" << QList<int>{0, 0, 0, 1};
    }

    void heldKeyIsOnePress()
    {
        QFETCH(int, key);
        QFETCH(QString, strokes);
        QFETCH(QList<int>, clicks);
        MainFormFixture f;
        f.form.ShowForm();
        QPushButton* button = f.form.Start_Stop_Resume_Button;
        button->setFocus();
        int clicked = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicked; });
        QList<int> seen;
        for (const QString& stroke : strokes.split(' ')) {
            if (stroke == "away") {
                // What the button and the application are told when another
                // program's window takes the keyboard, and when it is back.
                QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                // sendEvent delivers at once, so a click caused by a stroke is already counted
                // when the total is noted below.
                QApplication::sendEvent(button, &focusOut);
                emit qApp->applicationStateChanged(Qt::ApplicationInactive);
                emit qApp->applicationStateChanged(Qt::ApplicationActive);
                QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(button, &focusIn);
            } else {
                const QChar kind = stroke[0];
                // One stroke gives the whole event: "P1660" is a press because p in either case is
                // one, a marked repeat because of the capital, and has the time 1660.
                const QEvent::Type type =
                    kind.toLower() == 'p' ? QEvent::KeyPress : QEvent::KeyRelease;
                // Every stroke has the same scan code, so all of them belong to one physical key.
                constexpr quint32 scanCode = 65;
                QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, QString(),
                                kind.isUpper());
                event.setTimestamp(stroke.mid(1).toULongLong());
                QApplication::sendEvent(button, &event);
            }
            seen << clicked;
        }
        // Comparing the total after each stroke also catches a click that comes at the wrong
        // moment, even where the final count is right.
        QCOMPARE(seen, clicks);
    }

    void enterInAnEditDoesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enterInAnEditDoesNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainFormFixture f;
        f.form.ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QLineEdit* edit = f.form.Last_Storm_Distance_Kilometers_Edit;
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.form.Start_Stop_Resume_Button->text(), "Click when &Lightning Flashes");
        QCOMPARE(f.form.Control_Label->text(), "Control_Label");
        // A default button may be pressed by Enter from elsewhere in its window, which would start
        // the stopwatch while someone is typing.
        QVERIFY(!f.form.Start_Stop_Resume_Button->isDefault());
        QCOMPARE(edit->text(), " 0");
    }

    void keyboardAcceleratorsAreClicks()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        // A mnemonic presses the button visibly, so its click comes a moment later.
        QTest::keyClick(&f.form, Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(f.form.Control_Label->text(), "GO");
        f.AdvanceClock(10.0);
        // The letter follows the ampersand in the current caption, so Alt+T works only after the
        // first click has taken effect. Waiting for GO also keeps the 10 s inside the measurement;
        // they give 3.4029 km, shown as 3.40.
        QTest::keyClick(&f.form, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 3.40");
        QTest::keyClick(&f.form, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(f.form.Last_Storm_Distance_Kilometers_Edit->text(), " 3.40");
        QCOMPARE(f.form.Start_Stop_Resume_Button->text(), "Click when &Lightning Flashes");
    }
};

QTEST_MAIN(TestMeasurement)
#include "tst_measurement.moc"
