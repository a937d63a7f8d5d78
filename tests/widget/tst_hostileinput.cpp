/*
 * Feeds the main form unusual text and settings files, and checks that it reports what it cannot
 * use and goes on measuring. A test puts its input in place, runs one cycle with Measure(),
 * compares the edits and the collected messages, then often calls Reset() and measures again to
 * see that nothing lingers. Measure() leaves the form stopped, so a Reset() has to come between
 * two measurements. The settings tests put their file in place before the fixture is made, so that
 * it is there when the form starts. f.messages is not cleared within a test, so the counts are
 * totals.
 */
#include "MainFormFixture.h"
#include "platform/system/Text.h"
#include "stopwatch/ClockTick.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using platform::Text;

// What stands at the settings file's place in settingsFileOddities().
enum class SettingsOddity { Directory, Fifo, LinkToFileElsewhere, DanglingLink };
Q_DECLARE_METATYPE(SettingsOddity)

namespace {

// Half a hundredth past whole hundredths, away from rounding noise: 300.5
// hundredths show as 3.00 seconds and a distance of 1.02 kilometres.
constexpr double ThreeSeconds = 3.005;
// 600.5 hundredths show as 6.00 seconds; at 0.34 kilometres a second, as the three pairs have it,
// that is 2.04.
constexpr double SixSeconds = 6.005;         // 2.04 kilometres, farther
constexpr double OneAndAHalfSeconds = 1.505; // 0.51 kilometres, closer

// For the POSIX calls, which take bytes. A pointer from constData() lasts as long as the returned
// array, so the call has to be in the same statement.
QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Replaces the edit's text as a user does: select all, then type.
void TypeInto(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
}

// QTest::keyClicks can only type Latin-1; a keyboard hands over any
// character, one key event per character, a pair of surrogates included.
void TypeCharacters(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "🌩3" has a size of 3: the first step sends the pair and moves i to 1, the loop makes it
        // 2, and the "3" goes out alone. Half a pair sent by itself would not be a character.
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

// One measurement of the given seconds, clicked and ticked as the user and
// the timer do.
void Measure(MainFormFixture& f, double seconds)
{
    // The form has to be new or reset, since the same button starts, stops and resets. Calling
    // Timer1Timer() directly gives the tick at a known moment, with no waiting on the real timer.
    QTest::mouseClick(f.form.Start_Stop_Resume_Button, Qt::LeftButton);
    f.AdvanceClock(seconds);
    f.form.Timer1Timer();
    QTest::mouseClick(f.form.Start_Stop_Resume_Button, Qt::LeftButton);
}

// The third click of the cycle: it files the distance just measured as the last distance, which
// replaces whatever was typed there.
void Reset(MainFormFixture& f)
{
    QTest::mouseClick(f.form.Start_Stop_Resume_Button, Qt::LeftButton);
}

// The cut is made on the finished sentence. For 300 letters the result is the opening quote and
// 254 letters, with the closing words gone, the same as for 255.
QString FloatError(const QString& text)
{
    return platform::ToQString(platform::Cut255(
        platform::FromQString("'" + text + "' is not a valid floating point value.")));
}

} // namespace

class TestHostileInput : public MainFormTest {
    Q_OBJECT

private slots:
    // The typed text lasts until the cycle overwrites it; only the last
    // distance is read, as a text of at most 255 characters.
    void longTextsTypedIntoEveryEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // once typed
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("error");
        // What is typed into a display the tick writes is overwritten at once.
        const QMap<QString, QString> ticked = {{"Date_Time_Edit", " Tue, 22 Dec 2026 @ 10:00:00"},
                                               {"Elapsed_Time_In_Sec_Edit", " 0.00"}};
        const char* const edits[] = {
            "Storm_Distance_Kilometers_Edit", "Last_Storm_Distance_Kilometers_Edit",
            "Storm_Move_Direction_Edit", "Date_Time_Edit", "Elapsed_Time_In_Sec_Edit"};
        for (const char* edit : edits) {
            // Of these edits just one is input to the cycle; text in the others is overwritten
            // without an error.
            const bool read = QByteArray(edit) == "Last_Storm_Distance_Kilometers_Edit";
            for (const int length : {255, 300}) {
                const QString typed = QString("storm!").repeated(50).left(length);
                // For the edit that is read, the failed conversion leaves the direction as the
                // test set it; otherwise the last distance is empty and the direction becomes a
                // blank.
                QTest::addRow("%s, %d letters", edit, length)
                    << edit << typed << ticked.value(edit, typed) << (read ? "unchanged" : " ")
                    << (read ? FloatError(typed) : "");
            }
        }
        // 255 ones are about 1.1e254, within the range of a double and far beyond 1.02, hence
        // Closer.
        const QString digits = QString(255, '1');
        const QString lettersPast = digits + QString(45, 'x');
        QTest::newRow("last distance, 255 digits")
            << "Last_Storm_Distance_Kilometers_Edit" << digits << digits << " Closer"
            << "";
        QTest::newRow("last distance, 300 digits")
            << "Last_Storm_Distance_Kilometers_Edit" << QString(300, '1') << QString(300, '1')
            << " Closer"
            << "";
        // The 45 letters start at the 256th character and are not read, so no error is expected,
        // unlike letters within the first 255.
        QTest::newRow("last distance, 255 digits and letters past them")
            << "Last_Storm_Distance_Kilometers_Edit" << lettersPast << lettersPast << " Closer"
            << "";
    }

