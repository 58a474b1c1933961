// The fans-group feed as a user meets it: fansgroup_demo driven by
// feed.script and pictures.script against the stand-in, which the test sets
// up before launch and reads afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/DemoProcess.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class FansFeedAcceptance : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ok()) << standIn_->failure();
    }
    void TearDown() override {
        // QV_FANSFEED_SHOTS=DIR keeps the screenshots for a look by eye.
        testing_support::keepShots("QV_FANSFEED_SHOTS", folder_.path());
        standIn_.reset();
    }
    // The demo as the user meets it: a script file may take 90 s, the whole run 150 s.
    int runDemo(const std::string& script, std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--home", (folder_.path() / "home").string(), "--api",
                                      standIn_->baseUrl(), "--script", std::string(QV_FANSGROUP_SCRIPTS) + "/" + script,
                                      "--photo-library", (folder_.path() / "Photos").string()};
        args.insert(args.end(), more.begin(), more.end());
        testing_support::DemoProcess demo(QV_FANSGROUP_DEMO, args, folder_.path(), {90s, 150s});
        const int code = demo.wait();
        log_ = demo.log();
        return code;
    }
    // Every dump the script wrote whose name starts with `prefix`, as one text.
    std::string dumps(const std::string& prefix) const {
        std::string all;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            if (entry.path().filename().string().starts_with(prefix) && entry.path().extension() == ".json")
                all += testing_support::readTextFile(entry.path());
        return all;
    }
    // The "lid" of each feed page the app asked for, in order.
    std::vector<std::string> feedPageCursors() const {
        std::vector<std::string> cursors;
        auto reply = base::Json::parse(realtime_testing::get(*standIn_, "__test/fw/requests"));
        if (!reply) return cursors;
        auto envelope = base::as<base::Dictionary>(*reply);
        auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
        auto data = response ? response->objectForKeyAs<base::Dictionary>("data") : nullptr;
        auto list = data ? data->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto path = entry ? stringForKey(entry, "path") : nullptr;
            if (!path || path->utf8() != "v3/fw/fds") continue;
            auto params = entry->objectForKeyAs<base::Dictionary>("params");
            auto lid = params ? stringForKey(params, "lid") : nullptr;
            cursors.push_back(lid ? lid->utf8() : std::string());
        }
        return cursors;
    }
    // The type and feed id of each entry of the first page, as the stand-in gives them to `user`.
    std::vector<std::pair<std::int64_t, std::string>> firstPageFeeds(const std::string& user) {
        testing_support::StandInSession session(*standIn_);
        session.signInAs(user);
        std::vector<std::pair<std::int64_t, std::string>> feeds;
        bool done = false;
        auto request = QVFansGroupRequestManager::getPersonalPage(
            "10201", std::nullopt, 1,
            [&](const base::ObjectPtr& data) {
                auto page = base::as<base::Dictionary>(data);
                auto items = page ? page->objectForKeyAs<base::Array>("items") : nullptr;
                for (std::size_t i = 0; items && i < items->count(); ++i) {
                    auto item = base::as<base::Dictionary>(items->objectAtIndex(i));
                    auto fid = item ? stringForKey(item, "fid") : nullptr;
                    if (fid) feeds.push_back({longLongForKey(item, "type"), fid->utf8()});
                }
                done = true;
            },
            [&](const base::Error&) { done = true; });
        base::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(20));
        return feeds;
    }
    bool follow(const std::string& user, const std::string& anchor) {
        return realtime_testing::post(*standIn_, "__test/account/follow?userId=" + user + "&targetUser=" + anchor, "{}")
                   .find("SUCCESS") != std::string::npos;
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder folder_{"fansfeed"};
    std::string log_;
};

}  // namespace

