#include "System.h"

#include "Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <sstream>

namespace platform {
namespace {

std::function<unsigned()>& FreeResourcesOverride()
{
    static std::function<unsigned()> source;
    return source;
}

bool IsProgram(const QFileInfo& file)
{
    return file.isFile() && file.isExecutable();
}

// The file in folder whose name equals name, letter case ignored.
QString FindInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo exact(QDir(folder).filePath(name));
    if (IsProgram(exact))
        return exact.absoluteFilePath();
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0 && IsProgram(entry))
            return entry.absoluteFilePath();
    return {};
}

} // namespace

Text GetWindowsDirectory(std::size_t size)
{
    Text directory = FromQString(qEnvironmentVariable("WINDIR"));
    if (directory.empty())
        directory = ExecutableDirectory() + "windows";
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    if (size > 0 && directory.size() > size - 1)
        directory.resize(size - 1);
    return directory;
}

bool FileExists(const Text& path)
{
    const QFileInfo file(ToQString(path));
    return file.isFile() && !file.fileName().startsWith(QLatin1Char('.'));
}

Text FindProgram(const Text& name)
{
    const QString program = ToQString(name);
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/')))
        return IsProgram(QFileInfo(program)) ? name : Text();

    QStringList folders{QDir::currentPath(), ToQString(ExecutableDirectory()),
                        ToQString(GetWindowsDirectory(MaxTextLength + 1))};
    folders += qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders)
        if (const QString found = FindInFolder(folder, program); !found.isEmpty())
            return FromQString(found);
    return {};
}

int WinExec(const Text& commandLine, int showCommand)
{
    // A separate program picks its own window state; it is always shown.
    Q_UNUSED(showCommand);
    const std::size_t blank = commandLine.find(' ');
    const Text program = FindProgram(commandLine.substr(0, blank));
    if (program.empty())
        return 2;
    QStringList arguments;
    if (blank != Text::npos)
        arguments << ToQString(commandLine.substr(blank + 1));
    return QProcess::startDetached(ToQString(program), arguments) ? 33 : 5;
}

unsigned FreePercentFromMeminfo(const Text& meminfo)
{
    std::istringstream lines(meminfo);
    double total = 0;
    double available = 0;
    std::string key;
    double value = 0;
    std::string unit;
    while (lines >> key >> value) {
        std::getline(lines, unit);
        if (key == "MemTotal:")
            total = value;
        else if (key == "MemAvailable:")
            available = value;
    }
    if (total <= 0)
        return 0;
    const double percent = available * 100 / total;
    return percent >= 100 ? 100u : percent <= 0 ? 0u : unsigned(percent);
}

unsigned GetFreeSystemResources(int kind)
{
    Q_UNUSED(kind);
    if (const auto& source = FreeResourcesOverride())
        return source();
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    return FreePercentFromMeminfo(meminfo.readAll().toStdString());
}

void SetFreeResourcesSource(std::function<unsigned()> source)
{
    FreeResourcesOverride() = std::move(source);
}

} // namespace platform