    void longTextsTypedIntoEveryEdit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, direction);
        QFETCH(QString, error);
        MainFormFixture f;
        f.form.ShowForm();
        // A marker to show whether the cycle wrote the direction. Set before typing, because one
        // edit under test is this same one.
        f.form.Storm_Move_Direction_Edit->setText("unchanged");
        auto* target = f.form.findChild<QLineEdit*>(edit);
        QVERIFY(target);
        TypeInto(*target, typed);
        QCOMPARE(target->text(), shown);

        Measure(f, ThreeSeconds);
        QCOMPARE(f.form.Control_Label->text(), "STOP");
        QCOMPARE(f.form.Copy_Edit_Box->text(), " 00.00:00:03.00");
        QCOMPARE(f.form.Elapsed_Time_In_Sec_Edit->text(), " 3.00");
        QCOMPARE(f.form.Date_Time_Edit->text(), platform::ToQString(DateTimeLine(f.now)));
        // Expected even when the last distance is unreadable: the error costs the direction, not
        // the measurement.
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 1.02");
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), direction);
        if (error.isEmpty()) {
            QVERIFY(f.messages.empty());
        } else {
            QCOMPARE(f.messages.size(), 1u);
            QCOMPARE(platform::ToQString(f.messages[0].text), error);
        }

        // The next measurement goes as ever.
        Reset(f);
        // The typed text is gone, replaced by the distance filed on reset; 2.04 against 1.02 is
        // then Away, with no further message.
        QCOMPARE(f.form.Last_Storm_Distance_Kilometers_Edit->text(), " 1.02");
        Measure(f, SixSeconds);
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 2.04");
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), " Away");
        QCOMPARE(f.messages.size(), error.isEmpty() ? 0u : 1u);
    }

    void charactersOutsideLatin1_data()
    {
        // None of these rows is a number once read, so an error is expected in each, even for the
        // full-width digit.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("euro sign") << QString::fromUtf8("€") << "?";
        QTest::newRow("digit and euro sign") << QString::fromUtf8("5€") << "5?";
        QTest::newRow("full-width digit") << QString::fromUtf8("５") << "?";
        QTest::newRow("CJK") << QString::fromUtf8("雷雨") << "??";
        // The surrogate pair counts as one character and gives one "?", while the combining accent
        // below is a character of its own.
        QTest::newRow("outside the basic plane") << QString::fromUtf8("🌩3") << "?3";
        QTest::newRow("combining accent") << QString::fromUtf8("5\u0301") << "5?";
        QTest::newRow("Latin-1 stays itself") << QString::fromUtf8("5é") << QString::fromUtf8("5é");
    }

    // They read as "?" each: the error names them so, and the cycle goes on.
    void charactersOutsideLatin1()
    {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        MainFormFixture f;
        f.form.ShowForm();
        TypeCharacters(*f.form.Last_Storm_Distance_Kilometers_Edit, typed);
        QCOMPARE(f.form.Last_Storm_Distance_Kilometers_Edit->text(), typed);

        Measure(f, ThreeSeconds);
        QCOMPARE(f.messages.size(), 1u);
        QCOMPARE(f.messages[0].kind, platform::MessageKind::Error);
        QCOMPARE(platform::ToQString(f.messages[0].text), FloatError(named));
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), " 1.02");

        Reset(f);
        Measure(f, OneAndAHalfSeconds);
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), " Closer");
        QCOMPARE(f.messages.size(), 1u);
    }

    // The same characters committed by an input method, as CJK text arrives.
    void inputMethodCommit()
    {
        MainFormFixture f;
        f.form.ShowForm();
        QLineEdit& edit = *f.form.Last_Storm_Distance_Kilometers_Edit;
        edit.setFocus();
        edit.selectAll();
        // Text still being composed is not part of text(); the commit ends the composition, so
        // just the committed character is left.
        QInputMethodEvent preedit(QString::fromUtf8("らい"), {});
        QCoreApplication::sendEvent(&edit, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("雷"));
        QCoreApplication::sendEvent(&edit, &commit);
        QCOMPARE(edit.text(), QString::fromUtf8("雷"));

        Measure(f, ThreeSeconds);
        QCOMPARE(f.messages.size(), 1u);
        QCOMPARE(platform::ToQString(f.messages[0].text), FloatError("?"));
    }

    void lastDistanceForms_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("error");
        for (const char* locale : {"C", "de_DE"}) {
            const bool comma = QByteArray(locale) == "de_DE";
            const QString distance = comma ? " 1,02" : " 1.02";
            const auto row = [&](const char* name, const QString& last, const QString& direction,
                                 const QString& error) {
                QTest::addRow("%s, %s", locale, name)
                    << locale << last << distance << direction << error;
            };
            row("1e308", "1e308", " Closer", "");
            // Too large for a double, yet no error is expected: it compares as greater than 1.02.
            row("past the largest double", "1e309", " Closer", "");
            row("-0", "-0", " Away", "");
            row("-1e308", "-1e308", " Away", "");
            row("+5", "+5", " Closer", "");
            row("blanks around", " 5 ", " Closer", "");
            row("blank inside", "5 5", "unchanged", FloatError("5 5"));
            row("exponent without digits", "5e", "unchanged", FloatError("5e"));
            // The locale's own separator is accepted and the other one refused, so 5,5 reads in
            // de_DE and fails in C, and 5.5 the other way round.
            row("5,5", "5,5", comma ? " Closer" : "unchanged", comma ? "" : FloatError("5,5"));
            row("5.5", "5.5", comma ? "unchanged" : " Closer", comma ? FloatError("5.5") : "");
            // The last distance is the very text this measurement will show, leading blank
            // included, and that counts as Away, not Closer.
            row("the program's own distance text", distance, " Away", "");
            row("exponent with separator", comma ? "1,5E-3" : "1.5E-3", " Away", "");
            row("separator only", comma ? "," : ".", "unchanged", FloatError(comma ? "," : "."));
        }
    }

    void lastDistanceForms()
    {
        QFETCH(QString, locale);
        QFETCH(QString, last);
        QFETCH(QString, distance);
        QFETCH(QString, direction);
        QFETCH(QString, error);
        MainFormFixture f;
        platform::Regional::SetLocale(QLocale(locale));
        f.form.ShowForm();
        f.form.Storm_Move_Direction_Edit->setText("unchanged");
        TypeInto(*f.form.Last_Storm_Distance_Kilometers_Edit, last);

        Measure(f, ThreeSeconds);
        QCOMPARE(f.form.Storm_Distance_Kilometers_Edit->text(), distance);
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), direction);
        if (error.isEmpty()) {
            QVERIFY(f.messages.empty());
        } else {
            QCOMPARE(f.messages.size(), 1u);
            QCOMPARE(platform::ToQString(f.messages[0].text), error);
        }
        // The distance text filed by the reset reads back in the same locale.
        Reset(f);
        // In de_DE the filed text is " 1,02"; read with another separator, it would add an error
        // to the count below.
        Measure(f, SixSeconds);
        QCOMPARE(f.form.Storm_Move_Direction_Edit->text(), " Away");
        QCOMPARE(f.messages.size(), error.isEmpty() ? 0u : 1u);
    }

    void settingsFileOddities_data()
    {
        QTest::addColumn<SettingsOddity>("oddity");
        QTest::newRow("directory") << SettingsOddity::Directory;
        QTest::newRow("FIFO") << SettingsOddity::Fifo;
        QTest::newRow("link to a file elsewhere") << SettingsOddity::LinkToFileElsewhere;
        QTest::newRow("link to a file not there yet") << SettingsOddity::DanglingLink;
    }

    // A directory or a FIFO is refused, without blocking, at the start and at
    // both saves; a link is followed there and back and stays a link.
    void settingsFileOddities()
    {
        QFETCH(SettingsOddity, oddity);
        const QString path = MainFormFixture::SettingsFile();
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target = elsewhere.filePath("placement.ini");
        switch (oddity) {
        case SettingsOddity::Directory:
            QVERIFY(QDir().mkdir(path));
            QVERIFY(QFile(path + "/inside").open(QIODevice::WriteOnly));
            break;
        case SettingsOddity::Fifo:
            // Opening a FIFO with no process at the other end normally blocks, so a plain open in
            // the program would hang the test.
            QCOMPARE(::mkfifo(Native(path).constData(), 0644), 0);
            break;
        // The inner block ends before the fall-through, so the file is flushed and closed before
        // the link to it is made and the form reads it.
        case SettingsOddity::LinkToFileElsewhere: {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("window_top_posn=50\r\nwindow_left_posn=60\r\n"
                       "window_ClientWidth=700\r\nwindow_ClientHeight=500\r\n");
        }
            [[fallthrough]];
        case SettingsOddity::DanglingLink:
            QCOMPARE(::symlink(Native(target).constData(), Native(path).constData()), 0);
            break;
        }

        MainFormFixture f;
        f.form.ShowForm();
        const bool link =
            oddity == SettingsOddity::LinkToFileElsewhere || oddity == SettingsOddity::DanglingLink;
        if (link) {
            QVERIFY(f.messages.empty());
            // The dangling link reads like a missing file: no message, and the form comes up at
            // 200, 200 with 366 by 267.
            const bool placed = oddity == SettingsOddity::LinkToFileElsewhere;
            QCOMPARE(f.form.Top(), placed ? 50 : 200);
            QCOMPARE(f.form.Left(), placed ? 60 : 200);
            QCOMPARE(f.form.ClientWidth(), placed ? 700 : 366);
            QCOMPARE(f.form.ClientHeight(), placed ? 500 : 267);
        } else {
            QCOMPARE(f.messages.size(), 1u);
        }
        // move() takes left then top, so the saved file has top 80 and left 70. The size is not
        // touched and is saved as it was read or defaulted.
        f.form.move(70, 80);
        f.form.close();
        QVERIFY(!f.form.isVisible());

        if (link) {
            QVERIFY(f.messages.empty());
            // A save that put a new file in the link's place would lose the link; the data has to
            // arrive in the target.
            QCOMPARE(QFile::symLinkTarget(path), target);
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray size = oddity == SettingsOddity::LinkToFileElsewhere
                                        ? "window_ClientWidth=700\r\nwindow_ClientHeight=500\r\n"
                                        : "window_ClientWidth=366\r\nwindow_ClientHeight=267\r\n";
            QCOMPARE(file.readAll(), "window_top_posn=80\r\nwindow_left_posn=70\r\n" + size);
            return;
        }
        // Refused at the start, at the close query and at the close.
        QCOMPARE(f.messages.size(), 3u);
        for (const auto& message : f.messages) {
            QCOMPARE(message.kind, platform::MessageKind::Error);
            QCOMPARE(message.text, Text("File access denied."));
        }
        // The refused object must be what it was: the directory with its one file, or something
        // that exists and is neither file nor directory, as a FIFO is.
        QFileInfo info(path);
        if (oddity == SettingsOddity::Directory)
            QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{"inside"});
        else
            QVERIFY(info.exists() && !info.isFile() && !info.isDir());
    }

    // A value holding a NUL byte is named whole in the error, as any other.
    void settingsValueHoldingNul()
    {
        QFile file(MainFormFixture::SettingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the constructor would otherwise stop at the NUL: 17
        // characters up to the "1", then NUL, x, CR and LF make 21.
        file.write(QByteArray("window_top_posn=1\0x\r\n", 21));
        file.close();
        MainFormFixture f;
        f.form.ShowForm();
        QCOMPARE(f.messages.size(), 1u);
        // Joined from pieces, since a single literal passed as a C string would end at the NUL.
        QCOMPARE(f.messages[0].text, Text("'1") + '\0' + "x' is not a valid integer value.");
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
