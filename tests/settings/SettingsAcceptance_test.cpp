// Settings as 看客老王 (10101) meets them: the headless app scripted against
// the stand-in. The first run turns the gift effects off and the follow
// privacy on (the test then refuses the next privacy change, which snaps
// back), opens the black list, sends feedback, counts seven taps on the
// about screen's version and runs the network diagnosis over the stand-in's
// port and a closed one; the second run finds the gift effects still off
// and signs out; signed in again, he reports the phone broadcast 20004 from
// its more menu.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Bitmap.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/ShotPixels.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A loopback port nothing listens on: bound, read, closed.
int settingsClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::size_t settingsCount(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class SettingsAcceptance : public testing_support::HeadlessAppTest {
protected:
    void control(const std::string& path, const std::string& json) {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    base::ObjectPtr hook(const std::string& path) {
        testing_support::StandInSession session(*standIn_);
        return session.hook(path);
    }
    // The "flag" of each privacy change 10101 asked for, in order.
    std::vector<std::string> privacyFlags() {
        std::vector<std::string> out;
        auto state = base::as<base::Dictionary>(hook("__test/room/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto action = entry ? entry->objectForKeyAs<base::String>("action") : nullptr;
            auto by = entry ? entry->objectForKeyAs<base::Number>("by") : nullptr;
            if (!action || action->utf8() != "v1/user/set_fanauth" || !by || by->longLongValue() != 10101) continue;
            auto query = entry->objectForKeyAs<base::Dictionary>("query");
            auto flag = query ? query->objectForKeyAs<base::String>("flag") : nullptr;
            out.push_back(flag ? flag->utf8() : "");
        }
        return out;
    }
    std::size_t requestsTo(const std::string& path) {
        auto data = base::as<base::Dictionary>(hook("__test/log"));
        auto log = data ? data->objectForKeyAs<base::Array>("log") : nullptr;
        std::size_t count = 0;
        for (std::size_t i = 0; log && i < log->count(); ++i) {
            auto entry = base::as<base::Dictionary>(log->objectAtIndex(i));
            auto taken = entry ? entry->objectForKeyAs<base::String>("path") : nullptr;
            count += taken && taken->utf8() == path;
        }
        return count;
    }
    std::vector<std::string> feedbackContents() {
        std::vector<std::string> out;
        auto data = base::as<base::Dictionary>(hook("__test/feedback"));
        auto posts = data ? data->objectForKeyAs<base::Array>("posts") : nullptr;
        for (std::size_t i = 0; posts && i < posts->count(); ++i) {
            auto post = base::as<base::Dictionary>(posts->objectAtIndex(i));
            auto content = post ? post->objectForKeyAs<base::String>("content") : nullptr;
            if (content) out.push_back(content->utf8());
        }
        return out;
    }
    // The stand-in's records of reports by 10101, in order.
    std::vector<std::shared_ptr<base::Dictionary>> reports() {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto state = base::as<base::Dictionary>(hook("__test/room/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto action = entry ? entry->objectForKeyAs<base::String>("action") : nullptr;
            auto by = entry ? entry->objectForKeyAs<base::Number>("by") : nullptr;
            if (action && action->utf8() == "v1/anchor/inform" && by && by->longLongValue() == 10101) out.push_back(entry);
        }
        return out;
    }
    void TearDown() override {
        control("__test/fault/clear", "{}");
        testing_support::keepShots("QV_SETTINGS_SHOTS", folder_.path(), {".png", ".json", ".log"});
    }
};

TEST_F(SettingsAcceptance, WangWalksHisSettings) {
    ASSERT_TRUE(standIn_->ready());
    control("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    control("__test/feedback/clear", "{}");
    // The feedback's answer waits: room for the test to refuse the next privacy change.
    control("__test/fault", R"({"path":"sim/feedback","mode":"delay","ms":6000,"count":1})");
    const auto home = signedInHome("10101", "wang");
    const auto api = base::URL::URLWithString(standIn_->baseUrl());
    ASSERT_TRUE(api && api->port());
    const int closed = settingsClosedPort();
    fs::create_directories(home / "Library" / "Preferences");
    std::ofstream(home / "Library" / "Preferences" / "device.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        << "<key>networkType</key><string>wifi</string>"
        << "<key>diagnosisDomains</key><string>127.0.0.1:" << *api->port() << ",localhost:" << closed << "</string>"
        << "</dict></plist>\n";

    const std::size_t privacyRequestsBefore = requestsTo("v1/user/set_fanauth");
    pid_t app = startScriptFile(QV_QUENVAR_PATH, home, fs::path(QV_SETTINGS_SCRIPTS) / "settings.script");
    ASSERT_GT(app, 0);
    bool ok = testing_support::awaitFile(shot("02-privacy-on.png"), 300s, app);
    const std::vector<std::string> flagsOn = ok ? privacyFlags() : std::vector<std::string>{};
    if (ok) control("__test/fault", R"({"path":"v1/user/set_fanauth","mode":"status","count":1})");
    ok = ok && testing_support::awaitFile(shot("07-diagnosis.json"), 600s, app);
    int result = finish(app);
    ASSERT_TRUE(ok) << log("settings");
    EXPECT_EQ(result, 0) << log("settings");

    // The privacy switch: on at the server; the change back was asked for and
    // refused before it reached the account, which keeps its follows hidden.
    EXPECT_EQ(flagsOn, (std::vector<std::string>{"1"}));
    EXPECT_EQ(privacyFlags(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(requestsTo("v1/user/set_fanauth") - privacyRequestsBefore, 2u);
    // The feedback reached the recorder.
    const auto contents = feedbackContents();
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_NE(contents[0].find("声音有点小"), std::string::npos);
    // The report: the header once, the network type, five times for the
    // stand-in and five "超时" for the closed port, and a traceroute.
    const std::string report = testing_support::readTextFile(shot("07-diagnosis.json"));
    EXPECT_EQ(settingsCount(report, "开始诊断..."), 1u) << report;
    EXPECT_EQ(settingsCount(report, "诊断域名"), 2u) << report;
    EXPECT_EQ(settingsCount(report, "当前联网类型: wifi"), 2u);
    EXPECT_EQ(settingsCount(report, "'s time="), 10u) << report;
    EXPECT_EQ(settingsCount(report, "'s time=超时"), 5u) << report;
    EXPECT_EQ(settingsCount(report, "平均="), 1u) << report;
    EXPECT_GE(settingsCount(report, "开始traceroute..."), 1u) << report;
    EXPECT_EQ(settingsCount(report, "网络诊断结束"), 1u);

    // A second run on the same home: the gift effects stay off; then sign-out.
    app = startScriptFile(QV_QUENVAR_PATH, home, fs::path(QV_SETTINGS_SCRIPTS) / "settings-again.script");
    ASSERT_GT(app, 0);
    result = finish(app);
    EXPECT_EQ(result, 0) << log("settings-again");

    // Signed in again, he reports 20004 for "涉黄行为" with 120 characters.
    const std::size_t reportsBefore = reports().size();
    const auto signedInAgain = signedInHome("10101", "wang-again");
    app = startScriptFile(QV_QUENVAR_PATH, signedInAgain, fs::path(QV_SETTINGS_SCRIPTS) / "settings-report.script");
    ASSERT_GT(app, 0);
    result = finish(app);
    EXPECT_EQ(result, 0) << log("settings-report.script");
    const auto sent = reports();
    ASSERT_EQ(sent.size(), reportsBefore + 1) << log("settings-report.script");
    const auto& inform = sent.back();
    auto field = [&](const char* key) {
        auto value = inform->objectForKeyAs<base::String>(key);
        return value ? value->utf8() : std::string("(none)");
    };
    auto taken = inform->objectForKeyAs<base::Number>("taken");
    EXPECT_TRUE(taken && taken->boolValue()) << field("message");
    EXPECT_EQ(field("informType"), "2");
    EXPECT_EQ(field("anchorUser"), "10004");
    EXPECT_EQ(field("fkRoom"), "20004");
    EXPECT_EQ(field("contentType"), "multipart/form-data");
    EXPECT_EQ(field("imageType"), "png");
    // The typed twelve characters ten times, kept at the first hundred.
    std::string kept;
    for (int i = 0; i < 10; ++i) kept += "主播直播时有低俗动作言语";
    kept.resize(100 * std::string("主").size());
    EXPECT_EQ(field("informReason"), kept);
    auto fields = inform->objectForKeyAs<base::Array>("fields");
    std::vector<std::string> names;
    for (std::size_t i = 0; fields && i < fields->count(); ++i)
        if (auto name = base::as<base::String>(fields->objectAtIndex(i))) names.push_back(name->utf8());
    EXPECT_EQ(names, (std::vector<std::string>{"anchorUser", "fkRoom", "informImg", "informReason", "informType"}));

    // The switches as the shots show them: yellow where on. The gift effects
    // on at first, off on the second run; the privacy switch on after the
    // refused change.
    const gfx::Color on = gfx::Color::fromRgb(0xFFD855);
    const gfx::Rect giftSwitch{310, 236, 46, 26};
    const gfx::Rect privacySwitch{310, 138, 46, 26};
    auto first = gfx::Bitmap::readPng(shot("01-settings.png"));
    ASSERT_TRUE(first.ok());
    EXPECT_GT(testing_support::pixelsLike(*first, on, giftSwitch, 0.05), 400);
    EXPECT_LT(testing_support::pixelsLike(*first, on, privacySwitch, 0.05), 50);
    auto refused = gfx::Bitmap::readPng(shot("05-privacy-refused.png"));
    ASSERT_TRUE(refused.ok());
    EXPECT_GT(testing_support::pixelsLike(*refused, on, privacySwitch, 0.05), 400);
    EXPECT_LT(testing_support::pixelsLike(*refused, on, giftSwitch, 0.05), 50);
    auto again = gfx::Bitmap::readPng(shot("08-gift-still-off.png"));
    ASSERT_TRUE(again.ok());
    EXPECT_LT(testing_support::pixelsLike(*again, on, giftSwitch, 0.05), 50);
    EXPECT_GT(testing_support::pixelsLike(*again, on, privacySwitch, 0.05), 400);
}

} // namespace
