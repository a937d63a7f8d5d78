// Preloaded into Notepad's tests: with NOTEPAD_FAULT set, it plays a file
// system or a moment a test cannot otherwise make.
// - "no-tmpfile": an unnamed file (O_TMPFILE) is refused, as on file systems
//   that cannot make one.
// - "kill-at-fsync": the process is killed when it first syncs a file, as if
//   ended in the middle of a save.
// - "folder-not-synced": syncing a folder fails with an I/O error.
// - "attributes-refused": no extended attribute can be set, as where a
//   security module or the file system refuses one.
// - "no-proc": /proc is not mounted, and linkat() with AT_EMPTY_PATH is
//   refused as it is to a user without CAP_DAC_READ_SEARCH (before Linux
//   6.10 even for a file the caller opened).
// Without the variable every call goes on unchanged.
#include "PreloadedOpen.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using FsyncFunction = int (*)(int);
using AccessFunction = int (*)(const char*, int);
using LinkAtFunction = int (*)(int, const char*, int, const char*, int);

bool faultIs(std::string_view fault)
{
    const char* chosen = std::getenv("NOTEPAD_FAULT");
    return chosen && fault == chosen;
}

bool inProc(const char* path)
{
    return std::string_view(path).starts_with("/proc/") && faultIs("no-proc");
}

} // namespace

bool OpenRefused(const char*, int flags)
{
    if ((flags & O_TMPFILE) != O_TMPFILE || !faultIs("no-tmpfile"))
        return false;
    errno = EOPNOTSUPP;
    return true;
}

extern "C" int access(const char* path, int mode)
{
    static const auto real = reinterpret_cast<AccessFunction>(dlsym(RTLD_NEXT, "access"));
    if (inProc(path)) {
        errno = ENOENT;
        return -1;
    }
    return real(path, mode);
}

extern "C" int linkat(int oldDir, const char* oldPath, int newDir, const char* newPath, int flags)
{
    static const auto real = reinterpret_cast<LinkAtFunction>(dlsym(RTLD_NEXT, "linkat"));
    if (inProc(oldPath) || ((flags & AT_EMPTY_PATH) && faultIs("no-proc"))) {
        errno = ENOENT;
        return -1;
    }
    return real(oldDir, oldPath, newDir, newPath, flags);
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    using SetFunction = int (*)(int, const char*, const void*, size_t, int);
    static const auto real = reinterpret_cast<SetFunction>(dlsym(RTLD_NEXT, "fsetxattr"));
    if (faultIs("attributes-refused")) {
        errno = EPERM;
        return -1;
    }
    return real(fd, name, value, size, flags);
}

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<FsyncFunction>(dlsym(RTLD_NEXT, "fsync"));
    if (faultIs("kill-at-fsync"))
        ::raise(SIGKILL);
    struct stat status;
    if (faultIs("folder-not-synced") && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}
