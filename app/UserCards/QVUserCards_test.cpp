#include "app/UserCards/QVUserCards.h"

#include <gtest/gtest.h>

#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/UserCards/QVUCMedal.h"
#include "app/UserCards/QVUserCardsRankCircleObject.h"
#include "platform/base/Class.h"
#include "platform/base/Date.h"
#include "platform/base/Json.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

base::ObjectPtr userCardsJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    return parsed ? parsed.value() : nullptr;
}

class UserCardsTest : public qvcore_testing::CoreTestEnvironment {
protected:
    // Five kind-4 medals (41..45), one of kind 1 (10), one of kind 2 (20).
    void storeUserCardsMedals() {
        auto table = base::MutableDictionary::make();
        auto add = [&](std::string id, std::int64_t rawType) {
            auto entry = std::make_shared<QVCommunityMedalConfigObject>();
            entry->medalId = base::String::make(id);
            entry->url = base::String::make("http://127.0.0.1/img/medal/" + id + ".png");
            entry->metaType = rawType;
            entry->type = QVCommunityMedalConfigObject::kindForRawType(rawType);
            table->setObjectForKey(entry, id);
        };
        for (int id = 41; id <= 45; ++id) add(std::to_string(id), 4);
        add("10", 10);
        add("20", 7);
        UserGlobalSetting::setMedalConfig(table);
    }
};

TEST_F(UserCardsTest, HttpFormFillsTheCard) {
    auto card = QVUserCards::initWithDictionary(userCardsJson(R"({
        "uid": 10231, "faceUrl": "http://127.0.0.1/a.png", "gender": 1, "nickName": "小鱼", "city": "杭州",
        "attentioned": true, "attentionedNum": 12, "starNum": 7, "isShowing": 1, "consumerLevel": 3,
        "activeLevel": 4, "userLevel": 5, "anchorLevel": 6, "showCommunity": true, "localAnchor": false,
        "roomUri": "http://127.0.0.1/room/8801", "patronSaintEndTime": 7200000, "sysCurTime": 1700000000000,
        "userRole": 1, "rights": 15, "role": 2, "ld": 0, "lh": 2,
        "activeDetail": {"ul": 3, "us": 2, "sn": "铁粉"}, "consumerDetail": {"ul": 9, "mi": 101}})"));
    EXPECT_EQ(card->ID()->utf8(), "10231");
    EXPECT_EQ(card->userId->utf8(), "10231");
    EXPECT_EQ(card->avatarURL()->absoluteString(), "http://127.0.0.1/a.png");
    EXPECT_EQ(card->gender(), 1u);
    EXPECT_EQ(card->nickname()->utf8(), "小鱼");
    EXPECT_EQ(card->intro(), "杭州");
    EXPECT_TRUE(card->isFollowing());
    EXPECT_EQ(card->followingTotality, 12u);
    EXPECT_EQ(card->starTotality, 7u);
    EXPECT_TRUE(card->isShowing());
    EXPECT_EQ(card->consumerLevel, 3u);
    EXPECT_EQ(card->activeLevel, 4);
    EXPECT_EQ(card->nobleLevel, 5);
    EXPECT_EQ(card->anchorLevel, 6);
    EXPECT_TRUE(card->showCommunity);
    EXPECT_EQ(card->roomID->utf8(), "8801");
    EXPECT_EQ(card->roomURL->absoluteString(), "http://127.0.0.1/room/8801");
    EXPECT_TRUE(card->isGuardian);
    EXPECT_DOUBLE_EQ(card->patronSaintEndTime->timeIntervalSince1970(), 1700007200.0);
    EXPECT_EQ(card->roles, RoomUserObject::kRolePodcast);
    EXPECT_EQ(card->optRight, 15u);
    EXPECT_EQ(card->optRole, RoomUserObject::kRoleSuperAdmin);
    EXPECT_EQ(card->remainingTimeText(), "守护时长:剩余2小时");
    ASSERT_NE(card->activeDetail, nullptr);
    EXPECT_EQ(card->activeDetail->type, 1u);
    EXPECT_EQ(card->activeDetail->stage, 2);
    EXPECT_EQ(card->activeDetail->stageName->utf8(), "铁粉");
    EXPECT_EQ(card->consumerDetail->type, 0u);
    EXPECT_EQ(card->consumerDetail->medalId->utf8(), "101");
    EXPECT_TRUE(card->medals.empty());
    EXPECT_FALSE(card->isKickOutGlobal);
    // Read by name like any room user: its own fields and the inherited ones.
    auto city = base::valueForKey(*card, "city");
    ASSERT_TRUE(city && city.value());
    EXPECT_EQ(city.value()->description(), "杭州");
    auto roles = base::valueForKey(*card, "roles");
    ASSERT_TRUE(roles && base::as<base::Number>(roles.value()));
    EXPECT_EQ(base::as<base::Number>(roles.value())->longLongValue(), 4);
    EXPECT_TRUE(card->objectClass().isSubclassOfClass(RoomUserObject::classObject()));
}

