// The user card's two community level records from their short keys.

#include <gtest/gtest.h>

#include "app/FansGroup/QVComunityRankCircleObject.h"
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

} // namespace
