// The ranking board's prompts, rows and heights, and the rank block's rows.

#include <gtest/gtest.h>

#include <optional>

#include "app/LiveHouse/Views/LiveHouseGiftBoardView.h"
#include "app/LiveHouse/Views/QVRankUserTipCell.h"
#include "app/LiveHouse/Views/QVRankView.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/String.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/anchorpanels/AnchorPanelsTesting.h"

using anchor_testing::givers;

namespace {

using anchor_testing::kMe;

// `count` givers with the user (2,000 coins) at `index`, or unlisted; the
// last entry has 900 coins.
LiveHouseGiftBoardView::RankList ranking(std::size_t count, std::optional<std::size_t> index) {
    auto list = givers(count);
    if (!list.empty()) list.back()->coins = 900;
    if (index) {
        list[*index]->userId = base::String::make(kMe);
        list[*index]->coins = 2000;
        if (*index > 0) list[*index - 1]->coins = 5000;
    }
    return list;
}

} // namespace

TEST(GiftBoard, PromptsRowsAndHeights) {
    struct Case {
        const char* name;
        bool signedIn;
        std::optional<LiveHouseGiftBoardView::RankList> users;
        std::string prompt;  // empty: hidden
        double height;
        std::string higherRank, currentRank;  // empty: hidden
    } cases[] = {
        {"nil", true, std::nullopt, "", 153, "", ""},
        {"empty", true, LiveHouseGiftBoardView::RankList{}, "现在只要100星币你就可以排在本场第一！", 199, "", ""},
        {"first", true, ranking(5, 0), "观众乙荣登本场排行榜第一！", 199, "", ""},
        {"second", true, ranking(5, 1), "观众乙，只需3100星币即可夺冠！", 199, "", ""},
        {"fourth", true, ranking(5, 3), "再支持3100星币就能晋级到第3名", 220, "", "04."},
        {"fifth", true, ranking(6, 4), "再支持3100星币就能晋级到第4名", 241, "04.", "05."},
        {"unlisted of 10", true, ranking(10, std::nullopt), "只要支持1000星币就能登上前十榜单哦~", 220, "10.", ""},
        {"unlisted of 5", true, ranking(5, std::nullopt), "只要支持100星币就能登上前十榜单哦~", 220, "05.", ""},
        {"unlisted of 2", true, ranking(2, std::nullopt), "只要支持100星币即排行第三！", 199, "", ""},
        {"eleventh", true, ranking(12, 10), "只要支持3100星币就能登上前十榜单哦~", 241, "10.", "11."},
        {"signed out", false, ranking(5, 3), "送上礼物，进入榜单！", 199, "", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<anchor_testing::SignedIn> me;
        if (c.signedIn) me.emplace(kMe, "观众乙");
        auto board = LiveHouseGiftBoardView::create();
        board->setRankUsers(c.users);
        EXPECT_EQ(LiveHouseGiftBoardView::heightForRankUsers(c.users), c.height);
        EXPECT_EQ(board->curRankLabel()->hidden(), c.prompt.empty());
        if (!c.prompt.empty()) {
            EXPECT_EQ(board->curRankLabel()->text(), c.prompt);
        }
        EXPECT_EQ(board->higherRow()->hidden(), c.higherRank.empty());
        if (!c.higherRank.empty()) {
            EXPECT_EQ(board->higherRow()->rankLabel()->text(), c.higherRank);
        }
        EXPECT_EQ(board->currentRow()->hidden(), c.currentRank.empty());
        if (!c.currentRank.empty()) {
            EXPECT_EQ(board->currentRow()->rankLabel()->text(), c.currentRank);
            EXPECT_TRUE(board->currentRow()->isCurUser());
        }
        // The prompt sits under the lowest row shown, and the board's height reaches its bottom.
        if (!c.prompt.empty()) {
            double lowest = bottom(*board->contentView());
            if (!board->higherRow()->hidden()) lowest = bottom(*board->higherRow());
            if (!board->currentRow()->hidden()) lowest = bottom(*board->currentRow());
            EXPECT_DOUBLE_EQ(top(*board->curRankLabel()), lowest);
        }
    }
}

TEST(GiftBoard, HigherRowOfAListedUserBelowTenthIsTheEntryAbove) {
    anchor_testing::SignedIn me(kMe, "观众乙");
    auto users = ranking(12, 10);
    auto board = LiveHouseGiftBoardView::create();
    board->setRankUsers(users);
    ASSERT_FALSE(board->higherRow()->hidden());
    EXPECT_EQ(board->higherRow()->nameLabel()->text(), users[9]->nickName->utf8());
    EXPECT_EQ(board->higherRow()->coinLabel()->text(), "5000");
}

TEST(GiftBoard, TitleMovesThePodium) {
    auto board = LiveHouseGiftBoardView::create();
    board->setTitle("");
    EXPECT_TRUE(board->titleIcon()->hidden());
    EXPECT_EQ(top(*board->contentView()), -15);
    board->setTitle("本场贡献榜");
    EXPECT_FALSE(board->titleIcon()->hidden());
    EXPECT_EQ(top(*board->contentView()), 5);
    board->setRankUsers(givers(2));
    EXPECT_EQ(board->podium().nameLabels()[2]->text(), "------");
    EXPECT_TRUE(board->podium().coinIcons()[2]->hidden());
    EXPECT_EQ(board->podium().coinLabels()[0]->text(), "10000");
}

TEST(RankBlock, RowsForPlacesFourToTen) {
    anchor_testing::SignedIn me(kMe);
    struct Case {
        std::size_t count;
        std::size_t rows;
        double height;
    } cases[] = {{3, 0, 163}, {5, 2, 251}, {12, 7, 471}};
    for (const auto& c : cases) {
        auto block = QVRankView::create({6, 409, 363, 0});
        block->setRankUsers(givers(c.count));
        EXPECT_EQ(block->rows().size(), c.rows) << c.count;
        EXPECT_EQ(height(*block), c.height) << c.count;
        EXPECT_EQ(height(*block->giftBoardView()), 153);
        for (std::size_t i = 0; i < block->rows().size(); ++i) {
            EXPECT_EQ(block->rows()[i]->rankLabel()->text(), std::to_string(i + 4));
            EXPECT_TRUE(block->rows()[i]->topLine()->hidden());
            EXPECT_FALSE(block->rows()[i]->bottomLine()->hidden());
        }
    }
    auto block = QVRankView::create({6, 409, 363, 0});
    block->setRankUsers(givers(12));
    block->setRankUsers(givers(5));
    EXPECT_EQ(block->rows().size(), 2u);
    std::size_t rowsOnBlock = 0;
    for (const auto& view : block->subviews())
        if (std::dynamic_pointer_cast<QVRankUserTipCell>(view)) ++rowsOnBlock;
    EXPECT_EQ(rowsOnBlock, 2u);
    EXPECT_EQ(height(*block), 251);

    block->setIsLiveHouse(true);
    block->setRankUsers(givers(12));
    EXPECT_TRUE(block->giftBoardView()->hidden());
    EXPECT_EQ(block->rows().size(), 2u);
    EXPECT_EQ(height(*block), 251);
}
