#pragma once
#include <atomic>
#include <memory>

namespace vyk {

// Cancels a running scan: cleared by every scan start, set by the busy overlay's cancel button,
// read by the scan thread. Plain loads and stores, no read-modify-write.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

inline CancelFlag make_cancel_flag() {
    return std::make_shared<std::atomic<bool>>(false);
}

}  // namespace vyk
