// The room message model: short body keys, the first present key of a list,
// the marked live-house user id, avatar completion and the kept body.

#include <gtest/gtest.h>

#include "app/NetWork/QVImageAddress.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/Room/Models/UserContriObject.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

base::ObjectPtr messageJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : nullptr;
}

std::string messageText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "<null>"; }

class RoomMessage : public ::testing::Test {
protected:
    void SetUp() override { QVSetImageServerBaseAddress("http://img.example/"); }
    void TearDown() override { QVSetImageServerBaseAddress(std::nullopt); }
};

TEST_F(RoomMessage, UserIdKeysInOrderAndTheMarkedLiveHouseId) {
    struct Case {
        const char* body;
        const char* userID;
    } cases[] = {
        {R"({"u": 123, "n": "abc"})", "123"},
        {R"({"i": "7", "u": "123"})", "7"},
        {R"({"fanId": "9"})", "9"},
        {R"({"i": "7", "kQVLHUserId": "+88"})", "88"},
        {R"({"i": "7", "kQVLHUserId": "*88"})", "88"},
        {R"({"i": "7", "kQVLHUserId": "88"})", "7"},
    };
    for (const auto& c : cases) {
        auto message = RMMessageBaseObject::messageWithBody(messageJson(c.body));
        ASSERT_TRUE(message) << c.body;
        EXPECT_EQ(messageText(message->userID), c.userID) << c.body;
    }
    auto redPack = RMMessageBaseObject::messageWithBody(messageJson(R"({"u": 123, "n": "abc"})"));
    EXPECT_EQ(messageText(redPack->userName), "abc");
    EXPECT_EQ(messageText(redPack->redpackUid), "123");
}

TEST_F(RoomMessage, AvatarSchemeRule) {
    struct Case {
        const char* body;
        const char* avatar;
    } cases[] = {
        {R"({"f": "HTTP://CDN.EXAMPLE/A.PNG"})", "HTTP://CDN.EXAMPLE/A.PNG"},
        {R"({"f": "https://cdn.example/a.png"})", "https://cdn.example/a.png"},
        {R"({"f": "face/1.jpg"})", "http://img.example/face/1.jpg"},
        {R"({"f": ""})", "<none>"},
        {R"({})", "<none>"},
    };
    for (const auto& c : cases) {
        auto message = RMMessageBaseObject::messageWithBody(messageJson(c.body));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->userAvatar ? message->userAvatar->absoluteString() : "<none>", c.avatar) << c.body;
    }
}

TEST_F(RoomMessage, FieldsListsNestedModelsAndTheWholeBody) {
    auto message = RMMessageBaseObject::messageWithBody(messageJson(
        R"({"m": "hi", "g": 5, "q": 3, "cn": 2, "oms": [1, "x", 2], "rd": [{"a": 1}, 3], "uk": "t1", "extra": true,
            "pondData": {"pc": 900, "id": "p1"}})"));
    ASSERT_TRUE(message);
    EXPECT_EQ(messageText(message->message), "hi");
    EXPECT_EQ(messageText(message->giftID), "5");
    EXPECT_EQ(message->giftCount, 3);
    EXPECT_EQ(message->comboNumber, 2);
    ASSERT_TRUE(message->medals);
    EXPECT_EQ(message->medals->count(), 2u);
    ASSERT_TRUE(message->rewardList);
    EXPECT_EQ(message->rewardList->count(), 1u);
    ASSERT_TRUE(message->pondData);
    EXPECT_EQ(message->pondData->pondCoins, 900);
    ASSERT_TRUE(message->dic);
    EXPECT_TRUE(message->dic->objectForKey("extra")) << "the body is kept whole";
    auto copy = base::as<RMMessageBaseObject>(message->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(*message));
    EXPECT_FALSE(RMMessageBaseObject::messageWithBody(messageJson("[1]")));
}

TEST(UserContriObjectTest, ShowingAndLinkDefaults) {
    auto row = UserContriObject::initWithDic(messageJson(R"({"userId": 5, "showing": 2, "rank": "4", "coins": 10})"));
    EXPECT_TRUE(row->isShowing);
    EXPECT_EQ(messageText(row->link), "");
    EXPECT_EQ(row->rank, 4);
    EXPECT_EQ(messageText(row->userId), "5");
}

} // namespace
