#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/Wall/QVFGWallList.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

base::ObjectPtr wallJson(const std::string& text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : nullptr;
}

// A page of photo posts "b<tt>" at the given times, newest not necessarily first.
std::string wallPage(const std::vector<long>& times, bool hasNext, const std::string& extra = {}) {
    std::string items;
    for (long tt : times) {
        if (!items.empty()) items += ",";
        items += R"({"type":1,"fid":"f)" + std::to_string(tt) + R"(","bid":"b)" + std::to_string(tt) +
                 R"(","tt":)" + std::to_string(tt) + R"(,"pid":"9","nn":"甲","content":"post"})";
    }
    if (!extra.empty()) items += (items.empty() ? "" : ",") + extra;
    return R"({"items":[)" + items + R"(],"hasNext":)" + (hasNext ? "true" : "false") + R"(,"pageNo":1})";
}

struct Local {
    long tt;
    std::uint64_t status;
    std::string bid; // empty: not yet known to the server
};

std::shared_ptr<QVFGFeedNormalItem> wallLocal(const Local& l) {
    auto item = std::make_shared<QVFGFeedNormalItem>();
    item->type = 1;
    item->isFake = true;
    item->timestamp = l.tt;
    item->sendStatus = l.status;
    item->text = base::String::make("local");
    item->sendingId = base::String::make("s" + std::to_string(l.tt));
    if (!l.bid.empty()) item->bid = base::String::make(l.bid);
    return item;
}

// The list in short: 10 notice, 11:y/11:n with a count, 12 retry, 1@tt a post
// (L for a local one), 13:state; only each group's first row.
std::string wallDescribe(const QVFGWallList::Groups& groups) {
    std::string out;
    for (const auto& group : groups) {
        if (!out.empty()) out += " ";
        auto first = group->firstLayout();
        if (!first) {
            out += "?";
            continue;
        }
        const auto type = first->type();
        if (!first->item()) {
            out += std::to_string(type);
        } else if (type == QVFGLayout::kTypeCheckinSingle) {
            out += std::string("11:") + (boolForKey(first->item(), "isChecked") ? "y" : "n");
            auto count = stringForKey(first->item(), "checkedCount");
            if (count && !count->utf8().empty()) out += ":" + count->utf8();
        } else if (type == QVFGLayout::kTypeLoadMore) {
            auto n = base::as<base::Number>(first->item());
            out += "13:" + std::to_string(n ? n->unsignedLongLongValue() : 99);
        } else if (type == QVFGLayout::kTypeNormal) {
            auto item = std::dynamic_pointer_cast<QVFGFeedItem>(first->item());
            out += std::string(item->isFake ? "L" : "") + "1@" + std::to_string(item->timestamp);
        } else {
            out += std::to_string(type);
        }
    }
    return out;
}

struct MergeStep {
    bool refresh;
    std::string reply;
    std::string list;       // expected list after the step
    std::size_t waiting;    // local posts left out
    std::size_t sent;       // local posts the page holds
};

struct MergeCase {
    const char* name;
    std::vector<Local> locals;
    std::uint64_t checkRank;
    std::vector<MergeStep> steps;
};