TEST_F(UserCardsTest, HttpFormDefaults) {
    auto card = QVUserCards::initWithDictionary(userCardsJson(R"({"city": 3.5, "faceUrl": "  "})"));
    EXPECT_EQ(card->ID(), nullptr);
    EXPECT_EQ(card->avatarURL(), nullptr);
    EXPECT_EQ(card->patronSaintEndTime->timeIntervalSince1970(), 0);
    EXPECT_FALSE(card->isGuardian);
    EXPECT_EQ(card->birthday(), nullptr);
    EXPECT_EQ(card->age(), 0);
    EXPECT_EQ(card->roomID, nullptr);
    // Both level records exist without their dictionaries.
    ASSERT_NE(card->activeDetail, nullptr);
    ASSERT_NE(card->consumerDetail, nullptr);
    auto missingCity = QVUserCards::initWithDictionary(userCardsJson("{}"));
    EXPECT_EQ(missingCity->intro2(), "火星");
    auto guardianGone = QVUserCards::initWithDictionary(userCardsJson(R"({"patronSaintEndTime": 0, "sysCurTime": 1700000000000})"));
    EXPECT_DOUBLE_EQ(guardianGone->patronSaintEndTime->timeIntervalSince1970(), 1700000000.0);
    EXPECT_FALSE(guardianGone->isGuardian);
    auto noSlash = QVUserCards::initWithDictionary(userCardsJson(R"({"roomUri": "8802"})"));
    EXPECT_EQ(noSlash->roomID->utf8(), "8802");
}

TEST_F(UserCardsTest, BirthdayCountsWholeYearsUpToThisYearsBirthday) {
    base::ScopedVirtualClock clock;
    // 2026-06-15 12:00 UTC.
    clock->setWallTime(base::WallTime(std::chrono::seconds(1781524800)));
    struct Case {
        const char* born;  // milliseconds since 1970, UTC midnight
        int age;
    } cases[] = {
        {"644976000000", 36},  // 1990-06-10: birthday already past
        {"645408000000", 36},  // 1990-06-15: today
        {"645494400000", 35},  // 1990-06-16: tomorrow, one less
        {"660787200000", 35},  // 1990-12-10: later this year
    };
    for (const auto& c : cases) {
        auto card = QVUserCards::initWithDictionary(userCardsJson(std::string("{\"birthday\": ") + c.born + "}"));
        ASSERT_NE(card->birthday(), nullptr) << c.born;
        EXPECT_EQ(card->age(), c.age) << c.born;
    }
    // The same date again changes nothing, even an age set by hand.
    auto card = QVUserCards::initWithDictionary(userCardsJson(R"({"birthday": 644976000000})"));
    card->setAge(3);
    card->setBirthday(base::Date::make(card->birthday()->timeIntervalSince1970()));
    EXPECT_EQ(card->age(), 3);
    EXPECT_EQ(card->intro2().rfind("3岁  ", 0), 0u);
}

TEST_F(UserCardsTest, SocketFormFillsTheCard) {
    auto card = QVUserCards::initWithSocketDictionary(userCardsJson(R"({
        "n": "阿木", "ag": 25, "u": "10101", "gd": 1, "f": "http://127.0.0.1/f.png", "l": 9, "ia": 1, "al": 3,
        "uc": "北京", "r": "8801", "iad": 1, "sg": "hi", "ic": 1, "vi": 0, "im1": 1, "im2": 1, "ik": 1, "ib": 1,
        "tr": 8, "or": 4, "rs": 7, "atn": 99, "bk": 1})"));
    EXPECT_EQ(card->nickname()->utf8(), "阿木");
    EXPECT_EQ(card->age(), 25);
    EXPECT_EQ(card->ID()->utf8(), "10101");
    EXPECT_EQ(card->gender(), 1u);
    EXPECT_EQ(card->nobleLevel, 9);
    EXPECT_TRUE(card->isAnchor);
    EXPECT_EQ(card->anchorLevel, 3);
    EXPECT_EQ(card->roomID->utf8(), "8801");
    EXPECT_TRUE(card->isAttention);
    EXPECT_EQ(card->journal->utf8(), "hi");
    EXPECT_TRUE(card->isAdmin);
    EXPECT_EQ(card->adminLevel, 2);
    EXPECT_TRUE(card->isKickOut);
    EXPECT_TRUE(card->isBanSpeak);
    EXPECT_EQ(card->roles, 8u);  // no mapping in this form
    EXPECT_EQ(card->optRole, 4u);
    EXPECT_EQ(card->optRight, 7u);
    EXPECT_EQ(card->followingTotality, 99u);
    EXPECT_TRUE(card->isBlocking);
    EXPECT_EQ(card->intro2(), "25岁  北京");
    EXPECT_EQ(card->formatUID(), "UID:10101");
}

