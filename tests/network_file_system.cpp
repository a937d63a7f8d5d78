// Preloaded into a program by a test, it makes every folder behave as a home
// folder on NFS or SMB does. NETWORK_FS_REFUSES lists what is refused:
// "flock" makes every flock fail with EBADF, as an exclusive lock on a
// descriptor opened read-only does on NFS; "tmpfile" makes every open with
// O_TMPFILE fail with EOPNOTSUPP, as on file systems without unnamed files.
#include "PreloadedOpen.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

namespace {

using FlockFunction = int (*)(int, int);

bool Refuses(const char* what)
{
    const char* list = std::getenv("NETWORK_FS_REFUSES");
    return list && std::strstr(list, what);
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

bool OpenRefused(const char*, int flags)
{
    if ((flags & O_TMPFILE) != O_TMPFILE || !Refuses("tmpfile"))
        return false;
    errno = EOPNOTSUPP;
    return true;
}
