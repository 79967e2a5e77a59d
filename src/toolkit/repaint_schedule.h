#pragma once
// When the next frame is due. Any thread may ask for one; the window loop takes what is due and
// sleeps until the earliest time still asked for.

#include <chrono>
#include <mutex>
#include <optional>

namespace vyk {

class RepaintSchedule {
  public:
    using Clock = std::chrono::steady_clock;

    void request_at(Clock::time_point when) {
        std::lock_guard lock(mutex_);
        if (!next_ || when < *next_) next_ = when;
    }

    // True when a frame is due at `now`; the request is then used up. A request for later stays.
    bool take_due(Clock::time_point now) {
        std::lock_guard lock(mutex_);
        if (!next_ || *next_ > now) return false;
        next_.reset();
        return true;
    }

    std::optional<Clock::time_point> next() const {
        std::lock_guard lock(mutex_);
        return next_;
    }

  private:
    mutable std::mutex mutex_;
    std::optional<Clock::time_point> next_;
};

}  // namespace vyk
