#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"

#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"

namespace {

TEST(QVAudienceAnchorRankShowItem, RankEntriesBecomeItemsAndOtherReplyShapesNone) {
    auto rank = base::Json::parse(R"([{"anchorId": "10201", "roomId": "30001", "anchorCoin": 900, "faceUrl": "http://f",
                                       "anchorName": "阿木", "anchorResume": "主唱"}, 5, {"anchorName": "小七"}])");
    ASSERT_TRUE(rank);
    auto items = QVAudienceAnchorRankShowItem::itemsWithRank(*rank);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->count(), 2u);
    auto first = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(items->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->anchorId->utf8(), "10201");
    EXPECT_EQ(first->roomId->utf8(), "30001");
    EXPECT_EQ(first->anchorCoin, 900);
    EXPECT_EQ(first->anchorName->utf8(), "阿木");
    EXPECT_FALSE(first->isSelect);
    auto second = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(items->objectAtIndex(1));
    EXPECT_FALSE(second->anchorId);
    EXPECT_EQ(second->anchorCoin, 0);

    EXPECT_FALSE(QVAudienceAnchorRankShowItem::itemsWithRank(nullptr));
    EXPECT_FALSE(QVAudienceAnchorRankShowItem::itemsWithRank(base::String::make("rank")));
}

TEST(QVAudienceAnchorRankShowItem, ACopyKeepsItsMarkAndPlaceAndOwnsItsTexts) {
    auto item = std::make_shared<QVAudienceAnchorRankShowItem>();
    item->anchorId = base::String::make("10202");
    item->anchorName = base::String::make("小七");
    item->anchorCoin = 800;
    item->isSelect = true;
    item->index = 2;
    auto copy = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(item->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->anchorId->utf8(), "10202");
    EXPECT_NE(copy->anchorId, item->anchorId);
    EXPECT_EQ(copy->anchorName->utf8(), "小七");
    EXPECT_EQ(copy->anchorCoin, 800);
    EXPECT_TRUE(copy->isSelect);
    EXPECT_EQ(copy->index, 2);
    EXPECT_FALSE(copy->faceUrl);
}

} // namespace
