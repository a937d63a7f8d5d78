/*
 * Checks TextFile against real files in a temporary folder, comparing the text it shows and the
 * exact bytes it leaves on disk. Each test function takes its rows from the function of the same
 * name ending in _data, and makes its own folder and TextFile for each row. The write tests read
 * an existing file first, because the line ends, encoding and untouched bytes to be kept come from
 * that reading. The last test also saves under faults picked through NOTEPAD_FAULT, which work
 * where save_faults is preloaded, and looks at what is left in the folder.
 */
#include "TextFile.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Qt Test runs the private slots as tests and pairs each with its _data slot by name, so a helper
// declared among them would be run as a test too.
class TextFileTest : public QObject {
    Q_OBJECT

private slots:
    void readsTextWithNewlines_data();
    void readsTextWithNewlines();
    void writesBackInTheFilesOwnFormat_data();
    void writesBackInTheFilesOwnFormat();
    void keepsFilesFromTheWild_data();
    void keepsFilesFromTheWild();
    void saveLeavesNothingBesideTheFile_data();
    void saveLeavesNothingBesideTheFile();
};

void TextFileTest::readsTextWithNewlines_data()
{
    // QFETCH finds a column by this name and type, while the rows below fill the columns in the
    // order they are added here.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("CR LF lines") << QByteArray("First line\r\nSecond line\r\n")
                                 << QStringLiteral("First line\nSecond line\n");
    QTest::newRow("LF lines") << QByteArray("First line\nSecond line")
                              << QStringLiteral("First line\nSecond line");
    QTest::newRow("Latin-1") << QByteArray("Caf\xE9 cr\xE8me\r\n")
                             << QStringLiteral("Café crème\n");
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9 cr\xC3\xA8me\r\n")
                           << QStringLiteral("Café crème\n");
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the C,
    // a and f of the text would join \xBF.
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                              "Caf\xC3\xA9")
                                                << QStringLiteral("Café");
    // One mark is taken off and no more: six mark bytes and an "a" give U+FEFF and "a".
    QTest::newRow("a second byte order mark is a character")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a")
        << QStringLiteral("\uFEFFa");
    QTest::newRow("byte order mark before a stray byte is UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                                                "Caf\xE9")
                                                                  << QStringLiteral("Café");
    QTest::newRow("Windows-1252") << QByteArray("\x84Zitat\x93 \x96 5 \x80\r\n")
                                  << QStringLiteral("„Zitat“ – 5 €\n");
    // 0x9F does have a Windows-1252 character, Ÿ; the other five bytes become the control
    // characters of the same number, so no byte is lost or replaced.
    QTest::newRow("bytes Windows-1252 leaves undefined are Latin-1")
        << QByteArray("\x81\x8D\x8F\x90\x9D\x9F")
        << QStringLiteral("\u0081\u008D\u008F\u0090\u009DŸ");
    // The fallback is made line by line: the stray \xE9 turns the middle line alone to
    // Windows-1252, and its neighbours still read as UTF-8.
    QTest::newRow("UTF-8 lines around a stray byte")
        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e\ncaf\xE9 \x93x\x94\nK\xC3\xB6ln")
        << QStringLiteral("Grüße\ncafé “x”\nKöln");
    // \xC3\xA9 alone would be a valid é, but the \xE9 at the end spoils the line as UTF-8, so all
    // four bytes are read singly.
    QTest::newRow("UTF-8 lead byte before a Latin-1 letter is Latin-1")
        << QByteArray("\xC3\xA9t\xE9") << QStringLiteral("Ã©té");
    QTest::newRow("character cut off at the end is Latin-1")
        << QByteArray("caf\xC3") << QStringLiteral("cafÃ");
    // Reading an empty file must succeed with empty text, which is different from the empty
    // optional of a failed read.
    QTest::newRow("empty") << QByteArray() << QString();
}

void TextFileTest::readsTextWithNewlines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    TextFile file(QFile::encodeName(dir.filePath(QStringLiteral("brontavi.txt"))));
    QVERIFY(PutFile(QFile::decodeName(file.path()), bytes));

    const std::optional<QString> read = file.read();

    // Must come before the dereference below, as a failed read holds no text.
    QVERIFY2(read, qPrintable(file.errorString()));
    QCOMPARE(*read, text);
}

