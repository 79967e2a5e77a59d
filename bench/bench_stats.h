#pragma once
// Timing and the spread of repeated measurements, shared by the benchmark drivers.

#include <algorithm>
#include <chrono>
#include <vector>

namespace vyk {

using BenchClock = std::chrono::steady_clock;

inline double seconds_since(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

struct Spread {
    double min, median, max;
};

// The smallest, the middle (the upper one of an even count) and the largest value.
inline Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace vyk
