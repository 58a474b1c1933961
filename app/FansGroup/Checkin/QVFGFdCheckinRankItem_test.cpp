#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"
#include "app/FansGroup/Feed/QVFGCheckinUser.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"

namespace {

base::ObjectPtr rankJson(std::string_view text) {
    base::JsonReadingOptions options;
    options.allowFragments = true;
    auto parsed = base::Json::parse(text, options);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : nullptr;
}

std::string rankText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : "(null)"; }

// n rank elements f1.. with ids u1.., avatars http://a/N.png, role 8.
std::string rankList(int n) {
    std::string list = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) list += ",";
        const auto k = std::to_string(i);
        list += R"({"userId":"u)" + k + R"(","userName":"f)" + k + R"(","faceUrl":"http://a/)" + k +
                R"(.png","level":3,"role":8,"lastTime":)" + std::to_string(1700000000000 + i) +
                R"(,"checkCount":)" + k + "}";
    }
    return list + "]";
}

QVFGCheckinViewer testViewer() {
    QVFGCheckinViewer viewer;
    viewer.uid = base::String::make("10232");
    viewer.name = base::String::make("观众乙");
    viewer.avatarURL = base::String::make("http://a/me.png");
    viewer.level = 9;
    return viewer;
}

std::vector<std::int64_t> typesOf(const std::vector<std::shared_ptr<QVFGCheckinUserRank>>& rows) {
    std::vector<std::int64_t> types;
    for (const auto& row : rows) types.push_back(row->type);
    return types;
}

void expectEmpty(const QVFGCheckinUserRank& row) {
    EXPECT_FALSE(row.uid);
    EXPECT_FALSE(row.name);
    EXPECT_FALSE(row.avatarURL);
    EXPECT_EQ(row.lastTime, 0u);
    EXPECT_EQ(row.checkCount, 0);
}

struct RankItemCase {
    const char* name;
    std::string json;
    std::function<void(QVFGFdCheckinRankItem&)> check;
};

class FGCheckinRankItemTable : public testing::TestWithParam<RankItemCase> {};

TEST_P(FGCheckinRankItemTable, BuildsSevenRowsPerList) {
    const auto& c = GetParam();
    auto item = QVFGFdCheckinRankItem::itemWithViewer(rankJson(c.json), testViewer());
    ASSERT_TRUE(item);
    ASSERT_EQ(item->dUsers.size(), 7u);
    ASSERT_EQ(item->mUsers.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(item->dUsers[i]->sType, 0);
        EXPECT_EQ(item->mUsers[i]->sType, 1);
    }
    c.check(*item);
}

