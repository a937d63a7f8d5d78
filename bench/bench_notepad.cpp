// Opens files at Notepad's limits in its real window (the offscreen platform
// unless QT_QPA_PLATFORM says otherwise), each in a process of its own, and
// prints the time to a shown document and the process's peak memory beside
// the target of ten times the file's size plus 100 MB.
#include "NotepadWindow.h"
#include "TextFile.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Answers nothing; a bench file is never refused, asked about or saved.
class SilentPrompts : public UserPrompts {
public:
    bool askYesNo(const QString&) override { return false; }
    bool askToChangeEncoding(const QString&) override { return false; }
    UnsavedChanges askAboutUnsavedChanges(const QString&) override
    {
        return UnsavedChanges::Discard;
    }
    void showError(const QString& message) override { error = message; }
    QString chooseFileToOpen(const QString&) override { return {}; }
    QString chooseFileToSave(const QString&) override { return {}; }

    QString error;
};

struct Shape {
    const char* name;
    QByteArray (*bytes)();
};

QByteArray textLines()
{
    QByteArray bytes;
    const QByteArray line("The quick brown fox jumps over the lazy dog, 0123456789.\r\n");
    while (bytes.size() + line.size() <= TextFile::maximumSize)
        bytes += line;
    return bytes;
}

QByteArray emptyLines()
{
    return QByteArray(99999, QLatin1Char(0x0A).toLatin1());
}

QByteArray oneWord()
{
    return QByteArray(TextFile::maximumSize, 'x');
}

QByteArray oneLineOfWords()
{
    QByteArray bytes(TextFile::maximumSize, 'x');
    for (qsizetype i = 5; i < bytes.size(); i += 7)
        bytes[i] = ' ';
    return bytes;
}

const Shape shapes[] = {
    {"text lines, 1 MB", textLines},
    {"empty lines, 100 000", emptyLines},
    {"one line of 1 MB, no blank", oneWord},
    {"one line of 1 MB, words", oneLineOfWords},
};

qint64 peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

// One measurement in this process: "milliseconds peak-kilobytes".
int measure(const QString& path)
{
    SilentPrompts prompts;
    NotepadWindow window(prompts);
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.openStartupFile(path);
    QApplication::processEvents();
    const qint64 milliseconds = timer.elapsed();
    if (!prompts.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompts.error));
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(milliseconds),
                static_cast<long long>(peakKilobytes()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc > 1)
        return measure(QFile::decodeName(argv[1]));

    QTemporaryDir dir;
    std::printf("| file | size, MB | open and show, ms | peak memory, MB | target, MB |\n");
    std::printf("|---|---:|---:|---:|---:|\n");
    for (const Shape& shape : shapes) {
        const QByteArray bytes = shape.bytes();
        const QString path = dir.filePath(QStringLiteral("file.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
        file.close();
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {path});
        process.waitForFinished(-1);
        long long milliseconds = -1;
        long long peak = -1;
        if (std::sscanf(process.readAllStandardOutput().constData(), "%lld %lld", &milliseconds,
                        &peak) != 2)
            std::fprintf(stderr, "%s: %s\n", shape.name,
                         process.readAllStandardError().constData());
        const double megabytes = double(bytes.size()) / (1024 * 1024);
        std::printf("| %s | %.2f | %lld | %.1f | %.1f |\n", shape.name, megabytes, milliseconds,
                    double(peak) / 1024, 10 * megabytes + 100);
    }
    return 0;
}
