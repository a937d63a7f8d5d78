// Preloaded into the program by an end-to-end test: the first time the program
// opens its settings file, it makes the file STALL_DIR/reading and then waits
// until STALL_DIR/go exists. The test can so act while the show sequence is in
// the middle of reading the stored placement.
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

bool stalled = false;

void StallAtSettingsFile(const char* path)
{
    const char* dir = std::getenv("STALL_DIR");
    if (stalled || !dir || !path || !std::string_view(path).ends_with("/fulgomet.ini"))
        return;
    stalled = true;
    static const auto realOpen = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    const int marker = realOpen((std::string(dir) + "/reading").c_str(), O_WRONLY | O_CREAT, 0644);
    if (marker >= 0)
        ::close(marker);
    const std::string go = std::string(dir) + "/go";
    while (::access(go.c_str(), F_OK) != 0)
        ::usleep(10'000);
}

mode_t ModeArgument(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

#define FORWARD_OPEN(name)                                                                         \
    extern "C" int name(const char* path, int flags, ...)                                          \
    {                                                                                              \
        static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, #name));          \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = ModeArgument(flags, arguments);                                        \
        va_end(arguments);                                                                         \
        StallAtSettingsFile(path);                                                                 \
        return real(path, flags, mode);                                                            \
    }

#define FORWARD_OPENAT(name)                                                                       \
    extern "C" int name(int dir, const char* path, int flags, ...)                                 \
    {                                                                                              \
        static const auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, #name));        \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = ModeArgument(flags, arguments);                                        \
        va_end(arguments);                                                                         \
        StallAtSettingsFile(path);                                                                 \
        return real(dir, path, flags, mode);                                                       \
    }

FORWARD_OPEN(open)
FORWARD_OPEN(open64)
FORWARD_OPENAT(openat)
FORWARD_OPENAT(openat64)
