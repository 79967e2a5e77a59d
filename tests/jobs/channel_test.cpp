/*
 * Sends numbers through a channel and takes them out without waiting, oldest first and then
 * nothing, and counts one repaint request at the recording backend.
 */
#include <gtest/gtest.h>

#include "jobs/channel.h"
#include "support/recording_backend.h"

namespace vyk {

TEST(Channel, DeliversInOrder) {
    auto [tx, rx] = make_channel<int>();
    tx.send(1);
    tx.send(2);
    EXPECT_EQ(rx.try_receive(), 1);
    EXPECT_EQ(rx.try_receive(), 2);
    EXPECT_EQ(rx.try_receive(), std::nullopt);
}

TEST(RecordingBackend, RecordsRepaints) {
    RecordingUi ui;
    ui.context.request_repaint();
    EXPECT_EQ(ui.backend->repaints, 1);
}

}  // namespace vyk
