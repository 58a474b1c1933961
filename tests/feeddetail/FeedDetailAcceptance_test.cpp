// The post detail as a user meets it: fansgroup_demo on 星光小鹿's feed as
// 看客老王, driven by detail.script against the stand-in, which the test
// reads afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/DemoProcess.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class FeedDetailAcceptance : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ok()) << standIn_->failure();
    }
    void TearDown() override {
        // QV_FEEDDETAIL_SHOTS=DIR keeps the screenshots for a look by eye.
        testing_support::keepShots("QV_FEEDDETAIL_SHOTS", folder_.path(), {".png", ".log", ".json"});
        standIn_.reset();
    }
    // `between` acts on the stand-in while the script runs.
    int runDemo(const std::string& script, std::vector<std::string> more,
                const std::function<void(testing_support::DemoProcess&)>& between = {}) {
        std::vector<std::string> args{"--headless", "--home", (folder_.path() / "home").string(), "--api",
                                      standIn_->baseUrl(), "--script", std::string(QV_FEEDDETAIL_SCRIPTS) + "/" + script};
        args.insert(args.end(), more.begin(), more.end());
        testing_support::DemoProcess demo(QV_FANSGROUP_DEMO, args, folder_.path(), {120s, 240s});
        if (between) between(demo);
        const int code = demo.wait();
        log_ = demo.log();
        return code;
    }
    std::string file(const std::string& name) const { return testing_support::readTextFile(folder_.path() / name); }
    // The data of a test route's reply; empty when there is none.
    std::shared_ptr<base::Dictionary> replyData(const std::string& path) const {
        auto reply = base::Json::parse(realtime_testing::get(*standIn_, path));
        auto envelope = reply ? base::as<base::Dictionary>(*reply) : nullptr;
        auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
        auto data = response ? response->objectForKeyAs<base::Dictionary>("data") : nullptr;
        return data ? data : base::Dictionary::make();
    }
    // The fans-group requests to `path` the stand-in took: each one's parameter `key`.
    std::vector<std::string> sent(const std::string& path, const std::string& key) const {
        std::vector<std::string> out;
        auto list = replyData("__test/fw/requests")->objectForKeyAs<base::Array>("requests");
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto at = entry ? stringForKey(entry, "path") : nullptr;
            if (!at || at->utf8() != path) continue;
            auto params = entry->objectForKeyAs<base::Dictionary>("params");
            auto value = params ? stringForKey(params, key) : nullptr;
            out.push_back(value ? value->utf8() : std::string());
        }
        return out;
    }

    // Tags the live server sent for a room's pictures to its viewers.
    std::int64_t tagsSent(const std::string& roomId) const {
        auto list = replyData("__test/live")->objectForKeyAs<base::Array>("sources");
        std::int64_t total = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto source = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto room = source ? stringForKey(source, "roomId") : nullptr;
            if (!room || room->utf8() != roomId || boolForKey(source, "audioOnly")) continue;
            if (longLongForKey(source, "viewers") > 0) total += longLongForKey(source, "tagsSent");
        }
        return total;
    }
    // Once the room's stream has flowed a while, tells the script by an online count it awaits.
    bool countOnceFlowing(const std::string& roomId, std::int64_t count) {
        const auto start = tagsSent(roomId);
        const bool flowing = testing_support::runUntil([&] { return tagsSent(roomId) > start + 60; }, 60s);
        realtime_testing::post(*standIn_, "__test/chat/emit",
                               R"({"roomId":")" + roomId + R"(","event":"usercount","data":{"roomid":)" + roomId +
                                   R"(,"usercount":)" + std::to_string(count) + "}}");
        return flowing;
    }

    // How many requests under `path` the stand-in took (its count comes bare).
    std::size_t requestsTo(const std::string& path) const {
        auto reply = base::Json::parse(realtime_testing::get(*standIn_, "__test/requests?path=" + path));
        auto root = reply ? base::as<base::Dictionary>(*reply) : nullptr;
        auto count = root ? root->objectForKeyAs<base::Number>("count") : nullptr;
        return count ? static_cast<std::size_t>(count->longLongValue()) : 0;
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder folder_{"feeddetail"};
    std::string log_;
};

}  // namespace

