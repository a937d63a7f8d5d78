#include "platform/vcl/Conversions.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/Regional.h"
#include "stopwatch/MeasurementCycle.h"

#include <QTest>
#include <cmath>

// Qt has no built-in meta type for long double; without this the long double column of
// strToFloatPastDouble_data would not compile.
Q_DECLARE_METATYPE(long double)

using platform::Text;

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each row, so a row that sets de_DE cannot leave its comma to
    // strToFloatPastDouble or stormDistance, which expect a point and set no locale themselves.
    void init() { platform::Regional::SetLocale(QLocale::c()); }

    void strToFloat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "C"
                               << "5" << true << 5.0;
        QTest::newRow("leading blank") << "C"
                                       << " 1.23" << true << 1.23;
        QTest::newRow("blanks both sides") << "C"
                                           << "  5  " << true << 5.0;
        QTest::newRow("plus") << "C"
                              << "+5" << true << 5.0;
        // 0.0 and -0.0 compare equal, so this row shows that the text is accepted, not which sign
        // the zero carries.
        QTest::newRow("minus zero") << "C"
                                    << "-0" << true << 0.0;
        QTest::newRow("negative") << "C"
                                  << "-2.5" << true << -2.5;
        QTest::newRow("exponent") << "C"
                                  << "1e3" << true << 1000.0;
        QTest::newRow("exponent signed") << "C"
                                         << "2.5E-1" << true << 0.25;
        QTest::newRow("huge") << "C"
                              << "1e308" << true << 1e308;
        QTest::newRow("no integer part") << "C"
                                         << ".5" << true << 0.5;
        QTest::newRow("no fraction") << "C"
                                     << "5." << true << 5.0;
        QTest::newRow("comma locale") << "de_DE"
                                      << "5,5" << true << 5.5;
        // stormDistance expects this very text for no time, so a distance as shown can be read
        // back, leading blank included.
        QTest::newRow("distance text") << "C"
                                       << " 0.00" << true << 0.0;
        // From here on the texts are refused, and the value is a filler that strToFloat does not
        // compare.
        QTest::newRow("empty") << "C"
                               << "" << false << 0.0;
        QTest::newRow("blanks only") << "C"
                                     << "   " << false << 0.0;
        QTest::newRow("letters") << "C"
                                 << "abc" << false << 0.0;
        QTest::newRow("trailing letter") << "C"
                                         << "5x" << false << 0.0;
        QTest::newRow("sign only") << "C"
                                   << "-" << false << 0.0;
        QTest::newRow("two signs") << "C"
                                   << "+-5" << false << 0.0;
        QTest::newRow("blank after sign") << "C"
                                          << "- 5" << false << 0.0;
        QTest::newRow("separator only") << "C"
                                        << "." << false << 0.0;
        QTest::newRow("exponent without digits") << "C"
                                                 << "1e" << false << 0.0;
        QTest::newRow("tab is no blank") << "C"
                                         << "\t5" << false << 0.0;
        // The decimal separator is a comma here, so the point makes the text invalid; it is
        // neither taken as a separator nor skipped as grouping.
        QTest::newRow("other separator") << "de_DE"
                                         << "5.5" << false << 0.0;
        QTest::newRow("grouping") << "C"
                                  << "1,000" << false << 0.0;
    }

    void strToFloat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        platform::Regional::SetLocale(QLocale(locale));
        const Text input = platform::FromQString(text);
        if (valid) {
            // StrToFloat returns a wider type than double. The cast rounds a number such as 1.23,
            // which the two types hold differently, to the double of the table and gives both
            // sides of QCOMPARE one type.
            QCOMPARE(double(platform::StrToFloat(input)), value);
            return;
        }
        try {
            platform::StrToFloat(input);
            QFAIL("accepted a text that is no number");
        } catch (const platform::ConvertError& error) {
            // The input is quoted exactly as given, so the row of three blanks must show all three
            // between the quotes.
            QCOMPARE(error.Message(), "'" + input + "' is not a valid floating point value");
        }
    }

    // Past the range of a double, read in the extended type: beyond its own
    // range a number is infinite or zero, never refused.
    void strToFloatPastDouble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<long double>("value");
        // The L suffix is needed: as a plain double literal 1e400 would already be infinite and
        // 1e-400 zero.
        QTest::newRow("past the largest double") << "1e400" << 1e400L;
        QTest::newRow("below the smallest double") << "1e-400" << 1e-400L;
        QTest::newRow("negative past the largest double") << "-1e400" << -1e400L;
        // The rows about the extended range fit the 80-bit format, which reaches from about
        // 3.6e-4951 to about 1.19e4932; a long double of another format would need other numbers.
        QTest::newRow("past the extended range") << "1e5000" << HUGE_VALL;
        QTest::newRow("negative past the extended range") << " -1e5000 " << -HUGE_VALL;
        QTest::newRow("below the extended range") << "1e-5000" << 0.0L;
        // The range applies to the number, not to the exponent as written: 0.0001 times 1e4935 is
        // 1e4931 and fits, while the next row comes to 1e4933 and is infinite.
        QTest::newRow("leading zeros keep it in range") << "0.0001e4935" << 1e4931L;
        QTest::newRow("leading zeros, still past the range") << "0.0001e4937" << HUGE_VALL;
        // 1e5 times 1e-4960 is 1e-4955, still too small to be held, so the result is zero.
        QTest::newRow("whole digits, still below the range") << "100000e-4960" << 0.0L;
        // This is 1.23456e4935, too large although an exponent of 4930 alone would fit.
        QTest::newRow("whole digits carry it past the range") << "123456e4930" << HUGE_VALL;
        QTest::newRow("zero with a huge exponent") << "0e99999" << 0.0L;
    }

    void strToFloatPastDouble()
    {
        QFETCH(QString, text);
        QFETCH(long double, value);
        const long double read = platform::StrToFloat(platform::FromQString(text));
        // The comparison is exact, with no tolerance, and also holds between two infinities of the
        // same sign.
        QVERIFY2(read == value,
                 qPrintable(QString::asprintf("read %Lg, expected %Lg", read, value)));
    }

    void floatToFixed_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "C" << 0.0 << "0.00";
        // 1.2251 lies just above the midpoint 1.225 and becomes 1.23; 1.2349 in the next row lies
        // below 1.235 and becomes the same text.
        QTest::newRow("rounds down") << "C" << 1.2251 << "1.23";
        QTest::newRow("rounds up") << "C" << 1.2349 << "1.23";
        QTest::newRow("whole") << "C" << 86400.0 << "86400.00";
        QTest::newRow("no grouping") << "C" << 21474836.47 << "21474836.47";
        QTest::newRow("negative") << "C" << -1.5 << "-1.50";
        // The value rounds to zero, and the minus sign must go with the digits that were dropped.
        QTest::newRow("tiny negative shows no sign") << "C" << -0.001 << "0.00";
        QTest::newRow("comma separator") << "de_DE" << 3.4029205 << "3,40";
        // With thirteen digits before the point the fixed form is given up for an exponent and ten
        // significant digits, even though two decimals were asked for.
        QTest::newRow("past ten digits") << "C" << 1.5e12 << "1.500000000E+12";
    }

    void floatToFixed()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        platform::Regional::SetLocale(QLocale(locale));
        QCOMPARE(platform::ToQString(platform::FloatToFixed(value, 2)), text);
    }

    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "200" << true << 200;
        QTest::newRow("leading blanks") << "  300" << true << 300;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("negative") << "-20000" << true << -20000;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // The cast gives the value the column's type, int, which the table checks when a row is
        // filled.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("hex") << "$64" << true << 100;
        QTest::newRow("hex either case") << "$fF" << true << 255;
        // Hexadecimal digits fill the 32 bits as a pattern, so all ones read as -1, whereas the
        // decimal 2147483648 is refused below.
        QTest::newRow("hex all ones") << "$FFFFFFFF" << true << -1;
        QTest::newRow("negative hex") << "-$10" << true << -16;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "  " << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        // Unlike StrToFloat, which takes blanks on both sides, StrToInt takes them only in front.
        QTest::newRow("trailing blank") << "300 " << false << 0;
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("too small") << "-2147483649" << false << 0;
        QTest::newRow("hex too wide") << "$100000000" << false << 0;
        QTest::newRow("dollar alone") << "$" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("decimal point") << "1.5" << false << 0;
    }

    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const Text input = platform::FromQString(text);
        if (valid) {
            QCOMPARE(platform::StrToInt(input), value);
            return;
        }
        try {
            platform::StrToInt(input);
            QFAIL("accepted a text that is no integer");
        } catch (const platform::ConvertError& error) {
            QCOMPARE(error.Message(), "'" + input + "' is not a valid integer value");
        }
    }

    void stormDistance_data()
    {
        QTest::addColumn<double>("hundredths");
        QTest::addColumn<QString>("text");
        // Time is in hundredths of a second: 300 is 3 s, which at about 0.34 km/s makes 1.02 km.
        // The blank in front is part of the text.
        QTest::newRow("three seconds") << 300.0 << " 1.02";
        QTest::newRow("ten seconds") << 1000.0 << " 3.40";
        QTest::newRow("no time") << 0.0 << " 0.00";
        // A negative time is not cut to zero; its sign follows the leading blank.
        QTest::newRow("clock set back") << -300.0 << " -1.02";
    }

    void stormDistance()
    {
        QFETCH(double, hundredths);
        QFETCH(QString, text);
        QCOMPARE(platform::ToQString(DistanceText(StormDistanceKilometers(hundredths))), text);
    }
};

QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
