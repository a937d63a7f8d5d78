// Opens files of 80-character lines of 100 KB, 1 MB, 10 MB and 50 MB and one
// line of 1 MB in Notepad's real window (the offscreen platform unless
// QT_QPA_PLATFORM says otherwise), each in a process of its own, and prints
// the time to a shown document, the process's peak memory beside the rule of
// ten times the file's size plus 100 MB, and the processor time it takes
// while it sits focused for ten seconds; then saves files of 50 MB, of the
// most lines and of the longest lines the limits accept, one character typed
// at the start, with the time of the save and the peak memory over the open
// and the save, also after a change of the window's width; last, in a file of
// 50 MB, the time of Find of a word on the last line but one and of Replace
// All of a word on 100 000 lines.
//   bench_notepad              the tables
//   bench_notepad --files DIR  writes the files into DIR and names them
//   bench_notepad --saved-files DIR
//                              the same for the files that are saved
//   bench_notepad --search-file FILE
//                              writes the file of the search into FILE
//   bench_notepad --search FILE
//                              one search: "find-milliseconds replace-milliseconds"
//   bench_notepad FILE         one measurement: "milliseconds kilobytes percent"
//   bench_notepad --save FILE [--width]
//                              one save: "milliseconds kilobytes"
#include "NotepadWindow.h"
#include "TextFile.h"
#include "UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

// Answers nothing; a bench file is never refused, asked about or saved.
class SilentPrompts : public UserPrompts {
public:
    bool askYesNo(const QString&) override { return false; }
    bool askToOverwrite(const QString&) override { return false; }
    bool askToChangeEncoding(const QString&) override { return false; }
    UnsavedChanges askAboutUnsavedChanges(const QString&) override
    {
        return UnsavedChanges::Discard;
    }
    void showError(const QString& message) override { error = message; }
    void showInformation(const QString& message) override { error = message; }
    QString chooseFileToOpen(const QString&) override { return {}; }
    QString chooseFileToSave(const QString&) override { return {}; }
    bool choosePrinter(QPrinter&) override { return false; }
    int chooseLine(int, int) override { return 0; }

    QString error;
};

struct Shape {
    const char* name;
    const char* fileName;
    qsizetype size;
    bool oneLine;
    // The length of each line without its line feed (80 unless one line).
    qsizetype lineLength = 80;
};

constexpr qsizetype kilobyte = 1024;
constexpr qsizetype megabyte = 1024 * kilobyte;

const Shape shapes[] = {
    {"80-character lines, 100 KB", "lines-100KB.txt", 100 * kilobyte, false},
    {"80-character lines, 1 MB", "lines-1MB.txt", megabyte, false},
    {"80-character lines, 10 MB", "lines-10MB.txt", 10 * megabyte, false},
    {"80-character lines, 50 MB", "lines-50MB.txt", 50 * megabyte, false},
    {"one line of 1 MB", "one-line-1MB.txt", megabyte, true},
};

// The largest files the limits accept: 80-character lines, the most lines,
// the longest lines.
constexpr qsizetype largest = TextFile::maximumSize;
constexpr qsizetype mostLines = TextFile::maximumLinesFor(largest);
const Shape savedShapes[] = {
    {"80-character lines, 50 MB", "lines-50MB.txt", largest, false},
    {"the most lines, 50 MB", "most-lines-50MB.txt", largest, false,
     (largest + mostLines - 1) / mostLines},
    {"1 MB lines, 50 MB", "long-lines-50MB.txt", largest, false, TextFile::maximumLineLength - 1},
};

// Whole lines of 80 characters and a line feed up to the size, or one line of
// words of that size.
QByteArray bytesOf(const Shape& shape)
{
    if (shape.oneLine) {
        QByteArray bytes(shape.size, 'x');
        for (qsizetype i = 5; i < bytes.size(); i += 7)
            bytes[i] = ' ';
        return bytes;
    }
    const QByteArray line = QByteArray("The quick brown fox jumps over the lazy dog, 0123456789. ")
                                .repeated(int(shape.lineLength / 57 + 1))
                                .first(shape.lineLength) +
                            '\n';
    return line.repeated(shape.size / line.size());
}

