/*
 * Finds and starts other programs, checks files and folders, and reports free memory as a
 * percentage. WinExec cuts a command line at its first blank and passes the first word to
 * FindProgram, which tries the folders of ProgramFolders in turn with FindInFolder. Failures come
 * back as values: an empty path, an errno or a small code. The replaceable memory source is the
 * only state kept between calls.
 */
#include "System.h"

#include "Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
Path FindInFolder(const Path& folder, const Path& name)
{
    const QDir directory(PathToQString(folder));
    const QString wanted = PathToQString(name);
    // The exact spelling wins over a name that differs only in case, and spares listing the
    // folder.
    const QFileInfo exact(directory.filePath(wanted));
    if (IsProgram(exact))
        return PathFromQString(exact.absoluteFilePath());
    const QFileInfoList entries = directory.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        if (entry.fileName().compare(wanted, Qt::CaseInsensitive) == 0 && IsProgram(entry))
            return PathFromQString(entry.absoluteFilePath());
    return {};
}

// The folders a program name without a folder is looked for in. A relative
// folder on $PATH (".", an empty entry, "bin") would be found from the current
// folder, and is passed over.
std::vector<Path> ProgramFolders()
{
    // First in the list, so a program here hides one of the same name on $PATH.
    std::vector<Path> folders{GetWindowsDirectory(MaxTextLength + 1)};
    std::istringstream path(qgetenv("PATH").toStdString());
    for (Path folder; std::getline(path, folder, ':');)
        if (folder.starts_with('/'))
            folders.push_back(folder);
    return folders;
}

} // namespace

Path GetWindowsDirectory(std::size_t size)
{
    Q_UNUSED(size);
    Path directory = qgetenv("WINDIR").toStdString();
    if (directory.empty())
        directory = ExecutableDirectory() + "windows";
    // Stops at one character, so that "/" itself stays.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

bool FileExists(const Path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           !NamePart(path).starts_with('.');
}

int CreateFileRefusal(const Path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    // No write bit for anyone refuses even root, whom the access check below would let through.
    if ((status.st_mode & 0222) == 0)
        return EACCES;
    // Creating an entry takes search permission as well as write; AT_EACCESS asks for the
    // effective user, as a real creation would.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

bool MayCreateFileIn(const Path& folder)
{
    return CreateFileRefusal(folder) == 0;
}

Path FindProgram(const Path& name)
{
    if (name.empty())
        return {};
    // A name with a folder is taken as it stands, letter case included, and never searched for.
    if (name.find('/') != Path::npos)
        return IsProgram(QFileInfo(PathToQString(name))) ? name : Path();
    for (const Path& folder : ProgramFolders())
        if (Path found = FindInFolder(folder, name); !found.empty())
            return found;
    return {};
}

int WinExec(const Path& commandLine, int showCommand)
{
    // A separate program picks its own window state; it is always shown.
    Q_UNUSED(showCommand);
    // "edit my file.txt" runs "edit" with the single argument "my file.txt". Without a blank,
    // substr takes the whole line and no argument is passed.
    const std::size_t blank = commandLine.find(' ');
    const Path program = FindProgram(commandLine.substr(0, blank));
    if (program.empty())
        return 2;
    QStringList arguments;
    if (blank != Path::npos)
        arguments << PathToQString(commandLine.substr(blank + 1));
    return QProcess::startDetached(PathToQString(program), arguments) ? 33 : 5;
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
        // Drops the rest of the line, such as "kB", so that the next read starts at a key.
        std::getline(lines, unit);
        if (key == "MemTotal:")
            total = value;
        else if (key == "MemAvailable:")
            available = value;
    }
    // Also keeps the division below from a zero total when MemTotal was not found.
    if (total <= 0)
        return 0;
    const double percent = available * 100 / total;
    // The fraction is cut off: 3 available of 16 is 18.75 and gives 18.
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
