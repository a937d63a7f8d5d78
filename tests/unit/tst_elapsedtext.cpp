#include "platform/system/Clock.h"
#include "platform/vcl/Regional.h"
#include "stopwatch/ClockTick.h"

#include <QDateTime>
#include <QTest>

class TestElapsedText : public QObject {
    Q_OBJECT

private slots:
    void init() { platform::Regional::SetLocale(QLocale::c()); }

    void elapsedTexts_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("zero") << 0.0 << " 00.00:00:00.00"
                              << " 0.00";
        // 12345 hundredths are 123.45 s, that is 2 minutes, 3 seconds and 45 hundredths.
        QTest::newRow("12345") << 12345.0 << " 00.00:02:03.45"
                               << " 123.45";
        QTest::newRow("a day less one") << 8639999.0 << " 00.23:59:59.99"
                                        << " 86399.99";
        QTest::newRow("one day") << 8640000.0 << " 01.00:00:00.00"
                                 << " 86400.00";
        // Two digits are the least width of the day field, not its limit.
        QTest::newRow("100 days") << 864000000.0 << " 100.00:00:00.00"
                                  << " 8640000.00";
        // 248 days take 2142720000 hundredths; the 4763647 left are 47636.47 s, or 13:13:56.47.
        // The next row goes one hundredth further and must not wrap to a negative number.
        QTest::newRow("largest 32-bit") << 2147483647.0 << " 248.13:13:56.47"
                                        << " 21474836.47";
        QTest::newRow("past 32 bits") << 2147483648.0 << " 248.13:13:56.48"
                                      << " 21474836.48";
        QTest::newRow("truncated, not rounded") << 99.9999 << " 00.00:00:00.99"
                                                << " 0.99";
        // The fraction is cut towards zero, giving -150 and not -151, and the sign stands once,
        // before the days.
        QTest::newRow("clock set back") << -150.7 << " -00.00:00:01.50"
                                        << " -1.50";
        // Both texts stop at the last hundredth of day 65535, the largest 16-bit day number: 65536
        // times 86400 s, less 0.01 s, is 5662310399.99 s.
        QTest::newRow("beyond the day field") << 1e18 << " 65535.23:59:59.99"
                                              << " 5662310399.99";
    }

    void elapsedTexts()
    {
        QFETCH(double, total);
        QFETCH(QString, elapsed);
        QFETCH(QString, seconds);
        const auto whole = WholeHundredths(total);
        QCOMPARE(platform::ToQString(ElapsedToText(whole)), elapsed);
        QCOMPARE(platform::ToQString(ElapsedSecondsText(whole)), seconds);
    }

    void twoDigits_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "00";
        QTest::newRow("7") << 7 << "07";
        QTest::newRow("10") << 10 << "10";
        QTest::newRow("99") << 99 << "99";
        QTest::newRow("100") << 100 << "100";
        QTest::newRow("65535") << 65535 << "65535";
    }

    void twoDigits()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        // The table holds int, so a row must stay within 0 to 65535; 65536 would arrive here as 0.
        QCOMPARE(platform::ToQString(TwoDigits(std::uint16_t(n))), text);
    }

    void dayAbbreviation_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // 2026-12-20 is a Sunday.
        const QStringList days{"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};
        // Row i lies i days after the Sunday, so i = 4 is 2026-12-24 and expects "Thr", the
        // spelling the program shows.
        for (int i = 0; i < 7; ++i)
            QTest::newRow(qPrintable(days[i])) << QDate(2026, 12, 20).addDays(i) << days[i];
        QTest::newRow("before the epoch") << QDate(1899, 12, 29) << "Fri";
    }

    void dayAbbreviation()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        // Half past one lies beyond the middle of the day, so rounding to the nearest day would be
        // caught: the Sunday would read "Mon".
        const auto value = platform::ToDateTime(QDateTime(date, QTime(13, 30)));
        QCOMPARE(platform::ToQString(DayAbbreviation(value)), text);
    }

    void nowIsTheLocalDateAndTime()
    {
        const double before = platform::ToDateTime(QDateTime::currentDateTime());
        const double now = platform::Now();
        const double after = platform::ToDateTime(QDateTime::currentDateTime());
        // One millisecond as a fraction of a day. QDateTime keeps whole milliseconds, so the
        // bounds are widened by one on each side.
        const double millisecond = 1.0 / 86'400'000;
        QVERIFY2(now >= before - millisecond && now <= after + millisecond,
                 qPrintable(QString::number(now, 'f', 10)));
    }

    void dateTimeLine_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("line");
        // Only hour 0 gains a digit: this locale writes hours without a leading zero, and hour 9
        // in the next row stays single.
        QTest::newRow("hour 0 widened") << "es_ES" << QTime(0, 5, 7) << " Thr, 24/12/26 @ 00:05:07";
        QTest::newRow("hour 9 kept") << "es_ES" << QTime(9, 5, 7) << " Thr, 24/12/26 @ 9:05:07";
        QTest::newRow("hour 10 kept") << "es_ES" << QTime(10, 5, 7) << " Thr, 24/12/26 @ 10:05:07";
        QTest::newRow("twelve-hour clock")
            << "en_US" << QTime(0, 5, 7) << " Thr, 12/24/26 @ 12:05:07 AM";
        QTest::newRow("two-digit hours")
            << "de_DE" << QTime(0, 5, 7) << " Thr, 24.12.26 @ 00:05:07";
        QTest::newRow("no regional settings")
            << "C" << QTime(23, 59, 59) << " Thr, 24 Dec 2026 @ 23:59:59";
        QTest::newRow("Arabic digits as 0 to 9, direction marks dropped")
            << "ar_EG" << QTime(9, 5, 7) << " Thr, 24/12/2026 @ 09:05:07";
        QTest::newRow("Persian digits as 0 to 9")
            << "fa_IR" << QTime(9, 5, 7) << " Thr, 2026/12/24 @ 9:05:07";
        QTest::newRow("Burmese digits as 0 to 9")
            << "my_MM" << QTime(14, 5, 7) << " Thr, 24-12-26 @ 14:05:07";
        // Only the time falls back to its C form here, and the date keeps the regional one; in the
        // Cyrillic row below both fall back.
        QTest::newRow("Thai words: the C time")
            << "th_TH" << QTime(14, 5, 7) << " Thr, 24/12/26 @ 14:05:07";
        QTest::newRow("Greek day periods: the C time")
            << "el_GR" << QTime(14, 5, 7) << " Thr, 24/12/26 @ 14:05:07";
        QTest::newRow("Latin-1 day periods kept")
            << "sq_AL" << QTime(14, 5, 7) << " Thr, 24.12.26 @ 2:05:07 E PASDITES";
        QTest::newRow("a Cyrillic word: the C date and time")
            << "bg_BG" << QTime(14, 5, 7) << " Thr, 24 Dec 2026 @ 14:05:07";
        QTest::newRow("a day period Qt cannot write: the C time")
            << "zh_TW" << QTime(14, 5, 7) << " Thr, 2026/12/24 @ 14:05:07";
        QTest::newRow("time zone after a comma")
            << "be_BY" << QTime(14, 5, 7) << " Thr, 24.12.26 @ 14:05:07";
        QTest::newRow("a locale Qt does not know")
            << "pap_CW" << QTime(14, 5, 7) << " Thr, 24 Dec 2026 @ 14:05:07";
    }

    void dateTimeLine()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, line);
        platform::Regional::SetLocale(QLocale(locale));
        // Day 24, month 12 and year 26 all differ, so a wrong order of the fields would show. The
        // regional forms come from Qt's own locale data, so another Qt release may change the
        // expected lines.
        const auto value = platform::ToDateTime(QDateTime(QDate(2026, 12, 24), time));
        QCOMPARE(platform::ToQString(DateTimeLine(value)), line);
    }
};

QTEST_APPLESS_MAIN(TestElapsedText)
#include "tst_elapsedtext.moc"
