#pragma once
// A signed-in anchor against the stand-in's upload receiver and statistics
// host: the preview's stream, a publisher with a recording delegate, and
// readers of what the stand-in recorded.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Broadcast/FlvPublisher.h"
#include "platform/base/Object.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

class QVLiveStream;

namespace broadcast_testing {

struct PublisherEvents : FlvPublisherDelegate {
    int ready = 0;
    int breaken = 0;
    std::vector<std::pair<std::int64_t, std::optional<std::string>>> finished;
    std::vector<std::uint32_t> reports;
    std::function<void()> wantsKeyFrame;

    void onPublisherServerIsReadly() override { ++ready; }
    void onPublisherServerIsFinished(std::int64_t code, const std::optional<std::string>& message) override {
        finished.emplace_back(code, message);
    }
    void onDataReport(std::uint32_t dataFlow, std::uint16_t) override { reports.push_back(dataFlow); }
    void onPublisherServerNetworkIsBreaken() override { ++breaken; }
    void onPublisherWantsKeyFrame() override {
        if (wantsKeyFrame) wantsKeyFrame();
    }
};

class FlvPublishFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The preview's stream for the signed-in anchor.
    std::shared_ptr<QVLiveStream> previewStream();
    // A started publisher with `events_` as its delegate.
    std::shared_ptr<FlvPublisher> startPublisher();
    // Switches of the receiver and the lookup ("replyStreamId=5"); "clear=1" ends them.
    void control(const std::string& query);
    void act(const std::string& action);
    // A value of the receiver's record of the room ("handshakes", "tagsWritten.video").
    base::ObjectPtr roomRecord(const std::string& keyPath);
    std::int64_t roomNumber(const std::string& keyPath);
    // The statistics host's records of one path ("/v1/log/error").
    std::vector<base::ObjectPtr> statistics(const std::string& path);

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::shared_ptr<QVLiveStream> stream_;
    std::shared_ptr<PublisherEvents> events_ = std::make_shared<PublisherEvents>();
    std::string room_;
};

}  // namespace broadcast_testing
