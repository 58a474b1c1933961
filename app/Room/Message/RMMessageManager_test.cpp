#include "app/Room/Message/RMMessageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

namespace {

std::shared_ptr<RoomObject> makeRoom(const std::string& roomId) {
    auto profile = base::Json::parse(R"({"room":{"id":")" + roomId + R"(","token":"t","gate":"http://gate.test"},"user":{"id":"7"}})");
    return RoomObject::initWithDic(profile.value());
}

std::shared_ptr<base::Dictionary> userInfo(const std::string& type, const std::string& dataJson) {
    return base::Dictionary::make({{"type", base::String::make(type)}, {"data", base::Json::parse(dataJson).value()}});
}

class RMMessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::AppFolders::setDataRoot(home.path());
        // The gate never answers: the bus is tested without a chat server.
        SocketIOCenter::getInstance().setGateLookup(
            [this](const std::string&, const std::string&, auto, auto) {
                ++lookups;
                return nullptr;
            });
        room = makeRoom("1001");
        subscriber = std::make_shared<base::Object>();
        addMessageName(*subscriber, kRMMessageName, [this](const std::shared_ptr<RMMessage>& m) {
            seen.push_back("all:" + m->name->utf8());
            messages.push_back(m);
        });
    }
    void TearDown() override {
        removeAllMessages(*subscriber);
        RMMessageManager::sharedManager().setRoom(nullptr);
        SocketIOCenter::getInstance().setGateLookup(nullptr);
    }
    void listen(std::string_view name) {
        addMessageName(*subscriber, name, [this](const std::shared_ptr<RMMessage>& m) {
            seen.push_back("own:" + m->name->utf8());
            messages.push_back(m);
        });
    }
    void socketEvent(std::string_view notification, const std::string& type, const std::string& dataJson) {
        postNotificationOnMainThreadWithName(std::string(notification), nullptr, userInfo(type, dataJson));
    }

    base::testing::TempFolder home;
    int lookups = 0;
    std::shared_ptr<RoomObject> room;
    std::shared_ptr<base::Object> subscriber;
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<RMMessage>> messages;
};

