#pragma once
// A bound on how many jobs do one kind of work at a time: a job takes one of a fixed number of
// slots before that work and gives it back after, waiting while none is free.
//
// It is a mutex and a condition variable, not std::counting_semaphore: the semaphore of the
// MinGW standard library (no futex there, so it waits on a condition variable of its own) wakes
// its sleepers without holding their mutex, and a job caught between its last look at the count
// and its sleep misses the wake-up of the slot given back then; it then sleeps for ever beside
// a free slot, since later releases wake nobody while the count is above zero.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace vyk {

class WorkSlots {
  public:
    explicit WorkSlots(std::size_t count) : free_(count) {}
    WorkSlots(const WorkSlots&) = delete;
    WorkSlots& operator=(const WorkSlots&) = delete;

    void acquire() {
        std::unique_lock lock(mutex_);
        slot_freed_.wait(lock, [this] { return free_ > 0; });
        --free_;
    }

    void release() {
        {
            std::lock_guard lock(mutex_);
            ++free_;
        }
        slot_freed_.notify_one();
    }

  private:
    std::mutex mutex_;
    std::condition_variable slot_freed_;
    std::size_t free_;
};

// Holds one slot of `slots` for its lifetime.
class WorkSlot {
  public:
    explicit WorkSlot(WorkSlots& slots) : slots_(slots) { slots_.acquire(); }
    ~WorkSlot() { slots_.release(); }
    WorkSlot(const WorkSlot&) = delete;
    WorkSlot& operator=(const WorkSlot&) = delete;

  private:
    WorkSlots& slots_;
};

}  // namespace vyk
