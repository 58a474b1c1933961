#include "app/Broadcast/FlvFrameDropping.h"

#include <string>

#include <gtest/gtest.h>

#include "app/Broadcast/QVLiveFrame.h"
#include "platform/base/Data.h"

namespace {

// "K" key frame, "P" other video frame, "A" audio; a number follows to tell
// frames apart ("K1", "P3").
std::deque<std::shared_ptr<QVLiveFrame>> dropQueue(std::initializer_list<std::string> names, std::size_t padTo) {
    std::deque<std::shared_ptr<QVLiveFrame>> queue;
    std::uint64_t at = 0;
    auto add = [&](const std::string& name) {
        auto frame = std::make_shared<QVLiveFrame>();
        frame->frameType = name[0] == 'K' ? QVLiveFrame::kVideoKeyFrame
                           : name[0] == 'P' ? QVLiveFrame::kVideoFrame
                                            : QVLiveFrame::kAudioFrame;
        frame->timestamp = at++;
        frame->data = base::Data::make(std::string_view(name));
        queue.push_back(frame);
    };
    for (const auto& name : names) add(name);
    while (queue.size() < padTo) add("A" + std::to_string(queue.size()));
    return queue;
}

std::string dropHead(const std::deque<std::shared_ptr<QVLiveFrame>>& queue, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < queue.size(); ++i) text += (i ? " " : "") + std::string(queue[i]->data->view());
    return text;
}

} // namespace

TEST(FlvFrameDropping, PassesRemoveGroupsOldestFirst) {
    auto queue = dropQueue({"K1", "P1", "P2", "A1", "P3", "K2", "P4", "P5", "K3"}, 1000);
    FlvDropExpiredFrames(queue, 1000);
    EXPECT_EQ(dropHead(queue, 4), "K1 A1 K2 P4");
    EXPECT_EQ(queue.size(), 997u);
    FlvDropExpiredFrames(queue, 1000);  // fewer than 1000 wait: nothing
    EXPECT_EQ(queue.size(), 997u);

    queue = dropQueue({"K1", "A1", "K2", "P4", "P5", "K3"}, 1000);
    FlvDropExpiredFrames(queue, 1000);
    EXPECT_EQ(dropHead(queue, 3), "A1 K2 P4");

    queue = dropQueue({"A1", "A2", "K1", "A3", "K2"}, 1000);
    FlvDropExpiredFrames(queue, 1000);
    EXPECT_EQ(dropHead(queue, 2), "A3 K2");
    EXPECT_EQ(queue.size(), 997u);
}

TEST(FlvFrameDropping, AudioOnlyStillMakesRoom) {
    auto queue = dropQueue({"A-first"}, 1200);
    FlvDropExpiredFrames(queue, 1000);
    EXPECT_EQ(queue.size(), 999u);
    EXPECT_EQ(queue.back()->data->view(), "A1199");

    // A key frame only at the front is no later key frame either.
    queue = dropQueue({"K1", "P1"}, 1000);
    FlvDropExpiredFrames(queue, 1000);
    EXPECT_EQ(queue.size(), 999u);
    EXPECT_EQ(dropHead(queue, 1), "P1");
}