const RankItemCase kRankItemCases[] = {
    {"dayRankZero", R"({"dr":0,"day":)" + rankList(3) + "}",
     [](QVFGFdCheckinRankItem& item) {
         EXPECT_FALSE(item.keepInPage());
         EXPECT_FALSE(item.isInDayRank);
         for (const auto& row : item.dUsers) EXPECT_FALSE(row->isInRank);
     }},
    {"markedInPlace", R"({"dr":3,"dc":5,"cd":1700000000123,"mcc":4,"mr":0,"tt":1700000000999,"day":)" +
                          rankList(5) + "}",
     [](QVFGFdCheckinRankItem& item) {
         EXPECT_TRUE(item.keepInPage());
         EXPECT_TRUE(item.isInDayRank);
         EXPECT_EQ(item.dCount, 5u);
         EXPECT_EQ(item.dTime, 1700000000123);
         EXPECT_EQ(item.mCount, 4);
         EXPECT_EQ(item.timestamp, 1700000000999);
         EXPECT_EQ(typesOf(item.dUsers), (std::vector<std::int64_t>{0, 0, 0, 1, 1, 1, 1}));
         for (std::size_t i = 0; i < 7; ++i) {
             EXPECT_EQ(item.dUsers[i]->rank, i + 1);
             EXPECT_EQ(item.dUsers[i]->isInRank, i == 2) << i;
         }
         EXPECT_EQ(rankText(item.dUsers[4]->name), "f5");
         expectEmpty(*item.dUsers[5]);
         expectEmpty(*item.dUsers[6]);
     }},
    {"viewerAppendedAfterTen", R"({"dr":12,"cd":1700000000456,"day":)" + rankList(10) + "}",
     [](QVFGFdCheckinRankItem& item) {
         EXPECT_FALSE(item.isInDayRank);
         EXPECT_EQ(typesOf(item.dUsers), (std::vector<std::int64_t>{0, 0, 0, 1, 1, 3, 1}));
         EXPECT_EQ(rankText(item.dUsers[4]->uid), "u5");
         const auto& own = *item.dUsers[6];
         EXPECT_TRUE(own.isInRank);
         EXPECT_EQ(own.rank, 12u);
         // A fresh record of the viewer, nothing of the seventh fan.
         EXPECT_EQ(rankText(own.uid), "10232");
         EXPECT_EQ(rankText(own.avatarURL), "http://a/me.png");
         EXPECT_EQ(rankText(own.name), "观众乙");
         EXPECT_EQ(own.level, 9u);
         EXPECT_EQ(own.role, 0u);
         EXPECT_EQ(own.lastTime, 1700000000456u);
     }},
    {"viewerAppendedAfterTwo", R"({"dr":12,"cd":1700000000456,"day":)" + rankList(2) + "}",
     [](QVFGFdCheckinRankItem& item) {
         for (std::size_t i = 2; i < 5; ++i) expectEmpty(*item.dUsers[i]);
         EXPECT_EQ(item.dUsers[5]->type, QVFGCheckinUserRank::kTypeDot);
         EXPECT_EQ(item.dUsers[6]->rank, 12u);
         EXPECT_EQ(rankText(item.dUsers[6]->name), "观众乙");
         EXPECT_EQ(item.dUsers[6]->lastTime, 1700000000456u);
     }},
    {"monthAppendedTakesDays", R"({"dr":1,"mr":-2,"mcc":6,"month":)" + rankList(9) + "}",
     [](QVFGFdCheckinRankItem& item) {
         EXPECT_FALSE(item.isInMonthRank);
         EXPECT_EQ(item.mUsers[5]->type, QVFGCheckinUserRank::kTypeDot);
         EXPECT_TRUE(item.mUsers[6]->isInRank);
         EXPECT_EQ(item.mUsers[6]->checkCount, 6);
         EXPECT_EQ(item.mUsers[6]->lastTime, 0u);
     }},
    {"onlySevenOfTen", R"({"dr":2,"day":)" + rankList(10) + R"(,"month":)" + rankList(10) + "}",
     [](QVFGFdCheckinRankItem& item) {
         EXPECT_EQ(rankText(item.dUsers[6]->uid), "u7");
         EXPECT_EQ(rankText(item.mUsers[6]->uid), "u7");
         EXPECT_EQ(item.mUsers[6]->checkCount, 7);
     }},
    {"badElementsAndValues", R"({"dr":1,"day":["x",{"userId":"u2","lastTime":null},3],"month":"list"})",
     [](QVFGFdCheckinRankItem& item) {
         expectEmpty(*item.dUsers[0]);
         EXPECT_TRUE(item.dUsers[0]->isInRank);
         EXPECT_EQ(rankText(item.dUsers[1]->uid), "u2");
         EXPECT_EQ(item.dUsers[1]->lastTime, 0u);
         expectEmpty(*item.dUsers[2]);
         for (const auto& row : item.mUsers) expectEmpty(*row);
     }},
    {"missingMonth", R"({"dr":5,"mr":3})",
     [](QVFGFdCheckinRankItem& item) {
         EXPECT_TRUE(item.isInMonthRank);
         EXPECT_TRUE(item.mUsers[2]->isInRank);
         expectEmpty(*item.mUsers[2]);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, FGCheckinRankItemTable, testing::ValuesIn(kRankItemCases),
                         [](const testing::TestParamInfo<RankItemCase>& info) { return std::string(info.param.name); });

// The role goes to the viewer's rows only: day row 4 in place, no month row.
TEST(FGCheckinRankItem, EnterInfoGivesTheRoleToTheViewersRowsOnly) {
    auto item = QVFGFdCheckinRankItem::itemWithViewer(
        rankJson(R"({"dr":4,"mr":0,"day":)" + rankList(7) + R"(,"month":)" + rankList(7) + "}"), testViewer());
    ASSERT_TRUE(item);
    auto info = std::make_shared<QVFGEnterInfo>();
    info->role = QVFGEnterInfo::kRoleFan;
    item->setEnterInfo(info);
    EXPECT_EQ(item->enterInfo(), info);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(item->dUsers[i]->role, i == 3 ? QVFGEnterInfo::kRoleFan : 8u) << i;
        EXPECT_EQ(item->mUsers[i]->role, 8u) << i;
    }
    auto appended = QVFGFdCheckinRankItem::itemWithViewer(rankJson(R"({"dr":30,"mr":30})"), testViewer());
    appended->setEnterInfo(info);
    EXPECT_EQ(appended->dUsers[6]->role, QVFGEnterInfo::kRoleFan);
    EXPECT_EQ(appended->mUsers[6]->role, QVFGEnterInfo::kRoleFan);
    EXPECT_EQ(appended->dUsers[5]->role, 0u);
}

// A page parsed on a worker places the snapshot it was given, through the
// registry; an item with "dr" 0 is dropped.
TEST(FGCheckinRankItem, PageOnAWorkerUsesTheSnapshot) {
    const auto viewer = testViewer();
    std::shared_ptr<QVFGFeedPage> page;
    std::thread worker([&] {
        page = QVFGFeedPage::pageWithDic(
            rankJson(R"({"items":[{"type":11,"dr":0,"fid":"a"},{"type":11,"dr":9,"fid":"b","day":)" + rankList(8) +
                     "}]}"),
            nullptr, viewer);
    });
    worker.join();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->feeds.size(), 1u);
    auto item = std::dynamic_pointer_cast<QVFGFdCheckinRankItem>(page->feeds[0]);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, QVFGFeedItem::kTypeCheckinRank);
    EXPECT_EQ(rankText(item->fid), "b");
    EXPECT_EQ(rankText(item->dUsers[6]->name), "观众乙");
    EXPECT_EQ(rankText(item->dUsers[6]->uid), "10232");
}

