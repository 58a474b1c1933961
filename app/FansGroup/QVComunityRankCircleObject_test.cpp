// The user card's two community level records from their short keys.

#include <gtest/gtest.h>

#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/FansGroup/QVCommunityActiveStageObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"

namespace {

base::ObjectPtr rankCircleJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    return parsed ? *parsed : nullptr;
}

TEST(QVComunityRankCircle, ActiveAndConsumerRecordsReadTheirKeys) {
    auto active = QVComunityRankCircleObject::initWithUserCardsActiveDictionary(rankCircleJson(
        R"({"ul": 5, "rk": "3", "ue": 120, "se": 100, "ee": 200, "mi": 42, "sn": "铁粉", "isF": 1})"));
    EXPECT_EQ(active->type, 1u);
    EXPECT_EQ(active->level, 5);
    EXPECT_EQ(active->rank, 3);
    EXPECT_EQ(active->stage, 1);
    EXPECT_EQ(active->nextStage, 1);
    EXPECT_EQ(active->endExperience, 200);
    EXPECT_EQ(active->medalId->utf8(), "42");
    EXPECT_EQ(active->stageName->utf8(), "铁粉");
    EXPECT_TRUE(active->isFans);

    auto consumer = QVComunityRankCircleObject::initWithUserCardsConsumerDictionary(
        rankCircleJson(R"({"ul": 9, "us": 4, "isF": 1, "sn": "x"})"));
    EXPECT_EQ(consumer->type, 0u);
    EXPECT_EQ(consumer->level, 9);
    EXPECT_EQ(consumer->stage, 0);
    EXPECT_FALSE(consumer->isFans);
    EXPECT_FALSE(consumer->stageName);
    EXPECT_EQ(consumer->medalId->utf8(), "0");

    auto empty = QVComunityRankCircleObject::initWithUserCardsActiveDictionary(nullptr);
    EXPECT_EQ(empty->type, 1u);
    EXPECT_EQ(empty->level, 0);
    EXPECT_EQ(empty->stage, 0);
    EXPECT_FALSE(empty->medalId);
}

class QVComunityRankCircleDerived : public qvcore_testing::CoreTestEnvironment {
protected:
    void signIn(bool signedIn) {
        auto profile = QVProfile::initWithUserID("10231");
        profile->isLogged = signedIn;
        QVProfile::setCurrentProfile(profile);
    }
    static std::shared_ptr<QVComunityRankCircleObject> circle(std::uint64_t type, std::int64_t level, std::int64_t rank,
                                                             std::int64_t current, std::int64_t start, std::int64_t end,
                                                             bool fans = true) {
        auto c = std::make_shared<QVComunityRankCircleObject>();
        c->type = type, c->level = level, c->rank = rank, c->isFans = fans;
        c->currentExperience = current, c->startExperience = start, c->endExperience = end;
        return c;
    }
};

// Rank, level, span and the viewer's standing -> the texts and colours a circle view draws.
TEST_F(QVComunityRankCircleDerived, TextsAndColoursFollowTheLevelAndTheViewer) {
    struct Case {
        const char* name;
        bool signedIn;
        std::shared_ptr<QVComunityRankCircleObject> c;
        const char* rankText;
        const char* bottomTitle;
        double progress;
        std::uint64_t status;
        std::uint32_t progressStroke;
        std::uint32_t track;
        std::uint32_t fill;
    } cases[] = {
        {"rank 100", true, circle(0, 3, 100, 150, 100, 200), "第100名", "消费排名100", 0.5, 2, 0xF39400, 0xF6EBD0, 0xFDF9EE},
        {"rank 101", true, circle(0, 3, 101, 100, 100, 200), "100+", "消费排名101", 0, 2, 0xF39400, 0xF6EBD0, 0xFDF9EE},
        {"rank 0", true, circle(1, 3, 0, 100, 100, 200), "100+", "活跃排名", 0, 2, 0x8BC44A, 0xE9F2D4, 0xFDF9EE},
        {"level 0 without gain", true, circle(0, 0, 0, 0, 0, 100), "100+", "消费排名", 0, 0, 0xAEAEAE, 0xF2F2F2, 0xFAFAFA},
        {"level 0 with a gain", true, circle(0, 0, 0, 10, 0, 100), "100+", "消费排名", 0.1, 1, 0xF39400, 0xF2F2F2, 0xFAFAFA},
        {"a span of 0", true, circle(1, 2, 7, 50, 40, 40), "第7名", "活跃排名7", 0, 2, 0x8BC44A, 0xE9F2D4, 0xFDF9EE},
        {"past the end", true, circle(1, 2, 7, 300, 100, 200), "第7名", "活跃排名7", 2, 2, 0x8BC44A, 0xE9F2D4, 0xFDF9EE},
        {"signed out", false, circle(0, 3, 5, 150, 100, 200), "登录开启", "登录开启消费等级", 0.5, 2, 0xF39400, 0xF6EBD0,
         0xFDF9EE},
        {"not a fan", true, circle(1, 3, 5, 150, 100, 200, false), "关注开启", "关注开启活跃等级", 0.5, 2, 0x8BC44A,
         0xE9F2D4, 0xFDF9EE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.signedIn);
        EXPECT_EQ(c.c->rankText(), c.rankText);
        EXPECT_EQ(c.c->bottomTitle(), c.bottomTitle);
        EXPECT_DOUBLE_EQ(c.c->progress(), c.progress);
        EXPECT_EQ(c.c->status(), c.status);
        EXPECT_EQ(c.c->progressStrokeColor(), gfx::Color::fromRgb(c.progressStroke));
        EXPECT_EQ(c.c->backGroundStrokeColor(), gfx::Color::fromRgb(c.track));
        EXPECT_EQ(c.c->fillColor(), gfx::Color::fromRgb(c.fill, 0.9));
    }
}

TEST_F(QVComunityRankCircleDerived, StageNamesComeFromTheRoomsStoredStages) {
    auto active = circle(1, 2, 1, 150, 100, 200);
    active->roomId = base::String::make("20001");
    active->stage = 1, active->nextStage = 2;
    EXPECT_EQ(active->title(), "普通");  // nothing stored
    std::vector<base::ObjectPtr> stages;
    for (auto [number, name] : {std::pair{1, "路人"}, std::pair{2, "铁粉"}}) {
        auto stage = std::make_shared<QVCommunityActiveStageObject>();
        stage->stage = number;
        stage->stageName = base::String::make(name);
        stages.push_back(stage);
    }
    UserGlobalSetting::setMedalStageArray(base::Array::make(stages), "20001");
    EXPECT_EQ(active->title(), "路人");
    EXPECT_EQ(active->nextStageName(), "铁粉");
    active->stage = 9;  // unknown: the first stage
    EXPECT_EQ(active->title(), "路人");
    active->stageName = base::String::make("挚爱");
    EXPECT_EQ(active->title(), "挚爱");
    EXPECT_EQ(circle(0, 1, 1, 0, 0, 1)->title(), "消费");
    EXPECT_FALSE(circle(0, 1, 1, 0, 0, 1)->url());  // medal "0" is in no configuration
}

} // namespace