const std::vector<MergeCase> kMergeCases = {
    {"EmptyFirstPageKeepsCheckinAndNoMore", {}, 0, {{true, wallPage({}, false), "11:n:0 13:0", 0, 0}}},
    {"CheckedInWithoutRankRowShowsChecked", {}, 3, {{true, wallPage({}, false), "11:y:0 13:0", 0, 0}}},
    {"RankRowGivesDayRankAndMonthCount", {}, 0,
     {{true, wallPage({9000}, false, R"({"type":11,"dr":2,"mcc":5,"tt":9500})"), "11:y:5 4 1@9000 13:0", 0, 0}}},
    {"SameBidAndTypeLeavesTheQueue", {{8500, 1, "b8000"}}, 0,
     {{true, wallPage({9000, 8000}, false), "11:n:0 1@9000 1@8000 13:0", 0, 1}}},
    {"LocalWithoutBidStays", {{8500, 1, ""}}, 0,
     {{true, wallPage({9000, 8000}, false), "11:n:0 1@9000 L1@8500 1@8000 13:0", 0, 0}}},
    {"OnlyPageMergesEveryLocalNewestFirst", {{7000, 0, ""}, {1000, 1, ""}, {12000, 0, ""}}, 0,
     {{true, wallPage({5000, 9000}, false), "11:n:0 L1@12000 1@9000 L1@7000 1@5000 L1@1000 13:0", 0, 0}}},
    {"SentLocalPostsAreDropped", {{7000, 2, ""}}, 0, {{true, wallPage({9000}, false), "11:n:0 1@9000 13:0", 0, 0}}},
    {"OlderLocalWaitsForItsPage", {{1000, 0, ""}}, 0,
     {{true, wallPage({9000, 5000}, true), "11:n:0 1@9000 1@5000 13:1", 1, 0},
      {false, wallPage({3000}, false), "11:n:0 1@9000 1@5000 1@3000 L1@1000 13:0", 0, 0}}},
    // Neither the first nor the last local post lies in the window, the middle one does.
    {"LocalsStraddlingAWindowAreAllPlaced", {{1000, 0, ""}, {7000, 0, ""}, {500, 0, ""}}, 0,
     {{true, wallPage({9000, 5000}, true), "11:n:0 1@9000 L1@7000 1@5000 13:1", 2, 0},
      {false, wallPage({3000}, true), "11:n:0 1@9000 L1@7000 1@5000 1@3000 13:1", 2, 0},
      {false, wallPage({2000}, false), "11:n:0 1@9000 L1@7000 1@5000 1@3000 1@2000 L1@1000 L1@500 13:0", 0, 0}}},
    {"FailedLocalShowsAsRetryAndPost", {{7000, 3, ""}}, 0,
     {{true, wallPage({9000}, false), "11:n:0 12 1@9000 L1@7000 13:0", 0, 0}}},
    {"NoticeLeavesThePostsForItsRow", {}, 0,
     {{true, wallPage({9000}, false, R"({"type":7,"content":"周末现场欢迎你","tt":1})"), "10 11:n:0 1@9000 13:0", 0,
       0}}},
    {"RefreshStartsOver", {}, 0,
     {{true, wallPage({9000}, true), "11:n:0 1@9000 13:1", 0, 0},
      {true, wallPage({9500}, false), "11:n:0 1@9500 13:0", 0, 0}}},
    {"NoPageLeavesTheList", {}, 0,
     {{true, wallPage({9000}, true), "11:n:0 1@9000 13:1", 0, 0}, {false, "[1,2]", "11:n:0 1@9000 13:1", 0, 0}}},
};

class FGWallListMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(FGWallListMerge, PagesAndQueues) {
    const auto& c = GetParam();
    auto enterInfo = QVFGEnterInfo::initWithDic(wallJson(R"({"role":64,"right":1,"anchor":{"anchorId":"10201"}})"));
    ASSERT_TRUE(enterInfo);
    enterInfo->checkRank = c.checkRank;
    QVFGWallList::Groups groups;
    QVFGWallList::LocalPosts fakes;
    std::shared_ptr<QVFGFeedItem> lastReal;
    std::shared_ptr<base::String> notice;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const auto& step = c.steps[i];
        QVFGWallList::MergeInput in;
        in.refresh = step.refresh;
        in.reply = wallJson(step.reply);
        in.enterInfo = enterInfo;
        in.checkedIn = enterInfo->checkRank != 0;
        in.groups = groups;
        in.lastRealItem = lastReal;
        in.notice = notice;
        if (step.refresh)
            for (const auto& l : c.locals) in.fakeItems.push_back(wallLocal(l));
        else
            in.fakeItems = fakes;
        auto out = QVFGWallList::merge(std::move(in));
        EXPECT_EQ(wallDescribe(out.groups), step.list) << c.name << " step " << i;
        EXPECT_EQ(out.fakeItems.size(), step.waiting) << c.name << " step " << i;
        EXPECT_EQ(out.sentCopies.size(), step.sent) << c.name << " step " << i;
        groups = out.groups;
        fakes = out.fakeItems;
        lastReal = out.lastRealItem;
        notice = out.notice;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FGWallListMerge, testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FGWallList, PageWindowAndLastFeedId) {
    QVFGWallList::MergeInput in;
    in.reply = wallJson(wallPage({5000, 9000, 7000}, true));
    auto out = QVFGWallList::merge(std::move(in));
    ASSERT_TRUE(out.page);
    // The last of the page in reply order pages on; the oldest bounds the next window.
    ASSERT_TRUE(out.lastFeedId);
    EXPECT_EQ(out.lastFeedId->utf8(), "f7000");
    ASSERT_TRUE(out.lastRealItem);
    EXPECT_EQ(out.lastRealItem->timestamp, 5000);
}