TEST_F(FeedDetailAcceptance, AFollowerOpensAPostPagesItsCommentsLikesAndComments) {
    bool streamFlowed = false;
    ASSERT_EQ(runDemo("detail.script", {"--page", "feed", "--aid", "10001", "--user", "10101"},
                      [&](testing_support::DemoProcess& demo) {
                          if (demo.waitForFile("mood-room-open.png")) streamFlowed = countOnceFlowing("20001", 1522);
                      }),
              0)
        << log_;
    EXPECT_TRUE(streamFlowed) << "her room's stream played in the older room screen";
    const std::string top = file("detail-top.json");
    for (const char* text : {"赞助榜", "我要上榜", "评论 45", "喜欢 23", "今晚八点见"})
        EXPECT_NE(top.find(text), std::string::npos) << text;
    // The drags asked for the second page of comments after the first page's last.
    const auto pages = sent("v1/fw/scan_comments", "lid");
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[0], "-1");
    EXPECT_NE(pages[1], "-1");
    EXPECT_NE(file("detail-liked.json").find("喜欢 24"), std::string::npos);
    EXPECT_EQ(sent("v1/fw/pub_like", "aid").size(), 1u);
    const auto comments = sent("v1/fw/pub_com", "content");
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0], "好看");
    EXPECT_NE(file("detail-commented.json").find("评论 46"), std::string::npos);
    // From the mood post's detail to 星光小鹿's room in the older screen and back.
    EXPECT_GE(requestsTo("v1/room/show_status"), 1u);
    EXPECT_GE(requestsTo("v1/room/enter"), 1u);
    EXPECT_NE(file("mood-room.json").find("聊天"), std::string::npos);
    EXPECT_NE(file("mood-back.json").find("今天排练很开心"), std::string::npos);
    for (const char* shot : {"detail-top.png", "detail-more.png", "detail-commented.png", "feed-back.png",
                             "mood-detail.png", "mood-room.png", "mood-back.png"})
        EXPECT_TRUE(gfx::Bitmap::readPng(folder_.path() / shot)) << shot;
}

TEST_F(FeedDetailAcceptance, TheAnchorThanksASponsorWithAKiss) {
    auto seeds = base::Json::parse(realtime_testing::get(*standIn_, "__test/fw/seeds"));
    auto envelope = seeds ? base::as<base::Dictionary>(*seeds) : nullptr;
    auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
    auto data = response ? response->objectForKeyAs<base::Dictionary>("data") : nullptr;
    auto postA = data ? data->objectForKeyAs<base::Dictionary>("A") : nullptr;
    auto bid = postA ? stringForKey(postA, "bid") : nullptr;
    ASSERT_TRUE(bid);
    auto onPostA = [&](const std::string& user) {
        return std::vector<std::string>{"--page", "detail", "--aid", "10001", "--bid", bid->utf8(), "--user", user};
    };
    // 看客老王's comment heads the list, where she finds it.
    ASSERT_EQ(runDemo("wang-comment.script", onPostA("10101")), 0) << log_;
    ASSERT_EQ(runDemo("thanks.script", onPostA("10001")), 0) << log_;
    EXPECT_EQ(sent("v1/fw/sponsor_back", "code"), std::vector<std::string>{"2"});
    EXPECT_NE(file("anchor-thanked.json").find("已答谢"), std::string::npos);
    // She kicked him out for a day; his next comment is refused and he is told so.
    EXPECT_EQ(sent("v1/fw/kick_out", "t"), std::vector<std::string>{"86400"});
    EXPECT_EQ(sent("v1/fw/kick_out", "tid"), std::vector<std::string>{"10101"});
    ASSERT_EQ(runDemo("wang-kicked.script", onPostA("10101")), 0) << log_;
    EXPECT_EQ(sent("v1/fw/pub_com", "content"), (std::vector<std::string>{"主播加油", "我回来了"}));
    EXPECT_NE(file("wang-kicked.json").find("你已被踢出粉丝团"), std::string::npos);
    for (const char* shot : {"anchor-top.png", "anchor-thanks.png", "anchor-thanked.png", "anchor-kicked.png",
                             "wang-kicked.png"})
        EXPECT_TRUE(gfx::Bitmap::readPng(folder_.path() / shot)) << shot;
}