// 50 MB of 80-character lines; every sixth of the first 600 000 holds
// "thunder", the last line but one "lightning", no other line either word.
constexpr qsizetype thunderLines = 100'000;
QByteArray searchFileBytes()
{
    const QByteArray plain = bytesOf(shapes[3]);
    const qsizetype lineSize = plain.indexOf('\n') + 1;
    const qsizetype lines = plain.size() / lineSize;
    const QByteArray thunder =
        QByteArray("The quick brown thunder jumps over the lazy dog, 0123456789. ")
            .leftJustified(80, '-');
    const QByteArray lightning =
        QByteArray("The quick brown lightning jumps over the lazy dog, 0123456789. ")
            .leftJustified(80, '-');
    QByteArray bytes = plain;
    for (qsizetype line = 0; line < 6 * thunderLines; line += 6)
        bytes.replace(line * lineSize, 80, thunder);
    bytes.replace((lines - 2) * lineSize, 80, lightning);
    return bytes;
}

bool putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeSearchFile(const QString& path)
{
    return putFile(path, searchFileBytes());
}

template <typename Shapes> bool writeFiles(const QString& folder, const Shapes& written)
{
    for (const Shape& shape : written) {
        if (!putFile(QDir(folder).filePath(QString::fromLatin1(shape.fileName)), bytesOf(shape)))
            return false;
        std::printf("%s\t%s\n", shape.fileName, shape.name);
    }
    return true;
}

qint64 peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

qint64 cpuMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000 +
           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// One measurement in this process.
int measure(const QString& path)
{
    SilentPrompts prompts;
    NotepadWindow window(prompts);
    // As Notepad's main does: shown, then the file.
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.openStartupFile(QFile::encodeName(path));
    QApplication::processEvents();
    const qint64 milliseconds = timer.elapsed();
    if (!prompts.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompts.error));
        return 1;
    }
    window.activateWindow();
    // Settled first; then ten seconds of a focused window with the cursor blinking.
    QTimer::singleShot(2000, [] { QApplication::exit(); });
    QApplication::exec();
    const qint64 cpuBefore = cpuMicroseconds();
    QElapsedTimer idle;
    idle.start();
    QTimer::singleShot(10'000, [] { QApplication::exit(); });
    QApplication::exec();
    const double percent =
        100.0 * double(cpuMicroseconds() - cpuBefore) / 1000 / double(idle.elapsed());
    std::printf("%lld %lld %.2f\n", static_cast<long long>(milliseconds),
                static_cast<long long>(peakKilobytes()), percent);
    return 0;
}

// One save in this process: the file opened, one character typed at its
// start (after a change of width if asked), then saved.
int measureSave(const QString& path, bool widthChange)
{
    SilentPrompts prompts;
    NotepadWindow window(prompts);
    window.show();
    QApplication::processEvents();
    window.openStartupFile(QFile::encodeName(path));
    QApplication::processEvents();
    if (widthChange) {
        window.resize(window.width() / 2, window.height());
        QApplication::processEvents();
    }
    auto* editor = window.findChild<QPlainTextEdit*>();
    QTextCursor cursor(editor->document());
    cursor.insertText(QStringLiteral("x"));
    QApplication::processEvents();
    QAction* save = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence::Save)
            save = action;
    }
    QElapsedTimer timer;
    timer.start();
    save->trigger();
    const qint64 milliseconds = timer.elapsed();
    if (!prompts.error.isEmpty() || editor->document()->isModified()) {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(prompts.error));
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(milliseconds),
                static_cast<long long>(peakKilobytes()));
    return 0;
}

// Find of "lightning" from the start, then Replace All of "thunder" by
// "rain", through the Replace box as a user fills it in.
int measureSearch(const QString& path)
{
    SilentPrompts prompts;
    NotepadWindow window(prompts);
    window.show();
    QApplication::processEvents();
    window.openStartupFile(QFile::encodeName(path));
    QApplication::processEvents();
    auto* editor = window.findChild<QPlainTextEdit*>();
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_H))
            action->trigger();
    }
    auto* box = window.findChild<QDialog*>();
    const auto button = [box](const char* name) {
        return box->findChild<QPushButton*>(QString::fromLatin1(name));
    };
    box->findChild<QLineEdit*>(QStringLiteral("sought"))->setText(QStringLiteral("lightning"));
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    button("findNext")->click();
    QApplication::processEvents();
    const qint64 found = timer.elapsed();
    if (editor->textCursor().selectedText() != QStringLiteral("lightning")) {
        std::fprintf(stderr, "not found: %s\n", qPrintable(prompts.error));
        return 1;
    }
    box->findChild<QLineEdit*>(QStringLiteral("sought"))->setText(QStringLiteral("thunder"));
    box->findChild<QLineEdit*>(QStringLiteral("replacement"))->setText(QStringLiteral("rain"));
    QApplication::processEvents();
    timer.restart();
    button("replaceAll")->click();
    QApplication::processEvents();
    const qint64 replaced = timer.elapsed();
    if (!editor->document()->isModified()) {
        std::fprintf(stderr, "nothing replaced: %s\n", qPrintable(prompts.error));
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(found), static_cast<long long>(replaced));
    return 0;
}

