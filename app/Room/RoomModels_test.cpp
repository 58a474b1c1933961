// Room, status, red-packet, guardian, drop and audience models read from
// server dictionaries: defaults for missing or mistyped values, the key
// tables, the avatar completion and the red-packet countdowns.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>

#include "app/NetWork/QVImageAddress.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/GiftEffect/RMGiftDropInfo.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Models/BaseRoomUserObject.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/QVRecommendAttentionObject.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Models/RoomUserStatusObject.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/Models/StreamInfoObject.h"
#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/RMRedPackUserModel.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"

namespace {

base::ObjectPtr json(std::string_view text) {
    auto parsed = base::Json::parse(text, {.allowFragments = true});
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : nullptr;
}

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "<null>"; }

TEST(RoomObjectTest, IdsKeepEveryDigitWhetherNumberOrText) {
    struct Case {
        const char* room;
        const char* expected;
    } cases[] = {
        {R"({"id": 9007199254740993})", "9007199254740993"},
        {R"({"id": "9007199254740993"})", "9007199254740993"},
        {R"({"theme": "no id"})", "0"},
        {R"({"id": null})", "0"},
    };
    for (const auto& c : cases) {
        auto room = RoomObject::initWithDic(json(std::string(R"({"room": )") + c.room + "}"));
        ASSERT_TRUE(room);
        EXPECT_EQ(text(room->roomID()), c.expected) << c.room;
    }
}

