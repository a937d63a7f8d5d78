// Preloaded into the program by an end-to-end test: the first time the program
// opens its settings file, it makes the file STALL_DIR/reading and then waits
// until STALL_DIR/go exists. The test can so act while the show sequence is in
// the middle of reading the stored placement.
#include "PreloadedOpen.h"

#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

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

} // namespace

bool OpenRefused(const char* path, int)
{
    StallAtSettingsFile(path);
    return false;
}
