#pragma once

#include <cstdint>
#include <string>
#include <vector>

// For benchmarks only: when BRONTAVI_TICK_TRACE names a file, every recorded
// moment is kept in memory and written there when the program ends, one line
// each: nanoseconds of CLOCK_BOOTTIME and of CLOCK_REALTIME at the moment,
// then the value and the mark the caller recorded with it. Otherwise nothing
// is kept.
class TickTrace {
public:
    TickTrace();
    ~TickTrace();
    TickTrace(const TickTrace&) = delete;
    TickTrace& operator=(const TickTrace&) = delete;

    bool Enabled() const { return !path_.empty(); }
    void Record(double value, std::int64_t mark);

private:
    struct Entry {
        std::int64_t bootNanoseconds, realNanoseconds;
        double value;
        std::int64_t mark;
    };
    std::string path_;
    std::vector<Entry> entries_;
};
