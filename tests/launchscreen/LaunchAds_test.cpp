// The launch-ad list against the stand-in: the first request's "-1" sign,
// sorting, dropping ads that ended, storing the list and token, and replies
// that change nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/LaunchScreen/QVLAdAsset.h"
#include "app/LaunchScreen/QVLAdManager.h"
#include "app/LaunchScreen/QVLSAdToken.h"
#include "app/NetWork/BaseRequest.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/webimage/ImageManager.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

// Milliseconds since 1970 of some years, far from now either way.
constexpr long long kYear2001 = 978307200000LL;
constexpr long long kYear2020 = 1577836800000LL;
constexpr long long kYear2030 = 1893456000000LL;
constexpr long long kYear2100 = 4102444800000LL;

class LaunchAdsStandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
    }
    void TearDown() override { session_.reset(); }

    void setReply(const std::string& json) {
        session_->hook("__test/launch-ads?json=" + base::percentEncode(json), kQVRequestTypePost);
    }
    std::vector<std::string> signsSeen() {
        auto data = std::dynamic_pointer_cast<base::Dictionary>(session_->hook("__test/launch-ads"));
        std::vector<std::string> signs;
        auto array = data ? data->objectForKeyAs<base::Array>("signs") : nullptr;
        for (std::size_t i = 0; array && i < array->count(); ++i) {
            auto sign = std::dynamic_pointer_cast<base::String>(array->objectAtIndex(i));
            signs.push_back(sign ? sign->utf8() : "<none>");
        }
        return signs;
    }
    // A manager of its own, once its first refresh has been handled.
    std::shared_ptr<QVLAdManager> refreshedManager() {
        auto manager = QVLAdManager::make();
        EXPECT_TRUE(testing_support::runUntil([&] { return !manager->isRefreshing(); }));
        return manager;
    }
    static std::string names(const std::optional<QVLAdManager::Assets>& assets) {
        if (!assets) return "<none>";
        std::string text;
        for (const auto& asset : *assets) text += (text.empty() ? "" : ",") + asset->name()->utf8();
        return text;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
};

std::unique_ptr<testing_support::StandIn> LaunchAdsStandIn::standIn_;

std::string adItem(const char* name, long long start, std::optional<long long> end, int cover) {
    std::string item = std::string("{\"name\":\"") + name + "\",\"cover\":" + std::to_string(cover) +
                       ",\"start\":" + std::to_string(start) + ",\"link\":\"qv://room/" + std::to_string(cover) + "\"";
    if (end) item += ",\"end\":" + std::to_string(*end);
    return item + "}";
}

TEST_F(LaunchAdsStandIn, TheFirstLaunchSendsMinusOneAndKeepsTheCurrentAdsSortedByStart) {
    setReply(std::string("{\"sign\":\"list-1\",\"timestamp\":") + std::to_string(kYear2020) + ",\"items\":[" +
             adItem("later", kYear2030, kYear2100, 1) + "," + adItem("earlier", kYear2020, kYear2100, 2) + "," +
             adItem("ended", kYear2001, kYear2020, 3) + "," + adItem("endless", kYear2001, std::nullopt, 4) + "]}");
    auto manager = refreshedManager();
    EXPECT_EQ(signsSeen(), (std::vector<std::string>{"-1"}));
    EXPECT_EQ(names(manager->assets()), "earlier,later");
    ASSERT_TRUE(manager->token());
    EXPECT_EQ(manager->token()->tokenString()->utf8(), "list-1");
    EXPECT_DOUBLE_EQ(manager->token()->refreshDate()->timeIntervalSince1970(), double(kYear2020) / 1000);
    const auto& first = manager->assets()->front();
    EXPECT_EQ(first->link()->absoluteString(), "qv://room/2");
    EXPECT_DOUBLE_EQ(first->duration(), 5.0);
    EXPECT_NE(first->fullscreenURL()->absoluteString().find("img/cover/2.png"), std::string::npos);
    // Stored for the next launch, with the pictures on their way into the cache.
    EXPECT_EQ(names(QVLAdAsset::fetchAdAssets()), "earlier,later");
    EXPECT_TRUE(testing_support::runUntil([&] {
        return webimage::ImageManager::shared().imageFromMemoryCache(first->fullscreenURL()->absoluteString()) != nullptr;
    }));

    // The next launch sends the stored sign; the same sign and time change nothing.
    setReply(std::string("{\"sign\":\"list-1\",\"timestamp\":") + std::to_string(kYear2020) + ",\"items\":[" +
             adItem("other", kYear2020, kYear2100, 5) + "]}");
    auto next = refreshedManager();
    EXPECT_EQ(signsSeen(), (std::vector<std::string>{"-1", "list-1"}));
    EXPECT_EQ(names(next->assets()), "earlier,later");
    EXPECT_EQ(names(QVLAdAsset::fetchAdAssets()), "earlier,later");
}

TEST_F(LaunchAdsStandIn, AnEmptyListRemovesTheStoredOneAndKeepsItsToken) {
    setReply(std::string("{\"sign\":\"a\",\"timestamp\":") + std::to_string(kYear2020) + ",\"items\":[" +
             adItem("one", kYear2020, kYear2100, 1) + "]}");
    EXPECT_EQ(names(refreshedManager()->assets()), "one");
    setReply(std::string("{\"sign\":\"b\",\"timestamp\":") + std::to_string(kYear2030) + ",\"items\":[]}");
    auto manager = refreshedManager();
    EXPECT_EQ(names(manager->assets()), "<none>");
    EXPECT_EQ(names(QVLAdAsset::fetchAdAssets()), "<none>");
    EXPECT_EQ(QVLSAdToken::fetchAdToken()->tokenString()->utf8(), "b");
}

TEST_F(LaunchAdsStandIn, AFailedReplyOrOneWithoutSignOrTimeChangesNothing) {
    setReply(std::string("{\"sign\":\"a\",\"timestamp\":") + std::to_string(kYear2020) + ",\"items\":[" +
             adItem("one", kYear2020, kYear2100, 1) + "]}");
    refreshedManager();
    for (const std::string& reply :
         {std::string("{\"fail\":true}"), std::string("{\"timestamp\":") + std::to_string(kYear2030) + ",\"items\":[]}",
          std::string("{\"sign\":\"c\",\"timestamp\":999,\"items\":[]}")}) {
        setReply(reply);
        auto manager = refreshedManager();
        EXPECT_EQ(names(manager->assets()), "one") << reply;
        EXPECT_EQ(manager->token()->tokenString()->utf8(), "a") << reply;
        setReply("{\"fail\":false}");
    }
}

} // namespace
