/*
 * Takes the main form's button through start, stop and reset, by click and by key, and checks the
 * captions, distances, direction and error reports that result. Each test builds its own
 * MainFormFixture, shows the form and then works on the form's widgets directly; a slot ending in
 * _data supplies the rows for the slot it is named after. Time comes from the fixture's clock,
 * which a test moves with AdvanceClock between the start and the stop click, so a known time gives
 * a known distance. Error reports are read from f.messages.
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
    // Inverts the form's conversion: kilometres to metres, metres to seconds, seconds to
    // hundredths. At about 340.29 metres a second, 1.2251 km comes to some 360.01 hundredths.
    return kilometers * 100 * 1000 / SpeedOfSound;
}

} // namespace

class TestMeasurement : public MainFormTest {
    Q_OBJECT

private slots:
    // The clock stands still here, so the whole cycle is checked with an elapsed time of zero.
    void statesCaptionsHintsAndFlag()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QPushButton* button = f.form.Start_Stop_Resume_Button;
        QCOMPARE(f.form.Control_Label->text(), "Control_Label");

        button->click();
        QCOMPARE(button->text(), "Click When &Thunder Rolls");
        QCOMPARE(button->toolTip(), "Click When Thunder Rolls");
        QCOMPARE(f.form.Control_Label->text(), "GO");
        // The start click stamps the stopwatch with the current clock, so the time spent before
        // the click is not measured.
        QCOMPARE(f.form.Stopwatch.LastTickTime.count(), f.stepFreeNow.count());

        button->click();
        QCOMPARE(button->text(), "&Reset for Next Lighting Measurement");
        QCOMPARE(button->toolTip(), "Reset for Next Lighting Measurement");
        QCOMPARE(f.form.Control_Label->text(), "STOP");
        // A measured zero has two decimals, which keeps it apart from the " 0" that stands for no
        // measurement.
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 0.00");

        button->click();
        QCOMPARE(button->text(), "Click when &Lightning Flashes");
        QCOMPARE(button->toolTip(),
                 "Multi-function button to Start / Stop / Resume the Stop Watch.");
        // A reset leaves the label at STOP; the initial text does not come back.
        QCOMPARE(f.form.Control_Label->text(), "STOP");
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
        // 60 significant digits are more than a double of this size needs, so nothing is rounded
        // away. A shortened text could parse to a slightly different value in a wider type, and
        // the row would no longer compare equals.
        const auto written =
            std::to_chars(exact, exact + sizeof exact, StormDistanceKilometers(1000),
                          std::chars_format::general, 60);
        // to_chars writes no terminating zero, so the length has to come from the returned end
        // pointer.
        const QString equal = QString::fromLatin1(exact, written.ptr - exact);
        // The exact text " 0", which the edit holds at start, means that there is nothing to
        // compare with, so the direction becomes a blank.
        QTest::newRow("no last distance") << " 0" << 300.0 << " 1.02"
                                          << " "
                                          << "";
        // With two decimals the same zero is a real distance. 0 is not below 0, and a tie counts
        // as Away.
        QTest::newRow("zero filed is a distance") << " 0.00" << 0.0 << " 0.00"
                                                  << " Away"
                                                  << "";
        QTest::newRow("equal distances") << equal << 1000.0 << " 3.40"
                                         << " Away"
                                         << "";
        // The measured value is compared before rounding: 1.2251 is below 1.23, although both are
        // shown as 1.23. The next row is the mirror case, with 1.2349 above 1.23.
        QTest::newRow("closer by the digits") << " 1.23" << HundredthsFor(1.2251) << " 1.23"
                                              << " Closer"
                                              << "";
        QTest::newRow("away by the digits") << " 1.23" << HundredthsFor(1.2349) << " 1.23"
                                            << " Away"
                                            << "";
        QTest::newRow("5 without a blank") << "5" << 300.0 << " 1.02"
                                           << " Closer"
                                           << "";
        // Without the leading blank the text is read as the number 0, and 1.02 is farther away
        // than that.
        QTest::newRow("0 without a blank") << "0" << 300.0 << " 1.02"
                                           << " Away"
                                           << "";
        // 1e11 hundredths are 1e9 seconds, or about 3.4e8 km. A filed value too large for a double
        // must still count as larger than that and not as an error.
        QTest::newRow("past the double range") << "1e400" << 1e11 << " 340292050.00"
                                               << " Closer"
                                               << "";
        QTest::newRow("past the extended range") << "1e5000" << 1e11 << " 340292050.00"
                                                 << " Closer"
                                                 << "";
        // In a double 1e-400 would become 0 and the tie would give Away. Closer shows that the
        // filed text is read with a wider range.
        QTest::newRow("zero against below the double range") << "1e-400" << 0.0 << " 0.00"
                                                             << " Closer"
                                                             << "";
        // One hundredth is about 0.0034 km, shown as 0.00 yet far above 1e-400.
        QTest::newRow("below the double range") << "1e-400" << 1.0 << " 0.00"
                                                << " Away"
                                                << "";
        // This value vanishes even in the extended range, so 0 meets 0 and the tie gives Away.
        QTest::newRow("below the extended range") << "1e-5000" << 0.0 << " 0.00"
                                                  << " Away"
                                                  << "";
        // Text that can't be read leaves the direction as it was, while the new distance is still
        // shown.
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
        // A marker that the form doesn't write itself, so the error rows can tell an untouched
        // direction from one that was set.
        f.form.Storm_Move_Direction_Edit->setText("unchanged");
        f.form.Last_Storm_Distance_Kilometers_Edit->setText(last);
        f.form.Start_Stop_Resume_Button->click();
        // AdvanceClock takes seconds: 300 hundredths become 3.0, which gives 1.02 km.
        f.AdvanceClock(hundredths / 100);
        f.form.Start_Stop_Resume_Button->click();

        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), distance);
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), direction);
        QCOMPARE(f.form.Start_Stop_Resume_Button->text(), "&Reset for Next Lighting Measurement");
        QCOMPARE(f.form.Control_Label->text(), "STOP");
        if (error.isEmpty()) {
            QVERIFY(f.messages.empty());
            return;
        }
        // One report per failed stop. The caption and label checked above show that the stop
        // itself was completed all the same.
        QCOMPARE(f.messages.size(), 1u);
        QCOMPARE(f.messages[0].kind, platform::MessageKind::Error);
        QCOMPARE(platform::ToQString(f.messages[0].text), error);
        QCOMPARE(f.messages[0].caption, Text("Brontavi v1.0"));

        // The next click is an ordinary reset that mends the bad text.
        f.form.Start_Stop_Resume_Button->click();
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
        // Replaces the measured " 1.02" with text that is no number. The reset copies the text
        // without parsing it, so it arrives unchanged and nothing is rejected until a later stop
        // compares with it.
        f.form.Storm_Distance_Kilometers_Edit->setText("typed 7,5");
        f.form.Start_Stop_Resume_Button->click();

        QCOMPARE(f.form.Last_Storm_Distance_Kilometers_Edit->text(), "typed 7,5");
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 0");
        QCOMPARE(f.form.Stopwatch.ElapsedHundredths, 0.0);
        QCOMPARE(f.form.Control_Label->text(), "STOP");
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), " ");
    }

    // The button's action is chosen by its exact caption. Two letters in another case are enough
    // to match no step, so a caption changed in the form has to be changed in its click handler
    // too.
    void otherCaptionDoesNothing()
    {
        MainFormFixture f;
        f.form.ShowForm();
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
        // Keyboard focus takes effect only in an active window, so this wait comes before
        // setFocus.
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        QPushButton* button = f.form.Start_Stop_Resume_Button;
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(button->text(), "Click When &Thunder Rolls");
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(button->text(), "&Reset for Next Lighting Measurement");
        QCOMPARE(f.form.Control_Label->text(), "STOP");
    }

    // A key held on the focused button, as X11 delivers it: the server repeats
    // it as a release and a press of the same time, which Qt marks as a
    // repeat only when it finds the press already queued behind the release.
    void heldKeyIsOnePress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("letGoAtMissedRepeat");
        QTest::addColumn<QList<int>>("clicks");
        // Each number is the click total at one sampling point: after the first press, a marked
        // repeat, an unmarked repeat, another marked repeat and the final release. Space clicks on
        // release, Enter on press.
        QTest::newRow("Space held") << int(Qt::Key_Space) << false << QList<int>{0, 0, 0, 0, 1};
        QTest::newRow("Enter held") << int(Qt::Key_Return) << false << QList<int>{1, 1, 1, 1, 1};
        // Here the key is already up when the unmarked release arrives, so Space clicks at that
        // point. The press behind it must not start a second click, hence 1 again at the end. The
        // second marked repeat is left out, which makes four samples.
        QTest::newRow("Space let go as a repeat came")
            << int(Qt::Key_Space) << true << QList<int>{0, 0, 1, 1};
        QTest::newRow("Enter let go as a repeat came")
            << int(Qt::Key_Return) << true << QList<int>{1, 1, 1, 1};
    }

    void heldKeyIsOnePress()
    {
        QFETCH(int, key);
        QFETCH(bool, letGoAtMissedRepeat);
        QFETCH(QList<int>, clicks);
        constexpr quint32 scanCode = 65;
        bool down = false;
        // Stands in for the keyboard's real state. The form can ask it whether the key is still
        // held when an event without a repeat mark arrives.
        platform::SetKeyDownSource([&](quint32 code) { return down && code == scanCode; });
        MainFormFixture f;
        f.form.ShowForm();
        QPushButton* button = f.form.Start_Stop_Resume_Button;
        button->setFocus();
        int clicked = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicked; });
        // sendEvent returns after the button has handled the event, so the click total can be read
        // straight after each call.
        const auto send = [&](QEvent::Type type, bool repeat, quint64 time) {
            QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, QString(), repeat);
            event.setTimestamp(time);
            QApplication::sendEvent(button, &event);
        };
        QList<int> seen;
        down = true;
        send(QEvent::KeyPress, false, 1000);
        seen << clicked;
        send(QEvent::KeyRelease, true, 1660);
        send(QEvent::KeyPress, true, 1660);
        seen << clicked;
        down = !letGoAtMissedRepeat;
        // The unmarked pair shares one timestamp in both cases; what differs is whether the key is
        // reported as down.
        send(QEvent::KeyRelease, false, 1700);
        send(QEvent::KeyPress, false, 1700);
        seen << clicked;
        if (down) {
            send(QEvent::KeyRelease, true, 1740);
            send(QEvent::KeyPress, true, 1740);
            seen << clicked;
        }
        down = false;
        send(QEvent::KeyRelease, false, 2000);
        seen << clicked;
        // The source refers to local variables, so it is removed before QCOMPARE, which leaves the
        // function when it fails.
        platform::SetKeyDownSource({});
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
        // A default button would take Enter from the edit and start a measurement.
        QVERIFY(!f.form.Start_Stop_Resume_Button->isDefault());
        QCOMPARE(edit->text(), " 0");
    }

    // Each letter comes from the ampersand in the caption of the moment, L, then T, then R, so the
    // keys work in this order.
    void keyboardAcceleratorsAreClicks()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        // A mnemonic presses the button visibly, so its click comes a moment later.
        QTest::keyClick(&f.form, Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(f.form.Control_Label->text(), "GO");
        // The clock moves after GO has appeared, so all ten seconds fall into the measurement: 10
        // times 340.29 metres is 3.40 km.
        f.AdvanceClock(10.0);
        QTest::keyClick(&f.form, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 3.40");
        QTest::keyClick(&f.form, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(f.form.Last_Storm_Distance_Kilometers_Edit->text(), " 3.40");
        QCOMPARE(f.form.Start_Stop_Resume_Button->text(), "Click when &Lightning Flashes");
    }
};

QTEST_MAIN(TestMeasurement)
#include "tst_measurement.moc"
