/*
 * Turns recording on from the environment at construction and writes the kept ticks out at
 * destruction.
 */
#include "TickTrace.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

TickTrace::TickTrace()
{
    if (const char* path = std::getenv("BRONTAVI_TICK_TRACE"); path && *path) {
        path_ = path;
        // Room for 1048576 ticks, so that recording seldom has to reallocate.
        ticks_.reserve(1 << 20);
    }
}

TickTrace::~TickTrace()
{
    if (path_.empty())
        return;
    if (std::FILE* file = std::fopen(path_.c_str(), "w")) {
        for (const std::int64_t tick : ticks_)
            std::fprintf(file, "%lld\n", static_cast<long long>(tick));
        std::fclose(file);
    }
}

} // namespace platform
