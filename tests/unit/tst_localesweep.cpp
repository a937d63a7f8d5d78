#include "platform/system/Clock.h"
#include "platform/vcl/Conversions.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/Regional.h"
#include "stopwatch/ClockTick.h"
#include "stopwatch/MeasurementCycle.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// Every locale the C library ships, taken the way the program takes its
// regional settings from the environment (the locale's name as Qt reads it):
// the date-time line, the seconds and the distance stay readable in Latin-1,
// and a distance as shown reads back as the same number.
class TestLocaleSweep : public QObject {
    Q_OBJECT

    static QStringList InstalledLocales()
    {
        QProcess list;
        list.start("locale", {"-a"});
        if (!list.waitForFinished(10'000))
            return {};
        return QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // Latin-1 that a person can read: no "?" left by a character outside it,
    // no control character.
    static bool Readable(const QString& text)
    {
        for (const QChar c : text) {
            if (c == u'?' || c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) ||
                c.unicode() > 0xFF)
                return false;
        }
        return !text.isEmpty();
    }

    static bool StartsAndEndsInAWord(const QString& text)
    {
        return !text.isEmpty() && text.front().isLetterOrNumber() &&
               (text.back().isLetterOrNumber() || text.back() == u'.');
    }

    // " 123.45" with the regional separator and exactly two decimals.
    static QString NumberForm()
    {
        const QChar separator = QChar(uchar(platform::Regional::Current().DecimalSeparator()));
        return "^ -?[0-9]+" + QRegularExpression::escape(QString(separator)) + "[0-9]{2}$";
    }

private slots:
    void displays_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names = InstalledLocales();
        // Without the full set the sweep would pass on C alone.
        QVERIFY2(names.contains("ar_EG.utf8") && names.contains("th_TH.utf8"),
                 "locale -a lists no ar_EG.utf8 or th_TH.utf8: install locales-all");
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }

    void displays()
    {
        QFETCH(QString, name);
        platform::Regional::SetLocale(QLocale(name));

        // What every readable form of the moment holds: the day of the week,
        // the day of the month, the year's last two digits, and the minutes and
        // seconds.
        struct Moment {
            QDateTime at;
            const char* weekday;
            const char* day;
            const char* year;
            const char* minutes;
            const char* seconds;
        };
        const Moment moments[] = {
            {QDateTime(QDate(2026, 12, 22), QTime(13, 47, 9)), "Tue", "22", "26", "47", "09"},
            {QDateTime(QDate(2027, 1, 28), QTime(0, 15, 37)), "Thr", "28", "27", "15", "37"},
        };
        const QRegularExpression lineForm(R"(^ (Sun|Mon|Tue|Wed|Thr|Fri|Sat), (.+) @ (.+)$)");
        for (const Moment& m : moments) {
            const QString line = platform::ToQString(DateTimeLine(platform::ToDateTime(m.at)));
            QVERIFY2(Readable(line), qPrintable("unreadable line '" + line + "'"));
            const QRegularExpressionMatch parts = lineForm.match(line);
            QVERIFY2(parts.hasMatch(), qPrintable("line '" + line + "'"));
            QCOMPARE(parts.captured(1), QString(m.weekday));
            const QString date = parts.captured(2);
            const QString time = parts.captured(3);
            QVERIFY2(date.contains(m.day) && date.contains(m.year) && StartsAndEndsInAWord(date),
                     qPrintable("date '" + date + "'"));
            QVERIFY2(time.contains(m.minutes) && time.contains(m.seconds) &&
                         StartsAndEndsInAWord(time),
                     qPrintable("time '" + time + "'"));
        }

        const QRegularExpression numberForm(NumberForm());
        for (const std::int64_t hundredths : {0LL, 12'345LL, 2'147'483'647LL, -360'000LL}) {
            const QString seconds = platform::ToQString(ElapsedSecondsText(hundredths));
            QVERIFY2(Readable(seconds) && numberForm.match(seconds).hasMatch(),
                     qPrintable("seconds '" + seconds + "'"));
        }
        for (const double kilometers : {1.0209, 0.34, 730.76, -1225.05}) {
            const platform::Text shown = DistanceText(kilometers);
            const QString text = platform::ToQString(shown);
            QVERIFY2(Readable(text) && numberForm.match(text).hasMatch(),
                     qPrintable("distance '" + text + "'"));
            double readBack = 0;
            try {
                readBack = platform::StrToFloat(shown);
            } catch (const platform::ConvertError&) {
                QFAIL(qPrintable("distance '" + text + "' does not read back"));
            }
            QVERIFY2(qAbs(readBack - kilometers) <= 0.005 + 1e-9,
                     qPrintable("distance '" + text + "' reads back as another number"));
        }
    }

    void decimalSeparator_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("distance");
        QTest::newRow("Arabic separator as the point") << "ar_EG.utf8"
                                                       << " 1.02";
        QTest::newRow("Persian separator as the point") << "fa_IR.utf8"
                                                        << " 1.02";
        QTest::newRow("Arabic with Western digits keeps its comma") << "ar_MA.utf8"
                                                                    << " 1,02";
        QTest::newRow("comma") << "de_DE.utf8"
                               << " 1,02";
    }

    void decimalSeparator()
    {
        QFETCH(QString, name);
        QFETCH(QString, distance);
        platform::Regional::SetLocale(QLocale(name));
        QCOMPARE(platform::ToQString(DistanceText(1.0209)), distance);
        QCOMPARE(double(platform::StrToFloat(platform::FromQString(distance))), 1.02);
    }
};

QTEST_GUILESS_MAIN(TestLocaleSweep)
#include "tst_localesweep.moc"
