// Preloaded into a program by a test, it makes every folder behave as a home
// folder on NFS or SMB does. NETWORK_FS_REFUSES lists what is refused:
// "flock" makes every flock fail with EBADF, as an exclusive lock on a
// descriptor opened read-only does on NFS; "tmpfile" makes every open with
// O_TMPFILE fail with EOPNOTSUPP, as on file systems without unnamed files.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);
using FlockFunction = int (*)(int, int);

bool Refuses(const char* what)
{
    const char* list = std::getenv("NETWORK_FS_REFUSES");
    return list && std::strstr(list, what);
}

bool RefusedOpen(int flags)
{
    if ((flags & O_TMPFILE) != O_TMPFILE || !Refuses("tmpfile"))
        return false;
    errno = EOPNOTSUPP;
    return true;
}

mode_t ModeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                 : 0;
}

} // namespace

extern "C" int flock(int fd, int operation)
{
    static const auto real = reinterpret_cast<FlockFunction>(dlsym(RTLD_NEXT, "flock"));
    if (Refuses("flock")) {
        errno = EBADF;
        return -1;
    }
    return real(fd, operation);
}

#define REFUSING_OPEN(name)                                                                        \
    extern "C" int name(const char* path, int flags, ...)                                          \
    {                                                                                              \
        static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, #name));          \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = ModeArgument(flags, arguments);                                        \
        va_end(arguments);                                                                         \
        return RefusedOpen(flags) ? -1 : real(path, flags, mode);                                  \
    }

#define REFUSING_OPENAT(name)                                                                      \
    extern "C" int name(int dir, const char* path, int flags, ...)                                 \
    {                                                                                              \
        static const auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, #name));        \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = ModeArgument(flags, arguments);                                        \
        va_end(arguments);                                                                         \
        return RefusedOpen(flags) ? -1 : real(dir, path, flags, mode);                             \
    }

REFUSING_OPEN(open)
REFUSING_OPEN(open64)
REFUSING_OPENAT(openat)
REFUSING_OPENAT(openat64)
