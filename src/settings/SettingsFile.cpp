#include "SettingsFile.h"

#include "fileio/Descriptor.h"
#include "fileio/FileWriter.h"
#include "fileio/LinkWalk.h"
#include "platform/system/System.h"
#include "platform/vcl/Errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using platform::InOutError;
using platform::Path;
using platform::Text;

// What the settings file does with paths that are not a plain file:
// - A directory at the path raises the error of EISDIR ("File access denied");
//   a FIFO, device or socket is refused with "File access denied" before it is
//   opened, so it can never block the program or be written to.
// - A symbolic link is followed, through a chain of links too, where the
//   kernel's protected_symlinks rule would follow it: another user's link in
//   a sticky folder that everyone may write is refused with "File access
//   denied", and what it names is left alone. Writing through a dangling link
//   creates its target.
// - The file is written by the shared file writer (fileio/FileWriter.h),
//   which keeps its owner, permissions, ACL and attributes; so a file without
//   any write permission bit, or one the effective user may not write, is
//   refused with "File access denied".

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;

[[noreturn]] void RaiseErrno(int errnoValue)
{
    throw InOutError::FromErrno(errnoValue);
}

[[noreturn]] void RaiseLastError()
{
    RaiseErrno(errno);
}

[[noreturn]] void RaiseAccessDenied()
{
    throw InOutError(InOutError::AccessDenied);
}

// Paths reach the system as C strings, where a NUL byte would cut them short.
void RefuseNul(const Path& path)
{
    if (path.bytes.find('\0') != std::string::npos)
        throw InOutError(InOutError::PathNotFound);
}

// The file path leads to, its links followed as the kernel's rule allows.
Path LinkTarget(const Path& path)
{
    std::string target;
    if (const int error = fileio::FollowLinks(path.bytes, target))
        RaiseErrno(error);
    return Path(target);
}

// The status of the file at path, which is no link; none when no file is
// there.
std::optional<struct stat> StatusOf(const Path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0)
        return status;
    if (errno == ENOENT || errno == ENOTDIR)
        return std::nullopt;
    RaiseLastError();
}

void RefuseNonRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        RaiseErrno(EISDIR);
    if (!S_ISREG(mode))
        RaiseAccessDenied();
}

// The old file, read line by line: a line ends at CR LF, at a bare LF and at
// a bare CR, and keeps its first 255 characters. Only the line at hand is
// kept, so a file of any size costs the same memory.
class LineReader {
public:
    // O_NONBLOCK: should a FIFO take the file's place after it was looked at,
    // opening it still returns at once and it is refused here.
    explicit LineReader(const Path& path)
        : file_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW))
    {
        if (file_.Get() < 0)
            RaiseLastError();
        struct stat status {};
        if (::fstat(file_.Get(), &status) != 0)
            RaiseLastError();
        RefuseNonRegular(status.st_mode);
    }

    // Calls onLine with each line in turn, then closes the file.
    template <typename OnLine> void ForEachLine(OnLine&& onLine)
    {
        Text line;
        line.reserve(platform::MaxTextLength);
        bool inLine = false;
        bool afterCr = false;
        char buffer[ReadChunk];
        for (;;) {
            const ssize_t count = ::read(file_.Get(), buffer, sizeof buffer);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                RaiseLastError();
            }
            if (count == 0)
                break;
            const char* next = buffer;
            const char* const end = buffer + count;
            if (std::exchange(afterCr, false) && *next == '\n')
                ++next;
            while (next != end) {
                const char* const lineEnd =
                    std::find_if(next, end, [](char c) { return c == '\r' || c == '\n'; });
                if (lineEnd != next) {
                    inLine = true;
                    const auto room = platform::MaxTextLength - line.size();
                    line.append(next, std::min(std::size_t(lineEnd - next), room));
                }
                if (lineEnd == end)
                    break;
                onLine(line);
                line.clear();
                inLine = false;
                next = lineEnd + 1;
                if (*lineEnd == '\r') {
                    if (next == end)
                        afterCr = true;
                    else if (*next == '\n')
                        ++next;
                }
            }
        }
        if (inLine)
            onLine(line);
        if (const int error = file_.Close())
            RaiseErrno(error);
    }

private:
    fileio::Descriptor file_;
};

bool Holds(const Text& line, const Text& key)
{
    return !key.empty() && line.find(key) != Text::npos;
}

} // namespace

Text ReadSetting(const Path& path, const Text& key, const Text& defaultValue)
{
    RefuseNul(path);
    Text result = defaultValue;
    const Path target = LinkTarget(path);
    const auto status = StatusOf(target);
    if (!status)
        return result;
    RefuseNonRegular(status->st_mode);
    LineReader(target).ForEachLine([&](const Text& line) {
        if (Holds(line, key))
            result.assign(line, key.size());
    });
    return result;
}

// The old file is opened before anything is written, so that a file that
// cannot be read is refused with nothing made; it is read again should the
// writer ask for the content twice.
void WriteSetting(const Path& path, const Text& key, const Text& value)
{
    RefuseNul(path);
    const Path target = LinkTarget(path);
    const auto status = StatusOf(target);
    std::optional<LineReader> firstRead;
    if (status) {
        RefuseNonRegular(status->st_mode);
        if (const int refusal = fileio::WriteRefusal(target.bytes, *status))
            RaiseErrno(refusal);
        firstRead.emplace(target);
    } else if (platform::NamePart(target).empty()) {
        throw InOutError(InOutError::PathNotFound);
    }

    const Text entry = platform::Cut255(key + value);
    bool firstReadTaken = false;
    const fileio::Content content([&](const fileio::Put& put) {
        std::optional<LineReader> readAgain;
        LineReader* old = nullptr;
        if (firstRead && !std::exchange(firstReadTaken, true))
            old = &*firstRead;
        else if (status)
            old = &readAgain.emplace(target);
        bool replaced = false;
        const auto putLine = [&put](std::string_view line) { return put(line) && put("\r\n"); };
        if (old) {
            old->ForEachLine([&](const Text& line) {
                const bool holds = Holds(line, key);
                putLine(holds ? entry : line);
                replaced = replaced || holds;
            });
        }
        if (!replaced)
            putLine(entry);
    });
    const fileio::WriteResult written =
        fileio::WriteFile(target.bytes, status ? &*status : nullptr, content);
    if (written.foundMode != 0)
        RefuseNonRegular(written.foundMode);
    if (written.error != 0)
        RaiseErrno(written.error);
    if (written.folderError != 0)
        RaiseErrno(written.folderError);
}