// Runs this program on the arguments and reads the numbers it prints.
QList<double> measureInProcess(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    QList<double> figures;
    for (const QByteArray& word : process.readAllStandardOutput().simplified().split(' ')) {
        bool ok = false;
        const double figure = word.toDouble(&ok);
        if (ok)
            figures << figure;
    }
    if (figures.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments.join(u' ')),
                     process.readAllStandardError().constData());
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 2 && arguments[1] == QStringLiteral("--files"))
        return writeFiles(arguments[2], shapes) ? 0 : 1;
    if (arguments.size() > 2 && arguments[1] == QStringLiteral("--saved-files"))
        return writeFiles(arguments[2], savedShapes) ? 0 : 1;
    if (arguments.size() > 2 && arguments[1] == QStringLiteral("--search-file"))
        return writeSearchFile(arguments[2]) ? 0 : 1;
    if (arguments.size() > 2 && arguments[1] == QStringLiteral("--search"))
        return measureSearch(arguments[2]);
    if (arguments.size() > 2 && arguments[1] == QStringLiteral("--save"))
        return measureSave(arguments[2], arguments.contains(QStringLiteral("--width")));
    if (arguments.size() > 1)
        return measure(arguments[1]);

    QTemporaryDir dir;
    std::printf("| file | size, MB | open and show, ms | peak memory, MB | rule, MB | idle CPU "
                "focused, %% of a core |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const Shape& shape : shapes) {
        const QString path = dir.filePath(QStringLiteral("file.txt"));
        const QByteArray bytes = bytesOf(shape);
        if (!putFile(path, bytes))
            return 1;
        const QList<double> opened = measureInProcess({path});
        const double megabytes = double(bytes.size()) / megabyte;
        std::printf("| %s | %.2f | %.0f | %.1f | %.1f | %.2f |\n", shape.name, megabytes,
                    opened.value(0, -1), opened.value(1, -1) / 1024, 10 * megabytes + 100,
                    opened.value(2, -1));
    }

    std::printf("\n| file | save, ms | peak memory over open and save, MB | after a width change, "
                "MB | rule, MB |\n");
    std::printf("|---|---:|---:|---:|---:|\n");
    for (const Shape& shape : savedShapes) {
        const QString path = dir.filePath(QStringLiteral("saved.txt"));
        const QByteArray bytes = bytesOf(shape);
        if (!putFile(path, bytes))
            return 1;
        const QList<double> plain = measureInProcess({QStringLiteral("--save"), path});
        if (!putFile(path, bytes))
            return 1;
        const QList<double> widened =
            measureInProcess({QStringLiteral("--save"), path, QStringLiteral("--width")});
        const double megabytes = double(bytes.size()) / megabyte;
        std::printf("| %s | %.0f | %.1f | %.1f | %.1f |\n", shape.name, plain.value(0, -1),
                    plain.value(1, -1) / 1024, widened.value(1, -1) / 1024, 10 * megabytes + 100);
    }

    const QString searched = dir.filePath(QStringLiteral("search.txt"));
    if (!writeSearchFile(searched))
        return 1;
    const QList<double> search = measureInProcess({QStringLiteral("--search"), searched});
    std::printf("\n| 80-character lines, 50 MB | ms |\n|---|---:|\n");
    std::printf("| Find of a word on the last line but one | %.0f |\n", search.value(0, -1));
    std::printf("| Replace All of a word on %lld lines | %.0f |\n",
                static_cast<long long>(thunderLines), search.value(1, -1));
    return 0;
}