TEST_F(RMMessageManagerTest, AGiftIsPostedUnderTheCatchAllNameFirstThenItsOwn) {
    RMMessageManager::sharedManager().setRoom(room);
    listen(kRMMessageSendGift);
    seen.clear();
    messages.clear();
    socketEvent(kSocketIONewMessageNotification, "sendGift2User", R"({"roomid":1001,"body":{"g":"5","q":2,"n":"amy"}})");
    EXPECT_EQ(seen, (std::vector<std::string>{"all:kRMMessageSendGift", "own:kRMMessageSendGift"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_EQ(messages[0]->room, room);
    auto payload = std::dynamic_pointer_cast<RMMessageBaseObject>(messages[0]->object);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->giftCount, 2);
    EXPECT_EQ(payload->userName->utf8(), "amy");
}

TEST_F(RMMessageManagerTest, EventsAreFilteredByRoomAndType) {
    RMMessageManager::sharedManager().setRoom(room);
    seen.clear();
    const struct {
        std::string type;
        std::string data;
        std::vector<std::string> expected;
    } cases[] = {
        {"chatMessage", R"({"roomid":2002,"body":{"m":"x"}})", {}},
        {"chatMessage", R"({"body":{"m":"x"}})", {"all:kRMMessageChat"}},
        {"chatMessage", R"({"roomid":"1001","body":{"m":"x"}})", {"all:kRMMessageChat"}},
        {"chatMessage", R"({"roomid":1001,"body":{"m":"x"}})", {"all:kRMMessageChat"}},
        {"chatMessage", R"({"roomid":"2002","body":{"m":"x"}})", {}},
        {"chatMessage", R"({"roomid":"","body":{"m":"x"}})", {}},
        // No room named (absent, null, or not text or a number): the bus's room.
        {"chatMessage", R"({"roomid":null,"body":{"m":"x"}})", {"all:kRMMessageChat"}},
        {"chatMessage", R"({"roomid":[1001],"body":{"m":"x"}})", {"all:kRMMessageChat"}},
        {"singleChat", R"({"body":{"m":"x"}})", {}},
        {"", R"({"body":{}})", {}},
        {"forceStop", R"({})", {"all:kRMMessageForceStop"}},
        {"plu_assign_redpack", R"({"body":{}})", {"all:kRMMessageCommingPLURedpack"}},
    };
    for (const auto& c : cases) {
        seen.clear();
        socketEvent(kSocketIONewMessageNotification, c.type, c.data);
        EXPECT_EQ(seen, c.expected) << c.type << " " << c.data;
    }
    // A non-dictionary argument is dropped.
    postNotificationOnMainThreadWithName(std::string(kSocketIONewMessageNotification), nullptr,
                                         base::Dictionary::make({{"type", base::String::make("chatMessage")},
                                                                 {"data", base::String::make("text")}}));
    EXPECT_EQ(seen, std::vector<std::string>{"all:kRMMessageCommingPLURedpack"});
    auto payload = std::dynamic_pointer_cast<RMMessageBaseObject>(messages.back()->object);
    ASSERT_TRUE(payload);
    EXPECT_TRUE(payload->redEnvelope);
}

TEST_F(RMMessageManagerTest, PresenceAndCommunityNotificationsBecomeRoomMessages) {
    RMMessageManager::sharedManager().setRoom(room);
    seen.clear();
    messages.clear();
    postNotificationOnMainThreadWithName(std::string(kSocketIONewUserCountNotification), base::Number::make(35));
    postNotificationOnMainThreadWithName(std::string(kSocketIOEnterRoomNotification));
    socketEvent(kSocketIONewCommunityMessageNotification, "community_notice_update", R"({"body":{"nt":"hello"}})");
    socketEvent(kSocketIONewCommunityMessageNotification, "assign_redpack", R"({"body":{}})");
    socketEvent(kSocketIONewCommunityMessageNotification, "community_notice_update", R"({"roomid":9,"body":{"nt":"x"}})");
    EXPECT_EQ(seen, (std::vector<std::string>{"all:kRMMessageUserCountChanged", "all:kRMMessageIMEnterRoom",
                                              "all:kRMMessageIMEnterRoom"}));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0]->object->isEqual(*base::Number::make(35)));
    EXPECT_FALSE(messages[1]->object);
    EXPECT_TRUE(messages[2]->object->isEqual(*base::String::make("hello")));
}

TEST_F(RMMessageManagerTest, SettingTheSameRoomAgainPostsRoomInfoTwiceAndDetachingStopsEverything) {
    auto& bus = RMMessageManager::sharedManager();
    seen.clear();
    bus.setRoom(room);
    bus.setRoom(room);  // still looking up (not connected): the lookup restarts
    EXPECT_EQ(seen, (std::vector<std::string>{"all:kRMMessageRoomInfoChanged", "all:kRMMessageRoomInfoChanged"}));
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(bus.room(), room);
    EXPECT_TRUE(bus.isSubscribed());
    bus.setRoom(nullptr);
    EXPECT_FALSE(bus.isSubscribed());
    EXPECT_FALSE(bus.room());
    EXPECT_FALSE(SocketIOCenter::getInstance().currentLiveHouse());
    seen.clear();
    socketEvent(kSocketIONewMessageNotification, "chatMessage", R"({"body":{"m":"x"}})");
    EXPECT_TRUE(seen.empty());
}

TEST_F(RMMessageManagerTest, MessagesFromFeaturesReachSubscribersLikeSocketMessages) {
    EXPECT_FALSE(RMMessage::messageWithName("kRMMessageChat", nullptr, nullptr));
    RMMessageManager::sendMessage(nullptr);
    EXPECT_TRUE(seen.empty());
    int first = 0;
    int second = 0;
    addMessageName(*subscriber, kRMMessageSendStar, [&](const std::shared_ptr<RMMessage>&) { ++first; });
    addMessageName(*subscriber, kRMMessageSendStar, [&](const std::shared_ptr<RMMessage>&) { ++second; });
    RMMessageManager::sendMessage(RMMessage::messageWithName(kRMMessageSendStar, room, nullptr));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    removeMessageName(*subscriber, kRMMessageSendStar);
    RMMessageManager::sendMessage(RMMessage::messageWithName(kRMMessageSendStar, room, nullptr));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"all:kRMMessageSendStar", "all:kRMMessageSendStar"}));
}

} // namespace