void TextFileTest::writesBackInTheFilesOwnFormat_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("CR LF kept") << QByteArray("one\r\n") << QStringLiteral("one\ntwo\n")
                                << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("LF kept") << QByteArray("one\n") << QStringLiteral("one\ntwo\n")
                             << QByteArray("one\ntwo\n");
    // The added third line has no ending of its own to keep and gets CR LF here, while "one" stays
    // on LF.
    QTest::newRow("each line keeps its own ending")
        << QByteArray("one\ntwo\r\n") << QStringLiteral("one\ntwo\nthree\n")
        << QByteArray("one\ntwo\r\nthree\r\n");
    // "onetwo" ended in LF, so both "one" and "two" do, although the lines around them end in CR
    // LF.
    QTest::newRow("both halves of a split line keep its ending")
        << QByteArray("a\r\nonetwo\nb\r\n") << QStringLiteral("a\none\ntwo\nb\n")
        << QByteArray("a\r\none\ntwo\nb\r\n");
    QTest::newRow("changed lines keep the endings of the lines they replace")
        << QByteArray("a\nb\r\nc\n") << QStringLiteral("A\nB\nc\n") << QByteArray("A\nB\r\nc\n");
    // "two" had no ending but now needs one, and gets CR LF as in the rest of the file. "three" is
    // last in the text without a newline, so none is added.
    QTest::newRow("a line after a last line without an ending")
        << QByteArray("one\r\ntwo") << QStringLiteral("one\ntwo\nthree")
        << QByteArray("one\r\ntwo\r\nthree");
    // The lone \r is shown as a newline like any other line end, so the text alone cannot tell
    // what to write back after "a".
    QTest::newRow("lone carriage return kept beside an edited line")
        << QByteArray("a\rb\n") << QStringLiteral("a\nb!\n") << QByteArray("a\rb!\n");
    QTest::newRow("Latin-1 kept") << QByteArray("caf\xE9\n") << QStringLiteral("été\n")
                                  << QByteArray("\xE9t\xE9\n");
    QTest::newRow("UTF-8 kept") << QByteArray("caf\xC3\xA9\n") << QStringLiteral("été")
                                << QByteArray("\xC3\xA9t\xC3\xA9");
    // The mark is not part of the text, so the save has to put it back itself.
    QTest::newRow("byte order mark kept") << QByteArray("\xEF\xBB\xBF"
                                                        "a\r\n")
                                          << QStringLiteral("b\n")
                                          << QByteArray("\xEF\xBB\xBF"
                                                        "b\r\n");
    QTest::newRow("euro sign in a Windows-1252 file")
        << QByteArray("\x93x\x94\n") << QStringLiteral("“x”\n5 €\n")
        << QByteArray("\x93x\x94\n5 \x80\n");
    // Lines left alone between two edits keep bytes their text would not give.
    QTest::newRow("stray byte line between two edits")
        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e\nstray \xE9 byte\nlast\n")
        << QStringLiteral("Grüße!\nstray é byte\nlast!\n")
        << QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e!\nstray \xE9 byte\nlast!\n");
    // With edits on both sides, setting aside just the common start and end of the two texts would
    // count the middle line as changed and write its quotes as UTF-8.
    QTest::newRow("Windows-1252 line between two edits in a UTF-8 file")
        << QByteArray("K\xC3\xB6ln\r\n\x84Zitat\x93\r\nend\r\n")
        << QStringLiteral("Köln!\n„Zitat“\nend!\n")
        << QByteArray("K\xC3\xB6ln!\r\n\x84Zitat\x93\r\nend!\r\n");
    // Pairing the added "same" with the old one further down would leave the stray byte line
    // unmatched, and its \xE9 would be written as UTF-8.
    QTest::newRow("a line added above a stray byte line, like one below it")
        << QByteArray("f\xC3\xBCr\nstray \xE9\nsame\nlast\n")
        << QStringLiteral("für!\nsame\nstray é\nsame\nlast!\n")
        << QByteArray("f\xC3\xBCr!\nsame\nstray \xE9\nsame\nlast!\n");
    // Both lines read "café", so they can be told apart by their order alone: the first keeps
    // \xE9, the second \xC3\xA9.
    QTest::newRow("stray byte lines that read alike keep their own bytes")
        << QByteArray("a\ncaf\xE9\ncaf\xC3\xA9\nb\n") << QStringLiteral("A\ncafé\ncafé\nB\n")
        << QByteArray("A\ncaf\xE9\ncaf\xC3\xA9\nB\n");
}

void TextFileTest::writesBackInTheFilesOwnFormat()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    TextFile file(QFile::encodeName(dir.filePath(QStringLiteral("brontavi.txt"))));
    QVERIFY(PutFile(QFile::decodeName(file.path()), original));
    // The text is not needed here, but the reading is: it tells the file object which format to
    // write back.
    QVERIFY(file.read());

    QVERIFY2(file.write(text), qPrintable(file.errorString()));

    QCOMPARE(FileBytes(QFile::decodeName(file.path())), written);
}

