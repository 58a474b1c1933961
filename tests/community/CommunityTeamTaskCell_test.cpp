// The team task row: its status line, the coloured opening count, the
// height from its texts, and what the anchor sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FansGroup/Community/QVCommunityTeamTaskCell.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/LineBreakMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<QVCommunityTeamTaskObject> team(std::int64_t current, std::int64_t max, std::uint64_t status,
                                                std::int64_t rest, const char* reward = "") {
    auto task = std::make_shared<QVCommunityTeamTaskObject>();
    task->name = base::String::make("秀出热情");
    task->teamTaskDesc = base::String::make("30分钟内，当前频道累积积攒300热情度");
    task->rewardDesc = base::String::make(reward);
    task->current = current, task->max = max;
    task->teamTaskStatus = status, task->restTime = rest;
    task->childProcess = 2, task->childPurpose = 5;
    task->taskType = 1;
    task->receiveExperience = 5;
    return task;
}

TEST(CommunityTeamTaskCell, StatusLines) {
    struct Case {
        std::int64_t current, max;
        std::uint64_t status;
        std::int64_t rest;
        const char* line;
    } cases[] = {
        {1, 3, 1, 3725, "倒计时01:02:05, 当前进度2/5"},
        {1, 3, 1, 0, "未开启"},
        {3, 3, 1, 0, "今日已达开启上限"},
        {3, 3, 0, 500, "今日已达开启上限"},
        {0, 3, 0, 0, "未开启"},
    };
    auto cell = std::make_shared<QVCommunityTeamTaskCell>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        cell->setObject(team(c.current, c.max, c.status, c.rest));
        EXPECT_EQ(cell->taskStatusLabel()->text(), c.line);
        EXPECT_EQ(cell->taskStatusLabel()->frame().minY(), cell->taskDescLabel()->frame().maxY() + 5);
    }
}

TEST(CommunityTeamTaskCell, TitleColoursTheFirstDigitOfTheOpenings) {
    auto cell = std::make_shared<QVCommunityTeamTaskCell>();
    for (auto [current, max] : {std::pair{1, 3}, std::pair{12, 20}}) {
        cell->setObject(team(current, max, 0, 0));
        const auto& title = cell->titleLabel()->attributedText();
        ASSERT_TRUE(title);
        EXPECT_EQ(title->string(), "秀出热情 (" + std::to_string(current) + "/" + std::to_string(max) + ")");
        std::size_t coloured = 0;
        for (std::size_t i = 0; i < title->length(); ++i) {
            auto attributes = title->attributesAt(i);
            if (attributes && attributes->foregroundColor() == gfx::Color::fromHex("ffd855")) {
                EXPECT_EQ(i, 6u);
                ++coloured;
            }
        }
        EXPECT_EQ(coloured, 1u);
    }
}

TEST(CommunityTeamTaskCell, HeightFollowsTheTextsAndTheAnchorSeesNoButton) {
    auto plain = team(0, 3, 0, 0);
    auto rewarded = team(0, 3, 0, 0, "主播唱一首歌");
    const double width = QVCommunityCell::screenWidth() - 97;
    auto font = typeset::Font::systemFont(12);
    const double desc = sizeForFont(plain->teamTaskDesc->utf8(), font, {width, 1e7}, typeset::LineBreakMode::WordWrap).height;
    const double reward = sizeForFont("主播自定义奖励:主播唱一首歌", font, {width, 1e7}, typeset::LineBreakMode::WordWrap).height;
    EXPECT_EQ(QVCommunityTeamTaskCell::tableViewRowHeightForObject(nullptr, plain), desc + 72);
    EXPECT_EQ(QVCommunityTeamTaskCell::tableViewRowHeightForObject(nullptr, rewarded), desc + reward + 72);

    auto cell = std::make_shared<QVCommunityTeamTaskCell>();
    cell->setObject(plain);
    EXPECT_EQ(cell->rewardDescLabel()->frame().height(), 0);
    EXPECT_FALSE(cell->rightButton()->hidden());
    EXPECT_EQ(cell->splitView()->frame().maxY(), desc + 72);
    cell->setObject(rewarded);
    EXPECT_EQ(cell->rewardDescLabel()->text(), "主播自定义奖励:主播唱一首歌");
    EXPECT_GT(cell->rewardDescLabel()->frame().height(), 0);

    for (auto [role, type, hidden, lineWidth] : {std::tuple{4u, 4u, true, 0.0}, std::tuple{0u, 3u, false, 0.0},
                                                  std::tuple{4u, 5u, true, -1.0}}) {
        auto task = team(0, 3, 0, 0);
        task->role = role, task->taskType = type;
        cell->setObject(task);
        EXPECT_EQ(cell->rightButton()->hidden(), hidden);
        if (lineWidth == 0) {
            EXPECT_EQ(cell->splitView()->frame().width(), 0);
        } else {
            EXPECT_GT(cell->splitView()->frame().width(), 0);
        }
    }
}

} // namespace
