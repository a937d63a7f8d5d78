/*
 * Drives ReplaceAll, DigitsToInt and FieldToInt with tables of inputs and expected results. Qt
 * Test runs a slot named with _data first, then its partner once per row, and QFETCH picks the
 * columns by name and type, so both must agree. The overflow case stands apart because it expects
 * an exception, not a value.
 */
#include "platform/vcl/Errors.h"
#include "text/TextHelpers.h"

#include <QTest>

using platform::Text;

class TestTextHelpers : public QObject {
    Q_OBJECT

private slots:
    void replaceAll_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("empty source")
            << QByteArray() << QByteArray("a") << QByteArray("b") << QByteArray();
        // An empty pattern matches nothing, so the source comes back unchanged.
        QTest::newRow("empty pattern")
            << QByteArray("abc") << QByteArray() << QByteArray("x") << QByteArray("abc");
        QTest::newRow("absent pattern")
            << QByteArray("abc") << QByteArray("z") << QByteArray("x") << QByteArray("abc");
        QTest::newRow("hour widened") << QByteArray("x 0:05") << QByteArray(" 0:")
                                      << QByteArray(" 00:") << QByteArray("x 00:05");
        QTest::newRow("two occurrences") << QByteArray(" 0: 0:") << QByteArray(" 0:")
                                         << QByteArray(" 00:") << QByteArray(" 00: 00:");
        QTest::newRow("case counts")
            << QByteArray("aA") << QByteArray("a") << QByteArray("") << QByteArray("A");
        // Taking the middle "ab" out of "aabb" joins a new "ab", which must go as well, so one
        // pass over the original text is not enough.
        QTest::newRow("removal forms new occurrence")
            << QByteArray("aabb") << QByteArray("ab") << QByteArray("") << QByteArray("");
        // Inserted text is not searched again by itself: both original letters double once, and
        // the replacing ends.
        QTest::newRow("replacement holds pattern")
            << QByteArray("aXa") << QByteArray("a") << QByteArray("aa") << QByteArray("aaXaa");
        QTest::newRow("growing replacement that holds pattern")
            << QByteArray("b") << QByteArray("b") << QByteArray("bb") << QByteArray("bb");
        // The full result would be 510 characters. The cut keeps 127 whole pairs, 254 characters,
        // and the "b" of the next pair.
        QTest::newRow("cut at 255") << QByteArray(255, 'a') << QByteArray("a") << QByteArray("bc")
                                    << QByteArray(127, 'b').replace("b", "bc") + QByteArray("b");
    }

    void replaceAll()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, replacement);
        QFETCH(QByteArray, result);
        const Text got =
            ReplaceAll(source.toStdString(), pattern.toStdString(), replacement.toStdString());
        QCOMPARE(QByteArray::fromStdString(got), result);
    }

    void digitsToInt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("blank") << QByteArray(" ") << 0;
        QTest::newRow("no digits") << QByteArray("Label") << 0;
        QTest::newRow("mixed") << QByteArray("1a2b3") << 123;
        // Only digits count, so a sign is lost and the result is not negative.
        QTest::newRow("minus dropped") << QByteArray("-10") << 10;
        QTest::newRow("leading zeros") << QByteArray("007") << 7;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        // The literal is split because a hex escape takes in every hex digit after it, and the 4
        // would become part of it.
        QTest::newRow("control characters") << QByteArray("\x01"
                                                          "4\t2\n")
                                            << 42;
    }

    void digitsToInt()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, value);
        QCOMPARE(DigitsToInt(text.toStdString()), value);
    }

    void digitsToIntOverflowNamesTheDigits()
    {
        try {
            // One more than the largest int. The message quotes the digits alone, without the "x".
            DigitsToInt("x2147483648");
            QFAIL("a value past 32 bits was accepted");
        } catch (const platform::ConvertError& error) {
            QCOMPARE(error.Message(), Text("'2147483648' is not a valid integer value"));
        }
    }

    void fieldToInt_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("value");
        const QByteArray line("8 173 48 16 10 Label3");
        // Fields count from 1, and a smaller n gives the first field.
        QTest::newRow("n = -1") << line << -1 << 8;
        QTest::newRow("n = 0") << line << 0 << 8;
        QTest::newRow("n = 1") << line << 1 << 8;
        QTest::newRow("n = 2") << line << 2 << 173;
        QTest::newRow("n = 5") << line << 5 << 10;
        QTest::newRow("n = 6, the name's digits") << line << 6 << 3;
        // Past the end the last field is read again, here "Label3", whose digits give 3.
        QTest::newRow("n = 9, past the last field") << line << 9 << 3;
        // The separator at the start leaves an empty first field, which reads as 0.
        QTest::newRow("leading separator") << QByteArray(" 5 6") << 1 << 0;
        QTest::newRow("adjacent separators") << QByteArray("5  6") << 2 << 0;
        // 70000 - 65536 = 4464.
        QTest::newRow("low 16 bits") << QByteArray("70000") << 1 << 4464;
        // 40000 - 65536 = -25536, as bit 15 is set.
        QTest::newRow("low 16 bits read signed") << QByteArray("40000") << 1 << -25536;
    }

    void fieldToInt()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, n);
        QFETCH(int, value);
        QCOMPARE(int(FieldToInt(line.toStdString(), " ", n)), value);
    }
};

QTEST_APPLESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
