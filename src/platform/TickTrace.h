#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// For benchmarks only: when BRONTAVI_TICK_TRACE names a file, the moment of
// every timer tick is kept in memory and written there, one line of
// nanoseconds per tick, when the program ends. Otherwise nothing is kept.
class TickTrace {
public:
    TickTrace();
    ~TickTrace();
    TickTrace(const TickTrace&) = delete;
    TickTrace& operator=(const TickTrace&) = delete;

    bool Enabled() const { return !path_.empty(); }
    void Record() { ticks_.push_back(std::chrono::steady_clock::now().time_since_epoch().count()); }

private:
    std::string path_;
    std::vector<std::int64_t> ticks_;
};

} // namespace platform
