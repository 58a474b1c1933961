// The audience page's registries and row models.
#include <gtest/gtest.h>

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowModel.h"
#include "app/Room/Audience/QVAudienceGroup.h"
#include "app/Room/Audience/QVAudienceTypeManage.h"
#include "app/Room/Audience/QVBaseAudienceCell.h"
#include "app/Room/Audience/QVContributeRankModels.h"
#include "platform/base/Array.h"
#include "platform/base/Class.h"
#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/base/testing/JsonFixture.h"

namespace {

using base::testing::jsonFixture;

TEST(AudienceRegistry, ModelsByKindKeepTheLastRegistrationOfKindOne) {
    const auto models = QVAudienceTypeManage::modelTypeDic();
    struct Case {
        const char* key;
        const base::Class* cls;
    };
    for (const Case& c : {Case{"0", &QVAudienceAnchorRankShowModel::classObject()},
                          Case{"1", &QVNormalCurrentContributeRankModel::classObject()},
                          Case{"3", &QVAudienceUcShowModel::classObject()}}) {
        auto found = models.find(c.key);
        ASSERT_NE(found, models.end()) << c.key;
        EXPECT_EQ(found->second, c.cls) << c.key;
    }
    EXPECT_EQ(models.size(), 3u);
    EXPECT_TRUE(QVAudienceTypeManage::selTypeDic().empty());
}

TEST(AudienceRegistry, AnUnknownKindGivesNoCell) {
    EXPECT_EQ(QVBaseAudienceCell::clsForType(6), nullptr);
    auto delegate = std::make_shared<QVBaseAudienceCellDelegate>();
    EXPECT_EQ(QVBaseAudienceCell::cellWithGroup(QVAudienceGroup::initWithType(6), delegate), nullptr);
    EXPECT_EQ(QVBaseAudienceCell::cellWithGroup(nullptr, delegate), nullptr);
}

TEST(AudienceModels, LiveHouseBoardItemsDefaultMissingKeys) {
    auto model = QVLiveHouseAllContributeRankModel::withData(jsonFixture(
        R"({"title":"本场贡献","desc":"","rank":[{"userId":7,"nickName":"观众甲","sendCoins":3000},{"userId":"8"}]})"));
    ASSERT_TRUE(model && model->rank);
    ASSERT_EQ(model->rank->count(), 2u);
    auto first = base::as<QVLiveHouseAllContributeRankItem>(model->rank->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->userId, 7);
    EXPECT_EQ(first->level, 0);
    EXPECT_EQ(first->sendCoins, 3000);
    EXPECT_EQ(model->title->utf8(), "本场贡献");
    EXPECT_FALSE(QVLiveHouseAllContributeRankModel::withData(jsonFixture("[1,2]")));
    auto noRank = QVLiveHouseAllContributeRankModel::withData(jsonFixture(R"({"rank":"x"})"));
    ASSERT_TRUE(noRank && noRank->rank);
    EXPECT_EQ(noRank->rank->count(), 0u);
}

TEST(AudienceModels, OrdinaryBoardsReadTheScreenKeysOnlyForTheCurrentShow) {
    const auto reply = jsonFixture(R"([{"userId":5,"nickName":"看客老王","guizuL":2,"consumeCoin":10,
                                 "userLevel":9,"coins":2000,"gender":1},"junk"])");
    auto screen = QVNormalAllContributeRankModel::listWithData(reply, true);
    auto consume = QVNormalAllContributeRankModel::listWithData(reply, false);
    ASSERT_EQ(screen->count(), 1u);
    ASSERT_EQ(consume->count(), 1u);
    auto s = base::as<QVNormalAllContributeRankModel>(screen->objectAtIndex(0));
    auto c = base::as<QVNormalAllContributeRankModel>(consume->objectAtIndex(0));
    EXPECT_EQ(s->guizuL, 9);
    EXPECT_EQ(s->consumeCoin, 2000);
    EXPECT_EQ(c->guizuL, 2);
    EXPECT_EQ(c->consumeCoin, 10);
    EXPECT_EQ(QVNormalAllContributeRankModel::listWithData(jsonFixture(R"({"a":1})"), true)->count(), 0u);
}

TEST(AudienceModels, AnchorRankMapsItsItems) {
    auto model = QVAudienceAnchorRankShowModel::withData(
        jsonFixture(R"({"title":"乐队榜","rank":[{"anchorId":"10201","anchorName":"乐队主唱阿木","anchorCoin":12}]})"));
    ASSERT_TRUE(model && model->rank);
    ASSERT_EQ(model->rank->count(), 1u);
    auto item = base::as<QVAudienceAnchorRankShowItem>(model->rank->objectAtIndex(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->anchorName->utf8(), "乐队主唱阿木");
    EXPECT_EQ(item->anchorCoin, 12);
    EXPECT_FALSE(model->desc);
}

} // namespace
