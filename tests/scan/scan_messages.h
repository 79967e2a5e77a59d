#pragma once
// A scan job wired to a channel of its own, and the messages it sent.

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include "jobs/app_message.h"
#include "main/scan_start.h"
#include "support/recording_backend.h"

namespace vyk {

struct ScanHarness {
    RecordingUi ui;
    MessageReceiver receiver;
    ScanJob job;

    explicit ScanHarness(std::string device_id, ScanOptions options = {}) {
        auto [sender, rx] = make_channel<AppMessage>();
        receiver = rx;
        job = ScanJob{sender, std::move(device_id), options, ui.context, make_cancel_flag(), 1};
    }

    std::vector<AppMessage> take_all() {
        std::vector<AppMessage> messages;
        while (auto message = receiver.try_receive())
            messages.push_back(std::move(*message));
        return messages;
    }

    // The next message, waiting at most `limit` for it.
    std::optional<AppMessage> next(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        return receiver.receive_for(limit);
    }

    // Messages up to and including the run's last one (ScanFinished, or ScanFailed when
    // `until_failure`).
    std::vector<AppMessage> until_end(bool until_failure = false) {
        std::vector<AppMessage> messages;
        while (auto message = next()) {
            messages.push_back(std::move(*message));
            if (std::holds_alternative<ScanFinished>(messages.back())) break;
            if (until_failure && std::holds_alternative<ScanFailed>(messages.back())) break;
        }
        return messages;
    }
};

// The repaint request follows each message, so it may come a moment after the message.
inline int repaints_after(const RecordingBackend& backend, int expected) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend.repaints.load() < expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return backend.repaints.load();
}

inline const ScanSummary* summary_of(const AppMessage& message) {
    auto* finished = std::get_if<ScanFinished>(&message);
    return finished ? &finished->summary : nullptr;
}

inline bool operator==(const ScanSummary& a, const ScanSummary& b) {
    return a.pages == b.pages && a.unreadable == b.unreadable && a.cancelled == b.cancelled;
}

// Whether the message is ScanFinished with exactly this summary.
inline testing::AssertionResult is_summary(const AppMessage& message, ScanSummary expected) {
    const ScanSummary* summary = summary_of(message);
    if (!summary) return testing::AssertionFailure() << "not a ScanFinished message";
    if (!(*summary == expected)) {
        return testing::AssertionFailure() << "summary " << summary->pages << ", "
                                           << summary->unreadable << ", " << summary->cancelled;
    }
    return testing::AssertionSuccess();
}

}  // namespace vyk