TEST_F(UserCardsTest, SocketFormEdgeCases) {
    struct Row {
        const char* body;
        const char* intro2;
        const char* journal;
    };
    for (const Row& row : {Row{R"({"uc": "未知", "sg": ""})", "北京", "欢迎来看我的直播"},
                           Row{R"({"ag": -3})", "北京", "欢迎来看我的直播"},
                           Row{R"({"ag": 18, "uc": "上海", "sg": "在的"})", "18岁  上海", "在的"}}) {
        SCOPED_TRACE(row.body);
        auto card = QVUserCards::initWithSocketDictionary(userCardsJson(row.body));
        EXPECT_GE(card->age(), 0);
        EXPECT_EQ(card->intro2(), row.intro2);
        EXPECT_EQ(card->journal->utf8(), row.journal);
    }
}

TEST_F(UserCardsTest, DerivedTextsAndManagement) {
    struct Row {
        bool guardian;
        double days;
        double hours;
        std::optional<std::string> text;
    };
    for (const Row& row : {Row{true, 0, 0.5, "守护时长:不足一小时"}, Row{true, 0, 5, "守护时长:剩余5小时"},
                           Row{true, 3, 0, "守护时长:剩余3天"}, Row{false, 3, 5, std::nullopt}}) {
        QVUserCards card;
        card.isGuardian = row.guardian;
        card.remainingNumberOfDays = row.days;
        card.remainingNumberOfHours = row.hours;
        EXPECT_EQ(card.remainingTimeText(), row.text);
    }
    QVUserCards superAdmin;
    superAdmin.roles = RoomUserObject::kRoleSuperAdmin;
    EXPECT_EQ(superAdmin.formatUID(), std::nullopt);
    EXPECT_FALSE(superAdmin.canBeManaged());
    QVUserCards owner;
    owner.isRoomOwner = true;
    EXPECT_FALSE(owner.canBeManaged());
    QVUserCards viewer;
    EXPECT_TRUE(viewer.canBeManaged());
}

TEST_F(UserCardsTest, MedalListsKeepTwoOfKindFourAndDropLiveHouseKinds) {
    storeUserCardsMedals();
    std::vector<base::ObjectPtr> ids;
    for (int id = 41; id <= 45; ++id) ids.push_back(base::Number::make(id));
    ids.insert(ids.begin() + 3, base::String::make("10"));
    auto ordinary = QVUCMedal::arrayWithMedalIDs(ids);
    ASSERT_EQ(ordinary.size(), 3u);
    EXPECT_EQ(ordinary[0]->ID()->utf8(), "41");
    EXPECT_EQ(ordinary[1]->ID()->utf8(), "42");
    EXPECT_EQ(ordinary[2]->ID()->utf8(), "10");
    auto liveHouse = QVUCMedal::arrayWithMedalIDs(ids, true);
    ASSERT_EQ(liveHouse.size(), 2u);
    EXPECT_EQ(liveHouse[1]->ID()->utf8(), "42");

    auto card = QVUserCards::initWithDictionary(userCardsJson(R"({"medal": [20, "10", 99]})"));
    ASSERT_EQ(card->medals.size(), 3u);
    EXPECT_EQ(card->medals[0]->type, 2u);
}

TEST_F(UserCardsTest, MedalSizesFollowTheKind) {
    storeUserCardsMedals();
    struct Row {
        const char* id;
        std::uint64_t type;
        double width;
        std::int64_t mode;
        bool hasUrl;
    };
    for (const Row& row : {Row{"41", 4, 60, 1, true}, Row{"20", 2, 44, 1, true}, Row{"10", 1, 18.6, 2, true},
                           Row{"77", 0, 14, 2, false}}) {
        SCOPED_TRACE(row.id);
        auto medal = QVUCMedal::initWithMedalID(base::String::make(row.id));
        EXPECT_TRUE(medal->isWebImage);
        EXPECT_EQ(medal->type, row.type);
        EXPECT_DOUBLE_EQ(medal->size.width, row.width);
        EXPECT_DOUBLE_EQ(medal->size.height, 14);
        EXPECT_EQ(medal->contentMode, row.mode);
        EXPECT_EQ(medal->url != nullptr, row.hasUrl);
    }
    // The id already held changes nothing, even when the configuration did.
    auto medal = QVUCMedal::initWithMedalID(base::String::make("77"));
    UserGlobalSetting::setMedalConfig(base::MutableDictionary::make());
    medal->size = {1, 1};
    medal->setID("77");
    EXPECT_DOUBLE_EQ(medal->size.width, 1);
    EXPECT_EQ(QVUCMedal::medalWithImage(nullptr), nullptr);
}

} // namespace
