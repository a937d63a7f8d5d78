/*
 * Defines the four C library open calls under their own names, so that in a preloaded library they
 * are found before the real ones. Each call recovers its optional mode, passes path and flags to
 * OpenRefused, and then either returns -1 or forwards the arguments to the real function.
 */
#include "PreloadedOpen.h"

#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

// O_TMPFILE holds the bits of O_DIRECTORY: a folder opened for reading
// passes no mode.
mode_t ModeArgument(int flags, va_list arguments)
{
    // Reads the mode only when the flags require the caller to pass one, as fetching an absent
    // variadic argument is undefined. O_CREAT with 0644 gives 0644; plain O_RDONLY gives 0, which
    // the real call ignores.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                 : 0;
}

} // namespace

// RTLD_NEXT looks for the name in the objects after this one, so the wrapper does not find itself
// and recurse. The static pointer keeps the lookup to the first call of each function.
#define PRELOADED_OPEN(name)                                                                       \
    extern "C" int name(const char* path, int flags, ...)                                          \
    {                                                                                              \
        static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, #name));          \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = ModeArgument(flags, arguments);                                        \
        va_end(arguments);                                                                         \
        return OpenRefused(path, flags) ? -1 : real(path, flags, mode);                            \
    }

// OpenRefused gets the path as the caller wrote it, without dir, so a relative path reaches it
// unresolved.
#define PRELOADED_OPENAT(name)                                                                     \
    extern "C" int name(int dir, const char* path, int flags, ...)                                 \
    {                                                                                              \
        static const auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, #name));        \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = ModeArgument(flags, arguments);                                        \
        va_end(arguments);                                                                         \
        return OpenRefused(path, flags) ? -1 : real(dir, path, flags, mode);                       \
    }

// Programs built with large file support may call the 64 variants, so each name needs its own
// wrapper.
PRELOADED_OPEN(open)
PRELOADED_OPEN(open64)
PRELOADED_OPENAT(openat)
PRELOADED_OPENAT(openat64)