TEST_F(FansFeedAcceptance, AFollowerReadsTheNoticeFoldedPostsCommentsAndSponsorsAndPagesOn) {
    ASSERT_TRUE(follow("10231", "10201"));
    ASSERT_EQ(runDemo("feed.script", {"--page", "feed", "--aid", "10201"}), 0) << log_;
    const std::string seen = dumps("feed-");
    for (const char* text : {"周末现场欢迎你", "查看全部", "查看全部12条评论", "赞助榜(5)"})
        EXPECT_NE(seen.find(text), std::string::npos) << text;
    for (const char* shot : {"feed-top.png", "sponsor-tip.png", "sponsor-count.png", "sponsor.png", "feed-middle.png", "feed-end.png"}) {
        auto picture = gfx::Bitmap::readPng(folder_.path() / shot);
        EXPECT_TRUE(picture) << shot;
    }
    // The drag to the end asked for the second page after the first page's last post.
    const auto cursors = feedPageCursors();
    ASSERT_GE(cursors.size(), 2u);
    EXPECT_EQ(cursors[0], "-1");
    const auto feeds = firstPageFeeds("10231");
    ASSERT_FALSE(feeds.empty());
    EXPECT_EQ(cursors[1], feeds.back().second);
    const auto firstPost = std::find_if(feeds.begin(), feeds.end(), [](const auto& feed) { return feed.first == 1; });
    ASSERT_NE(firstPost, feeds.end());
    // The 2.5 s hold on the first post's sponsor button (0.3 s, then a frame
    // each 0.08 s: frame 27) chose 50 lollipops, paid from the seeded balance.
    const std::string sponsor = testing_support::readTextFile(folder_.path() / "sponsor.json");
    std::smatch reward;
    ASSERT_TRUE(std::regex_search(sponsor, reward, std::regex(R"re("reward (\d+) x(\d+)")re"))) << sponsor;
    EXPECT_EQ(reward[1].str(), firstPost->second);
    EXPECT_EQ(reward[2].str(), "50");
}

TEST_F(FansFeedAcceptance, PicturesShowTheGroupsTilesOrSayThereAreNone) {
    ASSERT_EQ(runDemo("pictures.script", {"--page", "pictures", "--aid", "10201"}), 0) << log_;
    EXPECT_EQ(dumps("pictures").find("播客还没发图片动态哦，看看其他的吧！"), std::string::npos);
    fs::rename(folder_.path() / "pictures.json", folder_.path() / "wall-pictures.json");
    fs::rename(folder_.path() / "pictures.png", folder_.path() / "wall-pictures.png");
    ASSERT_EQ(runDemo("pictures.script", {"--page", "pictures", "--aid", "10001"}), 0) << log_;
    EXPECT_NE(dumps("pictures").find("播客还没发图片动态哦，看看其他的吧！"), std::string::npos);
}

TEST_F(FansFeedAcceptance, APictureOpensTheViewerWhichZoomsAndSavesIntoTheCameraRoll) {
    ASSERT_TRUE(follow("10231", "10201"));
    fs::create_directories(folder_.path() / "Photos");
    ASSERT_EQ(runDemo("viewer.script", {"--page", "feed", "--aid", "10201"}), 0) << log_;
    for (const char* shot : {"viewer-growing.png", "viewer-full.png", "viewer-zoomed.png", "viewer-saved.png"})
        EXPECT_TRUE(fs::exists(folder_.path() / shot)) << shot;
    int saved = 0;
    for (const auto& entry : fs::directory_iterator(folder_.path() / "Photos" / "Camera Roll"))
        saved += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(saved, 1);
}

TEST_F(FansFeedAcceptance, AnotherFansCommentOffersCopyAndOnlyTheAdministratorDeletesOrKicks) {
    ASSERT_TRUE(follow("10231", "10201"));
    ASSERT_EQ(runDemo("menu.script", {"--page", "feed", "--aid", "10201"}), 0) << log_;
    const std::string fan = dumps("menu");
    EXPECT_NE(fan.find("复制文字"), std::string::npos);
    EXPECT_EQ(fan.find("删除"), std::string::npos);
    EXPECT_EQ(fan.find("踢出"), std::string::npos);
    fs::rename(folder_.path() / "menu.json", folder_.path() / "fan-menu.json");
    fs::rename(folder_.path() / "menu.png", folder_.path() / "fan-menu.png");
    ASSERT_EQ(runDemo("menu.script", {"--page", "feed", "--aid", "10201", "--user", "10211"}), 0) << log_;
    const std::string admin = dumps("menu");
    EXPECT_NE(admin.find("删除"), std::string::npos);
    EXPECT_NE(admin.find("踢出"), std::string::npos);
}

TEST_F(FansFeedAcceptance, ReportingAPictureSendsItsAddressToTheFeedbackService) {
    ASSERT_TRUE(follow("10231", "10201"));
    ASSERT_EQ(runDemo("report.script", {"--page", "feed", "--aid", "10201"}), 0) << log_;
    const std::string feedback = realtime_testing::get(*standIn_, "__test/feedback");
    EXPECT_NE(feedback.find("picUrl"), std::string::npos) << feedback;
    EXPECT_NE(feedback.find("img/cover/"), std::string::npos) << feedback;
    EXPECT_NE(feedback.find("图片不合适"), std::string::npos) << feedback;
}