// Without a snapshot a worker reads no profile: the appended row has no name.
TEST(FGCheckinRankItem, WorkerWithoutSnapshotReadsNoProfile) {
    std::shared_ptr<QVFGFeedItem> item;
    std::thread worker([&] { item = QVFGFeedItem::itemWithDic(rankJson(R"({"type":11,"dr":20})")); });
    worker.join();
    auto rank = std::dynamic_pointer_cast<QVFGFdCheckinRankItem>(item);
    ASSERT_TRUE(rank);
    EXPECT_TRUE(rank->dUsers[6]->isInRank);
    EXPECT_FALSE(rank->dUsers[6]->name);
    EXPECT_FALSE(rank->dUsers[6]->uid);
}

TEST(FGCheckinRankItem, FanAndRankRecordsNeedADictionary) {
    for (const char* json : {R"([{"uid":"u1"}])", R"("u1")", "3", "null"}) {
        EXPECT_EQ(QVFGCheckinUser::itemWithDic(rankJson(json)), nullptr) << json;
        EXPECT_EQ(QVFGCheckinUserRank::itemWithDic(rankJson(json)), nullptr) << json;
    }
    auto fan = QVFGCheckinUser::itemWithDic(rankJson(R"({"uid":"u1","ul":4,"role":8,"nn":"n","fu":"f","tt":5})"));
    ASSERT_TRUE(fan);
    EXPECT_EQ(rankText(fan->uid), "u1");
    EXPECT_EQ(fan->level, 4u);
    EXPECT_EQ(fan->timestamp, 5);
}

} // namespace