TEST(FGWallList, MergeNeverEditsTheShownGroups) {
    QVFGWallList::MergeInput in;
    in.reply = wallJson(wallPage({9000}, true));
    auto first = QVFGWallList::merge(std::move(in));
    const auto shown = first.groups;
    const auto shownSingle = shown.front()->firstLayout();
    const auto shownMore = shown.back()->firstLayout();
    QVFGWallList::MergeInput more;
    more.refresh = false;
    more.reply = wallJson(wallPage({3000}, false));
    more.groups = shown;
    more.checkedIn = true;
    auto second = QVFGWallList::merge(std::move(more));
    EXPECT_EQ(wallDescribe(second.groups), "11:y:0 1@9000 1@3000 13:0");
    // The old list still reads as it did: the rows that changed are new objects.
    EXPECT_EQ(wallDescribe(shown), "11:n:0 1@9000 13:1");
    EXPECT_EQ(shown.front()->firstLayout(), shownSingle);
    EXPECT_EQ(shown.back()->firstLayout(), shownMore);
}

// Groups of one row each, of the given row types.
QVFGWallList::Groups wallGroups(const std::vector<std::uint64_t>& types) {
    QVFGWallList::Groups groups;
    for (auto type : types) {
        auto group = std::make_shared<QVFGLayoutGroup>();
        auto layout = std::make_shared<QVFGLayout>();
        layout->setType(type);
        group->layouts().push_back(layout);
        groups.push_back(group);
    }
    return groups;
}

TEST(FGWallList, InsertIndexesOverGroupOrders) {
    struct Case {
        std::vector<std::uint64_t> types;
        long rankIndex;
        long insertIndex;
    };
    const std::vector<Case> cases = {
        {{}, -1, -1},
        {{13}, -1, -1},
        {{11, 13}, -1, 0},
        {{10, 11, 12, 12, 1, 13}, -1, 3},
        {{10, 11, 4, 1, 13}, 2, 1},
        {{11, 12, 4, 4, 1, 4, 13}, 3, 1},
        {{4, 11, 12, 4, 13}, 0, 2},
        {{1, 12, 1, 12, 13}, -1, 1},
    };
    for (const auto& c : cases) {
        auto groups = wallGroups(c.types);
        EXPECT_EQ(QVFGWallList::getCheckinRankIndex(groups), c.rankIndex) << wallDescribe(groups);
        EXPECT_EQ(QVFGWallList::getFirstInsertIndex(groups), c.insertIndex) << wallDescribe(groups);
    }
}

TEST(FGWallList, LayoutForIndexPathOutOfRangeIsNull) {
    auto groups = wallGroups({11, 13});
    EXPECT_EQ(QVFGWallList::layoutForIndexPath(groups, 1, 0), groups[1]->firstLayout());
    for (auto [section, row] : std::vector<std::pair<long, long>>{{2, 0}, {0, 1}, {-1, 0}, {0, -1}, {100, 100}})
        EXPECT_EQ(QVFGWallList::layoutForIndexPath(groups, section, row), nullptr) << section << "," << row;
}

TEST(FGWallList, LoadingStateOnlyOnTheLoadMoreRow) {
    auto groups = wallGroups({11, 1});
    EXPECT_FALSE(QVFGWallList::setLoadingState(groups, 0));
    QVFGWallList::Groups empty;
    EXPECT_FALSE(QVFGWallList::setLoadingState(empty, 0));
    QVFGWallList::addDefaultCell(groups, base::String::make("n"), true, false, {});
    EXPECT_EQ(wallDescribe(groups), "11 1 11:n 13:1");
    EXPECT_EQ(QVFGWallList::indexOfRowType(groups, QVFGLayout::kTypeLoadMore), 3u);
    EXPECT_TRUE(QVFGWallList::setLoadingState(groups, 0));
    EXPECT_EQ(wallDescribe(groups), "11 1 11:n 13:0");
}

} // namespace
