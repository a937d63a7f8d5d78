#include "System.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The signals the caller set to ignored, noted before this program ignores any
// of its own.
const std::vector<int>& CallerIgnoredSignals()
{
    static const std::vector<int> ignored = [] {
        std::vector<int> found;
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
                current.sa_handler == SIG_IGN)
                found.push_back(signal);
        }
        return found;
    }();
    return ignored;
}

// The variables this program set for itself, with the value the caller gave
// each (none: it was not set).
std::vector<std::pair<std::string, std::optional<std::string>>>& OwnVariables()
{
    static std::vector<std::pair<std::string, std::optional<std::string>>> variables;
    return variables;
}

// The present environment, with the caller's value of each variable this
// program set for itself.
std::vector<std::string> CallerEnvironment()
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (std::ranges::none_of(OwnVariables(), [&](const auto& own) {
                return variable.starts_with(own.first + "=");
            }))
            environment.emplace_back(variable);
    }
    for (const auto& [name, value] : OwnVariables())
        if (value)
            environment.push_back(name + "=" + *value);
    return environment;
}

std::function<unsigned()>& FreeResourcesOverride()
{
    static std::function<unsigned()> source;
    return source;
}

bool IsProgram(const Path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

Path InFolder(const Path& folder, const Path& name)
{
    return folder.bytes.ends_with('/') ? folder + name : folder + "/" + name;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A name is bytes of no known character set: only the letters A to Z have a
// case that can be told from the bytes alone.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
}

// The program in folder whose name equals name, letter case ignored; of
// several, the first in byte order, so that the choice never changes.
Path FindInFolder(const Path& folder, const Path& name)
{
    if (const Path exact = InFolder(folder, name); IsProgram(exact))
        return exact;
    DIR* const directory = ::opendir(folder.c_str());
    if (!directory)
        return {};
    Path found;
    while (const dirent* entry = ::readdir(directory)) {
        const Path candidate = InFolder(folder, Path(entry->d_name));
        if (SameNameIgnoringCase(entry->d_name, name.bytes) &&
            (found.empty() || candidate < found) && IsProgram(candidate))
            found = candidate;
    }
    ::closedir(directory);
    return found;
}

// The folders a program name without a folder is looked for in. A relative
// folder on $PATH (".", an empty entry, "bin") would be found from the current
// folder, and is passed over.
std::vector<Path> ProgramFolders()
{
    std::vector<Path> folders{GetWindowsDirectory(MaxTextLength + 1)};
    std::istringstream path(qgetenv("PATH").toStdString());
    for (std::string folder; std::getline(path, folder, ':');)
        if (folder.starts_with('/'))
            folders.emplace_back(folder);
    return folders;
}

// Between fork and exec only calls that are safe in a signal handler may be
// made: the program's other threads may have held a lock at the fork.
[[noreturn]] void ReportAndExit(int report, int error)
{
    [[maybe_unused]] const auto written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// Runs in the child that becomes the started program: every signal at its
// default but those the caller had set to ignored, none blocked, no
// descriptor but 0, 1, 2 and report (which closes at the exec), then the exec
// with the caller's environment.
[[noreturn]] void ExecStarted(char* const argv[], char* const envp[],
                              const std::vector<int>& ignored, int report, rlim_t descriptorLimit)
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    for (const int signal : ignored)
        ::sigaction(signal, &ignore, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Moved to 3, so that everything above it can go in one call. Also
    // descriptors this program inherited without close-on-exec go.
    if (report != 3 && ::dup3(report, 3, O_CLOEXEC) != 3)
        ReportAndExit(report, errno);
    if (::close_range(4, ~0U, 0) != 0)
        for (rlim_t fd = 4; fd < descriptorLimit; ++fd)
            ::close(int(fd));
    ::execve(argv[0], argv, envp);
    ReportAndExit(3, errno);
}

// Starts program with one argument or none, as a program on its own: in a
// session of its own, not a child of this one (nobody waits for it), and from
// the path's own bytes. Returns 0 once it runs, else the errno of the failure.
int StartDetached(const Path& program, const Path* argument)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    if (argument)
        argv.push_back(const_cast<char*>(argument->c_str()));
    argv.push_back(nullptr);
    // Made before the fork: the children may not allocate.
    const std::vector<std::string> environment = CallerEnvironment();
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    struct rlimit limit {};
    const rlim_t descriptorLimit =
        ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur
                                                                                   : 1024;
    // The exec closes the report's write end; before that, a failure is
    // written into it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    // No handler of this program's signals may run in the children.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    // _Fork runs no fork handlers: a handler of a library that waits for a
    // lock another thread held at the fork would hang the child, and with it
    // the read of its report below. The children call nothing but system calls.
    const pid_t child = ::_Fork();
    if (child == 0) {
        ::setsid();
        const pid_t started = ::_Fork();
        if (started < 0)
            ReportAndExit(report[1], errno);
        if (started > 0)
            ::_exit(0);
        ExecStarted(argv.data(), envp.data(), CallerIgnoredSignals(), report[1], descriptorLimit);
    }
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(report[1]);
    int error = child < 0 ? forkError : 0;
    if (child > 0) {
        ssize_t got;
        while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        if (got != sizeof error)
            error = 0;
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(report[0]);
    return error;
}

} // namespace

void NoteIgnoredSignals()
{
    CallerIgnoredSignals();
}

void SetOwnEnvironmentVariable(const char* name, const char* value)
{
    auto& own = OwnVariables();
    if (std::ranges::none_of(own, [&](const auto& variable) { return variable.first == name; })) {
        const char* given = std::getenv(name);
        own.emplace_back(name, given ? std::optional<std::string>(given) : std::nullopt);
    }
    ::setenv(name, value, 1);
}

Path ExecutablePath()
{
    // The link names the file with every link on the way resolved, in the
    // file system's own bytes.
    static const Path path = [] {
        std::error_code error;
        return Path(std::filesystem::read_symlink("/proc/self/exe", error).native());
    }();
    return path;
}

Path ExecutableDirectory()
{
    return DirectoryPart(ExecutablePath());
}

Path GetWindowsDirectory(std::size_t size)
{
    Q_UNUSED(size);
    Path directory(qgetenv("WINDIR").toStdString());
    // A relative folder would be found from the current folder, as on $PATH.
    if (!directory.bytes.starts_with('/'))
        directory = ExecutableDirectory() + "windows";
    return WithoutTrailingSlashes(directory);
}

bool FileExists(const Path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           !NamePart(path).bytes.starts_with('.');
}

int CreateFileRefusal(const Path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    if ((status.st_mode & 0222) == 0)
        return EACCES;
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
    if (name.bytes.find('/') != std::string::npos)
        return IsProgram(name) ? name : Path();
    for (const Path& folder : ProgramFolders())
        if (Path found = FindInFolder(folder, name); !found.empty())
            return found;
    return {};
}

int WinExec(const Path& commandLine, int showCommand)
{
    // A separate program picks its own window state; it is always shown.
    Q_UNUSED(showCommand);
    const std::string& line = commandLine.bytes;
    const std::size_t blank = line.find(' ');
    const Path program = FindProgram(Path(line.substr(0, blank)));
    if (program.empty())
        return 2;
    const bool hasArgument = blank != std::string::npos;
    const Path argument = hasArgument ? Path(line.substr(blank + 1)) : Path();
    return StartDetached(program, hasArgument ? &argument : nullptr) == 0 ? 33 : 5;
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
