// Opening a room against the stand-in: the profile issues a room token and
// records the visit, the gate names the chat server, the two stream
// resolutions pick their entries, and argument checks fail without sending.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVError.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Models/LiveStreamObject.h"
#include "app/Room/Models/QVRecommendAttentionObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/Models/StreamInfoObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using Manager = LiveHouseRequestManager;

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "<null>"; }
using testing_support::runUntil;

class RoomRequests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        UserGlobalSetting::resetForTesting();
    }
    void TearDown() override { session_.reset(); }

    static std::shared_ptr<RoomObject> openShowRoom(const std::string& roomId) {
        std::shared_ptr<RoomObject> room;
        std::optional<base::Error> failure;
        bool done = false;
        auto request = Manager::getShowProfile(
            roomId, [&](const std::shared_ptr<RoomObject>& r) { room = r, done = true; },
            [&](const base::Error& e) { failure = e, done = true; });
        EXPECT_TRUE(request);
        EXPECT_TRUE(runUntil([&] { return done; }));
        EXPECT_FALSE(failure) << roomId;
        return room;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
};

std::unique_ptr<testing_support::StandIn> RoomRequests::standIn_;

TEST_F(RoomRequests, ProfileIssuesARoomTokenAndTheGateNamesTheChatServer) {
    auto room = openShowRoom("20001");
    ASSERT_TRUE(room);
    EXPECT_EQ(text(room->roomID()), "20001");
    EXPECT_EQ(text(room->anchorUserID()), "10001");
    EXPECT_FALSE(text(room->token()).empty());
    ASSERT_FALSE(text(room->gate()).empty());

    std::optional<std::string> host;
    bool done = false;
    Manager::getImAddressByGate(text(room->gate()), text(room->roomID()),
                                [&](const std::optional<std::string>& h) { host = h, done = true; },
                                [&](const base::Error&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->rfind("127.0.0.1:", 0), 0u) << *host;
    EXPECT_EQ(std::count(host->begin(), host->end(), ':'), 1);
}

TEST_F(RoomRequests, VisitsAreRecordedNewestFirstAtMostThree) {
    for (const char* roomId : {"20001", "20002", "20003", "20001"}) ASSERT_TRUE(openShowRoom(roomId));
    auto stored = UserGlobalSetting::recommendAttention({"QVRecommendAttentionObject"});
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->count(), 3u);
    std::vector<std::string> rooms;
    for (const auto& entry : stored->objects()) rooms.push_back(text(base::as<QVRecommendAttentionObject>(entry)->roomID));
    EXPECT_EQ(rooms, (std::vector<std::string>{"20001", "20003", "20002"}));
}

TEST_F(RoomRequests, ShowStatusOfASeededRoom) {
    std::shared_ptr<ShowStatusInfo> status;
    bool done = false;
    Manager::getShowStatus("20003", [&](const std::shared_ptr<ShowStatusInfo>& s) { status = s, done = true; },
                           [&](const base::Error&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->roomType, 8u);
    EXPECT_FALSE(status->isLiveHouse);
}

TEST_F(RoomRequests, SingleAnchorStreamPicksTheWantedFlvEntry) {
    auto room = openShowRoom("20001");
    ASSERT_TRUE(room);
    struct Case {
        std::int32_t definition;
        std::string urlSuffix;
    } cases[] = {{2, "_2.flv"}, {1, "_1.flv"}, {7, "_3.flv"}};  // no match: the last FLV audio-and-video entry
    for (const auto& c : cases) {
        room->streamObject->definition = c.definition;
        std::shared_ptr<StreamInfoObject> resolved;
        bool done = false;
        Manager::getLiveStreamV2(room->streamObject,
                                 [&](const std::shared_ptr<StreamInfoObject>& s) { resolved = s, done = true; },
                                 [&](const base::Error&) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        ASSERT_TRUE(resolved) << c.definition;
        const std::string url = text(resolved->url);
        EXPECT_EQ(url.substr(url.size() - c.urlSuffix.size()), c.urlSuffix) << c.definition;
        EXPECT_EQ(resolved->appID, room->streamObject->appID);
    }
}

TEST_F(RoomRequests, ResolverErrorCodeBecomesAnError) {
    auto room = openShowRoom("20001");
    ASSERT_TRUE(room);
    room->streamObject->alias = base::String::make("broken");
    std::optional<base::Error> failure;
    bool done = false;
    Manager::getLiveStreamV2(room->streamObject, [&](const std::shared_ptr<StreamInfoObject>&) { done = true; },
                             [&](const base::Error& e) { failure = e, done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 3);
    EXPECT_EQ(QVError::messageWithError(*failure).value_or(""), "服务器异常:3");
}

TEST_F(RoomRequests, LiveHouseStreamChoosesTheDefaultDefinition) {
    std::shared_ptr<LiveStreamObject> stream;
    bool done = false;
    Manager::getLiveStream("20001", [&](const std::shared_ptr<LiveStreamObject>& s) { stream = s, done = true; },
                           [&](const base::Error&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->roomStatus, 1);
    EXPECT_EQ(text(stream->streamID16), "s20001_2");
    // Every room's reply names resolvers: the sound alone has its own.
    EXPECT_NE(text(stream->avUrl).find("lh/resolve?rid=20001&d=2"), std::string::npos);
    EXPECT_NE(text(stream->aUrl).find("lh/resolve?rid=20001&d=2&audio=1"), std::string::npos);
}

TEST_F(RoomRequests, EmptyRoomIdFailsWithoutSending) {
    int failures = 0;
    Manager::sendTj_aRequest("", [](const base::ObjectPtr&) { FAIL(); }, [&](const base::Error&) { ++failures; });
    EXPECT_EQ(failures, 1);
    Manager::getAnchorIDWithRoomID("", [](const std::optional<std::string>&) { FAIL(); },
                                   [](const base::Error&) { FAIL(); });
}

} // namespace
