#include "app/HomeSource/Feed/QVHomeFeedLayout.h"

#include <gtest/gtest.h>

#include "app/HomeSource/testing/ScopedScreenWidth.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedLiveItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "platform/base/String.h"

namespace {


std::shared_ptr<QVFGFeedNormalItem> layoutPost(std::string text = "", std::size_t photos = 0, gfx::Size size = {600, 600}) {
    auto item = std::make_shared<QVFGFeedNormalItem>();
    item->dataT = 15;
    if (!text.empty()) item->text = base::String::make(text);
    for (std::size_t i = 0; i < photos; ++i) {
        auto photo = std::make_shared<QVFGPhotoItem>();
        photo->thumbSize = size;
        item->photos.push_back(photo);
    }
    return item;
}

// `held` comments on the post, the last held one flagged as the parse flags it.
void giveComments(const std::shared_ptr<QVFGFeedNormalItem>& item, std::size_t held, std::uint64_t total) {
    item->comments.emplace();
    for (std::size_t i = 0; i < held; ++i) {
        auto comment = std::make_shared<QVFGCommentItem>();
        comment->name = base::String::make("听众" + std::to_string(i));
        comment->text = base::String::make("好听");
        comment->isFirst = i == 0;
        comment->isLast = i + 1 == held;
        comment->item = item;
        item->comments->push_back(comment);
    }
    item->commentCount = total;
}

std::vector<std::uint64_t> childKinds(const QVHomeFeedLayout& layout) {
    std::vector<std::uint64_t> kinds;
    for (const auto& child : layout.subLayouts()) kinds.push_back(child->type());
    return kinds;
}

class QVHomeFeedLayoutTest : public ::testing::TestWithParam<double> {};

TEST_P(QVHomeFeedLayoutTest, RowsAndHeightsFollowTheItem) {
    const double W = GetParam();
    home_testing::ScopedScreenWidth screen(W);
    const double c = (W - 32) / 3;
    EXPECT_DOUBLE_EQ(QVHomeFeedLayout::imageSizeForMulti().width, c);

    // The kind from (dataT, type).
    struct Kind {
        std::uint64_t dataT, type, kind;
    };
    for (const Kind& k : {Kind{15, 0, 0}, Kind{14, 1, 5}, Kind{9, 0, 0}, Kind{0, 1, 0}, Kind{0, 4, 4}, Kind{0, 7, 5}})
        EXPECT_EQ(QVHomeFeedLayout::typeForItem(k.dataT, k.type), k.kind) << k.dataT << "/" << k.type;
    EXPECT_FALSE(QVHomeFeedLayout::layoutWithType(0, 1, nullptr));
    EXPECT_FALSE(QVHomeFeedLayout::layoutWithCellType(0, 1, nullptr));

    // The empty followed post, and texts of 3 and 4 lines.
    auto empty = QVHomeFeedLayout::layoutWithType(0, 1, layoutPost());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->type(), 0u);
    EXPECT_EQ(empty->height(), 85);
    EXPECT_EQ(childKinds(*empty), std::vector<std::uint64_t>{2});
    EXPECT_EQ(empty->subLayouts().back()->height(), 41);
    for (const auto& [text, extra] : {std::pair<std::string, double>{"一\n二\n三", 26}, {"一\n二\n三\n四", 48}}) {
        auto layout = QVHomeFeedLayout::layoutWithType(0, 1, layoutPost(text));
        ASSERT_TRUE(layout && layout->richText());
        EXPECT_EQ(layout->height(), std::ceil(layout->richText()->heightForLineCount(3) + extra + 55 + 15)) << text;
    }
    // The public card always holds its square cover and action bar.
    auto card = QVHomeFeedLayout::layoutWithCellType(0, 0, layoutPost());
    EXPECT_EQ(card->height(), std::ceil(15 + 55 + (W - 24) + 14 + 40));

    // Comments: the first three, the see-all row when more exist, the tool row.
    struct Comments {
        std::size_t held;
        std::uint64_t total;
        std::vector<std::uint64_t> kinds;
        bool lastTaller;
    };
    const Comments comments[] = {
        {3, 9, {1, 1, 1, 1, 2}, false},
        {5, 5, {1, 1, 1, 1, 2}, false},
        {2, 2, {1, 1, 2}, true},
        {0, 4, {2}, false},
    };
    for (const auto& k : comments) {
        auto item = layoutPost();
        giveComments(item, k.held, k.total);
        auto layout = QVHomeFeedLayout::layoutWithType(0, 1, item);
        EXPECT_EQ(childKinds(*layout), k.kinds) << k.held << " of " << k.total;
        const auto& rows = layout->subLayouts();
        if (k.kinds.size() == 5) {
            EXPECT_EQ(rows[3]->height(), 29);
            EXPECT_EQ(rows[3]->superLayout(), layout);
        }
        if (k.lastTaller) EXPECT_EQ(rows[1]->height(), rows[0]->height() + 5);
        if (k.held > 0) EXPECT_EQ(rows[0]->height(), std::ceil(rows[0]->richText()->size().height + 12));
    }

    // Pictures: a lone one by its shape, grids of two and three rows.
    struct Pictures {
        std::size_t count;
        gfx::Size size;
        double block;
    };
    const Pictures pictures[] = {
        {1, {1000, 100}, std::ceil(W / 4)}, {1, {0, 0}, 10}, {4, {600, 600}, 2 * c + 4}, {9, {600, 600}, 3 * c + 8},
    };
    for (const auto& p : pictures) {
        auto layout = QVHomeFeedLayout::layoutWithType(0, 1, layoutPost("", p.count, p.size));
        EXPECT_EQ(layout->height(), std::ceil(85 + p.block)) << p.count;
    }
    EXPECT_EQ(QVHomeFeedLayout::imageSizeForSingle({1000, 100}), (gfx::Size{std::ceil(W / 2), std::ceil(W / 4)}));
    EXPECT_EQ(QVHomeFeedLayout::imageSizeForSingle({0, 0}), (gfx::Size{10, 10}));

    // Sponsors add their strip, taller above comments.
    auto sponsored = layoutPost();
    sponsored->rewardCount = 3;
    EXPECT_EQ(QVHomeFeedLayout::layoutWithType(0, 1, sponsored)->height(), 85 + 23);
    giveComments(sponsored, 1, 1);
    EXPECT_EQ(QVHomeFeedLayout::layoutWithType(0, 1, sponsored)->height(), 85 + 26);

    // The live row.
    auto live = std::make_shared<QVFGFeedLiveItem>();
    live->dataT = 14;
    auto liveLayout = QVHomeFeedLayout::layoutWithType(0, 1, live);
    EXPECT_EQ(liveLayout->type(), 5u);
    EXPECT_DOUBLE_EQ(liveLayout->height(), W + 54.5);
    EXPECT_TRUE(liveLayout->subLayouts().empty());

    // Moods: the compact form without an avatar, the full form with one.
    auto mood = std::make_shared<QVFGFeedMoodItem>();
    mood->type = 4;
    EXPECT_EQ(QVHomeFeedLayout::layoutWithType(0, 1, mood)->height(), 36 + 70 + 25);
    mood->avatarURL = base::String::make("http://x/a.png");
    EXPECT_EQ(QVHomeFeedLayout::layoutWithType(0, 1, mood)->height(), 70 + 70 + 25);
}

INSTANTIATE_TEST_SUITE_P(Widths, QVHomeFeedLayoutTest, ::testing::Values(375.0, 320.0));

} // namespace