// Each kind of file as found in the wild, saved with no edit and with an edit
// on another line: the text it shows, the bytes on disk and the encoding.
void TextFileTest::keepsFilesFromTheWild_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edited");     // null: saved as shown
    QTest::addColumn<QByteArray>("written"); // null: nothing can be written
    QTest::addColumn<QString>("encoding");

    // One kind of file; the loop below makes two rows of it, so a new kind is a single entry in
    // the table.
    struct Kind {
        const char* name;
        QByteArray original;
        QString shown;
        QString edited;
        QByteArray written;
        const char* encoding;
    };
    // 14 000 lines of 80 characters: more than 1 MB, which as one line would
    // be too long.
    const QByteArray line = QByteArray(79, 'x');
    // Each line is 80 characters and a \r, 81 bytes, so the file has 1,134,000 bytes.
    const QByteArray manyLines = ("a" + line + "\r").repeated(14'000);
    // Exactly at the limit, so the row using it shows that this length is still accepted and that
    // the CR LF after it does not count towards it.
    const QByteArray longLine = QByteArray(TextFile::maximumLineLength, 'x');
    // The text in UTF-16, with its byte order mark first.
    const auto utf16 = [](const QString& text, bool little) {
        QByteArray bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        // Goes by 16-bit units, so a character beyond them comes out as its two surrogates, each
        // in the chosen byte order. For ü, U+00FC, little gives FC 00 and big gives 00 FC.
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes += little ? low : high;
            bytes += little ? high : low;
        }
        return bytes;
    };
    // In "mixed line ends" the last line "d" gains an ending, CR LF, although the line above it
    // ends in \r: it is not copied from that neighbour. A typed U+240D must stay a character and
    // not become a \r; in UTF-8 it takes three bytes, but the Latin-1 file has no byte for it, so
    // that row's null bytes expect the save to be refused.
    const Kind kinds[] = {
        {"UTF-16 LE, CR LF", utf16(QStringLiteral("Grüße\r\nzwei\r\n"), true), "Grüße\nzwei\n",
         "Grüße\nzwei!\n", utf16(QStringLiteral("Grüße\r\nzwei!\r\n"), true), "UTF-16 LE"},
        {"UTF-16 BE, LF, a character beyond 16 bits",
         utf16(QStringLiteral("a\n\U0001D11E\n"), false), "a\n\U0001D11E\n", "a!\n\U0001D11E\n",
         utf16(QStringLiteral("a!\n\U0001D11E\n"), false), "UTF-16 BE"},
        {"UTF-16 LE, a second byte order mark", utf16(QStringLiteral("\uFEFFx\ny"), true),
         QStringLiteral("\uFEFFx\ny"), QStringLiteral("\uFEFFx\ny!"),
         utf16(QStringLiteral("\uFEFFx\ny!"), true), "UTF-16 LE"},
        {"old Mac file", "one\rtwo\rthree\r", "one\ntwo\nthree\n", "one\ntwo\nthree!\n",
         "one\rtwo\rthree!\r", "UTF-8"},
        {"mixed line ends", "a\r\nb\nc\rd", "a\nb\nc\nd", "a\nb\nc\nd!\ne", "a\r\nb\nc\rd!\r\ne",
         "UTF-8"},
        {"typed carriage return symbol", "a\rb\r", "a\nb\n", "a\u240D\nb\n", "a\xE2\x90\x8D\rb\r",
         "UTF-8"},
        {"typed carriage return symbol in a Latin-1 file", "caf\xE9\rb\r", "café\nb\n",
         "café\nb\u240D\n", QByteArray(), "Latin-1"},
        {"Latin-1 file with a euro sign typed", "caf\xE9\nend\n", "café\nend\n",
         "café\nend 5 € \u201Cok\u201D\n", "caf\xE9\nend 5 \x80 \x93ok\x94\n", "Windows-1252"},
        {"old Mac file of over 1 MB", manyLines,
         QString::fromLatin1(("a" + line + "\n").repeated(14'000)),
         QString::fromLatin1("A" + line + "\n" + ("a" + line + "\n").repeated(13'999)),
         "A" + line + "\r" + ("a" + line + "\r").repeated(13'999), "UTF-8"},
        {"a line of the longest length and CR LF", longLine + "\r\nend",
         QString::fromLatin1(longLine) + "\nend", QString::fromLatin1(longLine) + "\nend!",
         longLine + "\r\nend!", "UTF-8"},
    };
    for (const Kind& kind : kinds) {
        // The name becomes Windows-1252 through the typed euro sign and quotes, so without the
        // edit the same file is still Latin-1. Comparing through QByteArray compares the
        // characters, where two plain char pointers would compare addresses.
        QTest::addRow("%s, no edit", kind.name)
            << kind.original << kind.shown << QString() << kind.original
            << QString::fromLatin1(kind.encoding == QByteArray("Windows-1252") ? "Latin-1"
                                                                               : kind.encoding);
        QTest::addRow("%s, an edit on another line", kind.name)
            << kind.original << kind.shown << kind.edited << kind.written
            << QString::fromLatin1(kind.encoding);
    }
}

void TextFileTest::keepsFilesFromTheWild()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, shown);
    QFETCH(QString, edited);
    QFETCH(QByteArray, written);
    QFETCH(QString, encoding);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wild.txt"));
    TextFile file(QFile::encodeName(path));
    QVERIFY(PutFile(path, original));

    const std::optional<QString> read = file.read();
    QVERIFY2(read, qPrintable(file.errorString()));
    QCOMPARE(*read, shown);
    QCOMPARE(file.isReadOnly(), false);

    // Null, not empty, marks the missing edit, so a row could still ask for an empty text to be
    // saved.
    const bool stored = file.write(edited.isNull() ? shown : edited);
    QCOMPARE(stored, !written.isNull());
    // A refused save must name what could not be stored, and a successful one must leave nothing
    // named.
    QCOMPARE(file.unstorable().has_value(), written.isNull());
    // A refusal must leave the old bytes untouched on disk.
    QCOMPARE(FileBytes(path), written.isNull() ? original : written);
    // Asked after the save, since saving can change it: the euro sign row goes from Latin-1 to
    // Windows-1252.
    QCOMPARE(file.encodingName(), encoding);
}

void TextFileTest::saveLeavesNothingBesideTheFile_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("fileExists");

    // Four ways to save, with and without an old file, make eight rows.
    for (const bool fileExists : {true, false}) {
        const char* file = fileExists ? "old file" : "new file";
        QTest::addRow("%s, saved", file) << QByteArray() << fileExists;
        QTest::addRow("%s, killed while saving", file) << QByteArray("kill-at-fsync") << fileExists;
        QTest::addRow("%s, saved where no unnamed file can be made", file)
            << QByteArray("no-tmpfile") << fileExists;
        QTest::addRow("%s, saved without /proc", file) << QByteArray("no-proc") << fileExists;
    }
}

void TextFileTest::saveLeavesNothingBesideTheFile()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, fileExists);
    // Without the preload the variable has no effect, and rows such as "no-proc" would pass
    // without their fault ever happening. Rows with no fault run either way.
    if (!fault.isEmpty() && !qgetenv("LD_PRELOAD").contains("save_faults"))
        QSKIP("the fault needs save_faults preloaded, as ctest does");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brontavi.txt"));
    TextFile file(QFile::encodeName(path));
    if (fileExists) {
        QVERIFY(PutFile(path, "old\n"));
        // 0640 differs from the 0644 a new file gets under the common umask 022, so a save that
        // lost the old mode would show.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(file.read());
    }
    const bool killed = fault == "kill-at-fsync";

    if (killed) {
        // SIGKILL cannot be caught and would end the whole test run, so the save happens in a
        // child. The child sets the fault for itself alone and leaves by _exit, which skips the
        // destructors: the QTemporaryDir copy there would otherwise delete the folder the parent
        // is about to check.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::setenv("NOTEPAD_FAULT", fault.constData(), 1);
            ::_exit(file.write(QStringLiteral("new\n")) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A normal exit, with 0 or 1, means the save never reached an fsync, so the row would have
        // tested nothing.
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "killed in the save");
    } else {
        qputenv("NOTEPAD_FAULT", fault);
        // Runs even when the check below returns early, so the fault does not reach the next row.
        const auto unset = qScopeGuard([] { qunsetenv("NOTEPAD_FAULT"); });
        QVERIFY2(file.write(QStringLiteral("new\n")), qPrintable(file.errorString()));
    }

    // Hidden entries count too, as a leftover temporary file may have a name starting with a dot.
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Killed at its first sync, a new file must not have a name in the folder yet, so there is
    // nothing further to compare.
    if (killed && !fileExists) {
        QCOMPARE(left, QStringList());
        return;
    }
    QCOMPARE(left, QStringList{QStringLiteral("brontavi.txt")});
    // After the kill the old content must be whole, neither cut short nor mixed with the new.
    QCOMPARE(FileBytes(path), QByteArray(killed ? "old\n" : "new\n"));
    struct stat status;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
    // A new file's mode depends on the umask, so it is not compared. The mask drops the file type:
    // 0100640 becomes 0640.
    if (fileExists)
        QCOMPARE(status.st_mode & 07777, mode_t(0640));
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "TextFileTest.moc"