TEST(RoomObjectTest, OnlyADictionaryMakesARoom) {
    EXPECT_FALSE(RoomObject::initWithDic(nullptr));
    EXPECT_FALSE(RoomObject::initWithDic(json("[1, 2]")));
    auto empty = RoomObject::initWithDic(json("{}"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(text(empty->userID()), "0");
    EXPECT_EQ(empty->anchorObject->gender, 0) << "an absent anchor block is an empty part";
    EXPECT_EQ(text(empty->streamObject->url), "");
}

TEST(RoomObjectTest, SpeakingNeedsBothTheUserAndTheRoomUnsilenced) {
    struct Case {
        int roomBan;
        int userBan;
        bool canSpeak;
    } cases[] = {{1, 0, false}, {0, 1, false}, {0, 0, true}, {2, 0, false}};
    for (const auto& c : cases) {
        auto room = RoomObject::initWithDic(json("{\"roomUser\": {\"roomBanSpeak\": " + std::to_string(c.roomBan) +
                                                 "}, \"user\": {\"banSpeak\": " + std::to_string(c.userBan) + "}}"));
        EXPECT_EQ(room->isCanSpeak(), c.canSpeak) << c.roomBan << "/" << c.userBan;
    }
}

TEST(RoomObjectTest, AnchorGenderDefaultsToTwoInsideABlock) {
    EXPECT_EQ(RoomObject::initWithDic(json(R"({"anchor": {}})"))->anchorObject->gender, 2);
    EXPECT_EQ(RoomObject::initWithDic(json(R"({"anchor": {"gender": null}})"))->anchorObject->gender, 2);
    EXPECT_EQ(RoomObject::initWithDic(json(R"({"anchor": {"gender": 0}})"))->anchorObject->gender, 0);
}

TEST(RoomObjectTest, UpdateRebuildsPartsButKeepsAbsentBlocks) {
    auto room = RoomObject::initWithDic(json(R"({"screen": {"onlineNum": 12, "id": 7}, "user": {"id": 5, "coins": 80},
        "gift": {"num": "66"}, "room": {"token": "t1", "gate": "http://g", "type": "3"}})"));
    EXPECT_EQ(room->onlineNum, 12);
    EXPECT_EQ(text(room->screenId), "7");
    EXPECT_EQ(room->customGiftNumber, 66);
    EXPECT_EQ(room->coins(), 80);
    EXPECT_EQ(room->type(), 3);
    EXPECT_EQ(text(room->token()), "t1");
    room->updateWithDic(json(R"({"room": {"id": 1}})"));
    EXPECT_EQ(room->onlineNum, 12);
    EXPECT_EQ(text(room->userID()), "0");
    EXPECT_EQ(text(room->token()), "");
}

TEST(RoomObjectTest, UpdateFromAnotherRoomKeepsTheStream) {
    auto room = RoomObject::initWithDic(json(R"({"stream": {"alias": "mine"}})"));
    auto other = RoomObject::initWithDic(json(R"({"room": {"id": 9}, "stream": {"alias": "theirs"}, "screen": {"hot": 4}})"));
    room->updateWithAnotherRoomObject(other);
    EXPECT_EQ(room->roomInfoObject, other->roomInfoObject);
    EXPECT_EQ(room->hotValue, 4);
    EXPECT_EQ(text(room->streamObject->alias), "mine");
    room->updateWithAnotherRoomObject(nullptr);
    EXPECT_EQ(text(room->roomID()), "9");
}

TEST(RoomObjectTest, ForwardersAnswerNothingWithoutTheirPart) {
    RoomObject room;
    EXPECT_FALSE(room.roomID());
    EXPECT_EQ(room.coins(), 0);
    room.setPended(true);
    EXPECT_FALSE(room.isPended());
    room.userObject = RoomUserObject::userWithID("42");
    room.setPended(true);
    EXPECT_TRUE(room.isPended());
    EXPECT_EQ(text(room.userID()), "42");
}

TEST(RoomUserObjectTest, RolesAreComparedForEquality) {
    auto user = RoomUserObject::initWithDic(json(R"({"roles": 10, "rights": 5})"));
    EXPECT_FALSE(user->isSuperAdmin() || user->isRoomAdmin() || user->isPodcast() || user->isNormalUser());
    EXPECT_FALSE(user->isKickOutGlobal);
    struct Case {
        std::uint64_t number, v1, v2;
    } cases[] = {{0, 0, 0}, {1, 4, 2}, {2, 2, 4}, {3, 0, 8}, {9, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoomUserObject::userRolesWithNumber(c.number), c.v1) << c.number;
        EXPECT_EQ(RoomUserObject::userRolesWithNumberV2(c.number), c.v2) << c.number;
        EXPECT_EQ(RoomUserObject::userRightWithNumber(c.number), c.number);
    }
}

TEST(BaseRoomUserObjectTest, UserLevelWinsByPresence) {
    EXPECT_EQ(BaseRoomUserObject::initWithDic(json(R"({"userLevel": null, "level": 5})"))->level, 0);
    EXPECT_EQ(BaseRoomUserObject::initWithDic(json(R"({"level": 5})"))->level, 5);
    auto rank = LivingRankUserObject::initWithDic(json(R"({"userLevel": 3, "level": 5, "coins": "120", "userId": 8})"));
    EXPECT_EQ(rank->level, 3);
    EXPECT_EQ(rank->coins, 120);
    EXPECT_EQ(text(rank->userId), "8");
    EXPECT_EQ(LivingRankUserObject::initWithDic(json("7"))->coins, 0);
}

TEST(ShowStatusInfoTest, TypeAndFlags) {
    struct Case {
        const char* body;
        bool liveHouse;
        std::uint64_t type;
        bool kicked;
        const char* message;
    } cases[] = {
        {R"({"type": 3})", true, 3, false, ""},
        {R"({"type": "3"})", true, 3, false, ""},
        {R"({})", false, 0, false, ""},
        {R"({"roomKickOut": 2, "roomKickOutMsg": 404})", false, 0, true, "404"},
    };
    for (const auto& c : cases) {
        auto status = ShowStatusInfo::initWithDic(json(c.body));
        EXPECT_EQ(status->isLiveHouse, c.liveHouse) << c.body;
        EXPECT_EQ(status->roomType, c.type) << c.body;
        EXPECT_EQ(status->isKickedOut, c.kicked) << c.body;
        EXPECT_EQ(text(status->kickOutMsg), c.message) << c.body;
    }
    EXPECT_TRUE(ShowStatusInfo::initWithDic(nullptr));
}

TEST(RoomUserStatusObjectTest, ReadsLenientBooleansAndRefusesNonDictionaries) {
    auto status = RoomUserStatusObject::initWithDic(json(R"({"kickout": "yes", "ban": "false", "admin": 1, "adminLv2": 0})"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isKickout);
    EXPECT_FALSE(status->isBan);
    EXPECT_TRUE(status->isAdmin);
    EXPECT_FALSE(status->isLv2Admin);
    EXPECT_FALSE(RoomUserStatusObject::initWithDic(json(R"("text")")));
}

TEST(QVRecommendAttentionObjectTest, ArchiveRoundTripAndMissingLevel) {
    auto visit = std::make_shared<QVRecommendAttentionObject>();
    visit->userId = base::String::make("10001");
    visit->userName = base::String::make("星光小鹿");
    visit->posterUrl = base::String::make("p");
    visit->headUrl = base::String::make("h");
    visit->level = 12;
    visit->roomTheme = base::String::make("theme");
    visit->roomID = base::String::make("20001");
    auto bytes = base::KeyedArchiver::archivedBytes(visit);
    ASSERT_TRUE(bytes.ok());
    auto back = base::KeyedUnarchiver::unarchivedObjectOfClass<QVRecommendAttentionObject>(
        bytes.value(), {"QVRecommendAttentionObject"});
    ASSERT_TRUE(back.ok());
    const auto& read = *back.value();
    for (auto [a, b] : {std::pair{visit->userId, read.userId}, {visit->userName, read.userName},
                        {visit->posterUrl, read.posterUrl}, {visit->headUrl, read.headUrl},
                        {visit->roomTheme, read.roomTheme}, {visit->roomID, read.roomID}}) {
        EXPECT_EQ(text(a), text(b));
    }
    EXPECT_EQ(read.level, 12);

    visit->level = 0;
    auto withoutLevel = std::make_shared<QVRecommendAttentionObject>();
    withoutLevel->userId = base::String::make("1");
    auto again = base::KeyedUnarchiver::unarchivedObjectOfClass<QVRecommendAttentionObject>(
        base::KeyedArchiver::archivedBytes(withoutLevel).value(), {"QVRecommendAttentionObject"});
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value()->level, 0);
}

class AvatarBaseAddress : public ::testing::Test {
protected:
    void SetUp() override { QVSetImageServerBaseAddress("http://img.example/"); }
    void TearDown() override { QVSetImageServerBaseAddress(std::nullopt); }
};

TEST_F(AvatarBaseAddress, GiftItemRedPacketCompletesRelativeAvatars) {
    struct Case {
        const char* aua;
        const char* expected;
    } cases[] = {
        {R"("face/1.jpg")", "http://img.example/face/1.jpg"},
        {R"("/face/1.jpg")", "http://img.example/face/1.jpg"},
        {R"("HTTPS://CDN.EXAMPLE/A.PNG")", "HTTPS://CDN.EXAMPLE/A.PNG"},
        {R"("Http://cdn.example/a.png")", "Http://cdn.example/a.png"},
        {R"("")", ""},
        {"17", "17"},  // not text: left as the key map gave it
    };
    for (const auto& c : cases) {
        auto model = modelWithJSON<RMPLURedPackModel>(std::string(R"({"id": "r1", "aua": )") + c.aua + "}");
        ASSERT_TRUE(model) << c.aua;
        EXPECT_EQ(text(model->userAvatar), c.expected) << c.aua;
        EXPECT_EQ(text(model->rid), "r1");
    }
}

TEST(RedPacketTimeTest, CountdownsFollowTheLaterClock) {
    base::ScopedVirtualClock clock;
    const double now = 1'700'000'000'000.0;
    clock->setWallTime(base::WallTime(std::chrono::milliseconds(static_cast<long long>(now))));
    struct Case {
        double sendAgo;
        double serverAhead;
        double countDownTime;
        double time2Expired;
        bool overDue;
    } cases[] = {
        {10'000, 0, 20, 110, false},
        {200'000, 0, -170, -80, true},
        {-5'000, 0, 30, 125, false},   // sent "in the future": never more than the countdown
        {10'000, 5'000, 15, 105, false}, // the server's clock is ahead
    };
    for (const auto& c : cases) {
        auto pond = modelWithJSON<RMPondDataModel>("{\"c\": 30, \"e\": 120, \"at\": " + std::to_string(now - c.sendAgo) +
                                                    ", \"ct\": " + std::to_string(c.serverAhead ? now + c.serverAhead : 0) + "}");
        ASSERT_TRUE(pond);
        pond->caculateTime();
        EXPECT_DOUBLE_EQ(pond->countDownTime, c.countDownTime) << c.sendAgo;
        EXPECT_DOUBLE_EQ(pond->time2Expired, c.time2Expired) << c.sendAgo;
        EXPECT_EQ(pond->isOverDue, c.overDue) << c.sendAgo;

        auto gift = modelWithJSON<RMPLURedPackModel>("{\"c\": 30, \"e\": 120, \"at\": " + std::to_string(now - c.sendAgo) +
                                                      ", \"ct\": " + std::to_string(c.serverAhead ? now + c.serverAhead : 0) + "}");
        gift->caculateTime();
        EXPECT_DOUBLE_EQ(gift->countDownTime, c.countDownTime);
        EXPECT_EQ(gift->isOverDue, c.overDue);
    }
}

// The countdown runs on the server's clock: a device clock that runs ahead or
// behind neither hides a packet nor opens its grab early, and the lead read
// with the reply still holds as the device clock moves on.
TEST(RedPacketTimeTest, CountdownsRunOnTheServersClockWhicheverWayTheDeviceIsOff) {
    base::ScopedVirtualClock clock;
    const double device = 1'700'000'000'000.0;
    struct Case {
        double serverLead;  // the server's clock minus the device's
        double sendAgo;     // on the server's clock
        double laterMs;     // the device clock moves on before the count
        double countDownTime;
        double time2Expired;
        bool overDue;
    } cases[] = {
        {0, 10'000, 0, 20, 110, false},
        {-70'000, 10'000, 0, 20, 110, false},   // the phone 70 s ahead
        {-70'000, 10'000, 50'000, -30, 60, false},
        {-3'000, 1'000, 0, 29, 119, false},      // a few seconds ahead: the grab is not open yet
        {-3'000, 1'000, 2'000, 27, 117, false},
        {90'000, 10'000, 0, 20, 110, false},     // the phone 90 s behind
        {-70'000, 130'000, 0, -100, -10, true},
    };
    for (const auto& c : cases) {
        clock->setWallTime(base::WallTime(std::chrono::milliseconds(static_cast<long long>(device))));
        const double server = device + c.serverLead;
        const std::string json = "{\"c\": 30, \"e\": 120, \"at\": " + std::to_string(server - c.sendAgo) +
                                 ", \"ct\": " + std::to_string(server) + "}";
        auto pond = modelWithJSON<RMPondDataModel>(json);
        auto gift = modelWithJSON<RMPLURedPackModel>(json);
        ASSERT_TRUE(pond && gift);
        clock->setWallTime(base::WallTime(std::chrono::milliseconds(static_cast<long long>(device + c.laterMs))));
        pond->caculateTime();
        gift->caculateTime();
        for (auto [countDownTime, time2Expired, overDue] :
             {std::tuple(pond->countDownTime, pond->time2Expired, pond->isOverDue),
              std::tuple(gift->countDownTime, gift->time2Expired, gift->isOverDue)}) {
            EXPECT_DOUBLE_EQ(countDownTime, c.countDownTime) << c.serverLead << " " << c.laterMs;
            EXPECT_DOUBLE_EQ(time2Expired, c.time2Expired) << c.serverLead << " " << c.laterMs;
            EXPECT_EQ(overDue, c.overDue) << c.serverLead << " " << c.laterMs;
        }
    }
}

TEST(RMGrabResponseModelTest, MapsKeysUsersAndListStates) {
    auto grab = modelWithJSON<RMGrabResponseModel>(
        R"({"_sid": "g1", "cd": 0, "r": "r9", "s": 2, "sn": "LV5", "c": 88, "an": "boss", "tp": 10, "tc": 1000,
            "l": [{"r": 1, "u": "7", "n": "a", "c": 60}, {"r": 2, "u": "8", "n": "b", "c": 28}, "junk"]})");
    ASSERT_TRUE(grab);
    EXPECT_EQ(text(grab->sid), "g1");
    EXPECT_EQ(grab->grabStatus, 2);
    EXPECT_EQ(text(grab->statusName), "LV5");
    EXPECT_EQ(grab->rCoins, 1000);
    ASSERT_TRUE(grab->grabUsers);
    ASSERT_EQ(grab->grabUsers->count(), 2u);
    auto first = base::as<RMRedPackUserModel>(grab->grabUsers->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(text(first->userNick), "a");
    EXPECT_EQ(first->coins, 60);
    struct Case {
        std::int64_t server, fixed;
    } cases[] = {{0, 11}, {1, 3}, {2, 5}, {7, 7}};
    for (const auto& c : cases) {
        grab->grabStatus = c.server;
        grab->fixTypeWithGrabedRedpackUserList();
        EXPECT_EQ(grab->grabStatus, c.fixed) << c.server;
    }
}

TEST(RMGiftDropInfoTest, DefaultsAndNullBody) {
    auto drop = RMGiftDropInfo::initWithDic(json(R"({"id": 12, "pu": "http://a/p.png", "c": "恭喜"})"));
    EXPECT_EQ(drop->giftID->longLongValue(), 12);
    EXPECT_EQ(drop->giftType->longLongValue(), -1);
    EXPECT_EQ(text(drop->flowingImageURL), "http://a/p.png");
    EXPECT_EQ(text(drop->giftName), "");
    EXPECT_EQ(text(drop->message), "恭喜");
    auto none = RMGiftDropInfo::initWithDic(nullptr);
    EXPECT_FALSE(none->giftID);
    EXPECT_FALSE(none->title);
}

TEST(QVPatronusDetailObjTest, ShortKeys) {
    auto guardian = modelWithJSON<QVPatronusDetailObj>(
        R"({"u": "77", "i": true, "l": 3, "f": "x.png", "io": 1, "ld": 20, "lh": 5, "n": "守护"})");
    ASSERT_TRUE(guardian);
    EXPECT_EQ(text(guardian->userId), "77");
    EXPECT_TRUE(guardian->isSuper);
    EXPECT_TRUE(guardian->isOnline);
    EXPECT_EQ(guardian->leftDays, 20);
    EXPECT_EQ(text(guardian->nickName), "守护");
    auto bare = modelWithJSON<QVPatronusDetailObj>(R"({"u": "1"})");
    EXPECT_FALSE(bare->faceUrl);
    EXPECT_EQ(bare->leftHours, 0);
}

TEST(OnlineUserObjectTest, EntryKeysLoginFlagAndMedals) {
    OnlineUserObject::setMedalLookup([](const std::string& id) -> std::optional<OnlineUserObject::Medal> {
        if (id == "1") return OnlineUserObject::Medal{1, "gold-1"};
        if (id == "2") return OnlineUserObject::Medal{2, "active-2"};
        if (id == "3") return OnlineUserObject::Medal{1, "gold-3"};
        if (id == "4") return OnlineUserObject::Medal{9, "other"};
        return std::nullopt;
    });
    auto user = OnlineUserObject::initWithDic(json(
        R"({"uid": 9007199254740993, "nickname": "路人", "muted": 2, "ontype": 1, "alivetm": "40",
            "medal": [1, 2, 3, 4, 99], "avtarURL": "a.png"})"));
    EXPECT_EQ(text(user->userId), "9007199254740993");
    EXPECT_TRUE(user->isBanSpeak);
    EXPECT_TRUE(user->isYing);
    EXPECT_EQ(user->aliveTime, 40);
    EXPECT_EQ(text(user->goldMedalUrl), "gold-3");
    EXPECT_EQ(text(user->activeMedalUrl), "active-2");
    EXPECT_EQ(text(user->activeStage), "普通");
    OnlineUserObject::setMedalLookup(nullptr);

    struct Case {
        const char* body;
        bool logined;
    } cases[] = {{"{}", false}, {R"({"orid": ""})", true}, {R"({"orid": "false"})", false},
                 {R"({"orid": "yes"})", true}, {R"({"orid": 0})", false}};
    for (const auto& c : cases) EXPECT_EQ(OnlineUserObject::initWithDic(json(c.body))->isLogined, c.logined) << c.body;
    EXPECT_EQ(text(OnlineUserObject::initWithDic(json("{}"))->userId), "0");
}

} // namespace
