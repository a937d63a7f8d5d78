/*
 * Stamps each recorded moment with two system clocks and keeps it in memory; the destructor alone
 * writes the file, so no file access falls between the moments measured.
 */
#include "TickTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::int64_t Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

TickTrace::TickTrace()
{
    if (const char* path = std::getenv("BRONTAVI_TICK_TRACE"); path && *path) {
        path_ = path;
        // Room for 1,048,576 entries up front, so that recording up to that count does not pause
        // to move the vector.
        entries_.reserve(1 << 20);
    }
}

TickTrace::~TickTrace()
{
    if (path_.empty())
        return;
    if (std::FILE* file = std::fopen(path_.c_str(), "we")) {
        for (const Entry& e : entries_)
            std::fprintf(file, "%lld %lld %.6f %lld\n", static_cast<long long>(e.bootNanoseconds),
                         static_cast<long long>(e.realNanoseconds), e.value,
                         static_cast<long long>(e.mark));
        std::fclose(file);
    }
}

// Stores the entry even when no path was given, so callers test Enabled first.
void TickTrace::Record(double value, std::int64_t mark)
{
    entries_.push_back({Nanoseconds(CLOCK_BOOTTIME), Nanoseconds(CLOCK_REALTIME), value, mark});
}
