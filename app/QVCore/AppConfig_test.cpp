#include "app/QVCore/AppConfig.h"

#include <gtest/gtest.h>

#include "app/QVCore/VersionUpdateObject.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/Array.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

using qvcore_testing::CoreTestEnvironment;

base::ObjectPtr configString(std::string_view text) { return base::String::make(text); }

void storeExtraUrls() {
    base::UserDefaults::standard().setObject(
        base::Array::make({configString("http://10.1.1.1/"), configString("http://10.1.1.2/"), configString("http://10.1.1.3/")}), "test_apiUrls");
}

class AppConfigTest : public CoreTestEnvironment {};

TEST_F(AppConfigTest, WithNothingStoredTheProductionUrlIsUsed) {
    AppConfig config;
    EXPECT_EQ(config.apiUrls->count(), AppConfig::kBuiltInApiUrlCount);
    EXPECT_EQ(config.getApiUrl(), AppConfig::productionApiUrl());
    EXPECT_EQ(config.getCaptchUrl(), AppConfig::productionApiUrl() + "v1/captcha/get");
    EXPECT_EQ(config.channelNameText(), "App Store");
    EXPECT_EQ(config.channelIDText(), AppConfig::kBuiltInChannelID);
    EXPECT_FALSE(config.versionText().empty());
}

TEST_F(AppConfigTest, StoredIndexSelectsAndOutOfRangeFallsBackToProduction) {
    storeExtraUrls();
    struct Case {
        std::int64_t stored;
        std::string expected;
    };
    const Case cases[] = {
        {25, "http://10.1.1.1/"},
        {27, "http://10.1.1.3/"},
        {28, AppConfig::productionApiUrl()},
        {500, AppConfig::productionApiUrl()},
        {-1, AppConfig::productionApiUrl()},
    };
    for (const auto& c : cases) {
        storeExtraUrls();
        UserGlobalSetting::setSelectedApiUrlIndex(c.stored);
        AppConfig config;
        // Only builds for testers keep the stored test URLs.
        EXPECT_EQ(config.apiUrls->count(), AppConfig::kDeveloperBuild ? 28u : AppConfig::kBuiltInApiUrlCount);
        EXPECT_EQ(config.getApiUrl(), AppConfig::kDeveloperBuild ? c.expected : AppConfig::productionApiUrl()) << c.stored;
    }
}

TEST_F(AppConfigTest, BuildsForUsersForgetStoredTestUrls) {
    storeExtraUrls();
    AppConfig config;
    EXPECT_EQ(base::UserDefaults::standard().arrayForKey("test_apiUrls") != nullptr, AppConfig::kDeveloperBuild);
}

TEST_F(AppConfigTest, AnAddedApiUrlMustBeHttpsOnAnAllowedHost) {
    base::DeviceSettings::shared().setSetting("apiHostAllowList", "api.test.example, dev.test.example");
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {{"https://api.test.example/", true},      {"https://dev.test.example:8443/v/", true},
                 {"http://api.test.example/", false},      {"https://other.example/", false},
                 {"https://api.test.example.evil/", false}, {"api.test.example", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(AppConfig::isAllowedTestApiUrl(c.url), c.allowed) << c.url;
    base::DeviceSettings::shared().removeSetting("apiHostAllowList");
}

TEST_F(AppConfigTest, CommandLineUrlBecomesIndexZeroWhateverIsStored) {
    UserGlobalSetting::setSelectedApiUrlIndex(3);
    AppConfig::setApiUrlOverride("http://127.0.0.1:41234");
    QVApp::resetForTesting();
    auto config = QVApp::sharedApp().config();
    EXPECT_EQ(config->selectedIndex, 0);
    EXPECT_EQ(config->getApiUrl(), "http://127.0.0.1:41234/");
    EXPECT_EQ(config->apiUrls->count(), AppConfig::kBuiltInApiUrlCount);
    EXPECT_EQ(AppConfig::imageServerBaseUrl(), "http://127.0.0.1:41234/");
}

TEST_F(AppConfigTest, TheMobileSiteIsTheApiOriginUnlessSet) {
    AppConfig::setApiUrlOverride("http://127.0.0.1:41234/api/");
    QVApp::resetForTesting();
    auto config = QVApp::sharedApp().config();
    EXPECT_EQ(config->mobileSiteBase(), "http://127.0.0.1:41234");
    AppConfig::setMobileSiteBaseOverride("https://m.quenvar.example/");
    EXPECT_EQ(config->mobileSiteBase(), "https://m.quenvar.example");
    AppConfig::setMobileSiteBaseOverride("");
    EXPECT_EQ(config->mobileSiteBase(), "http://127.0.0.1:41234");
    AppConfig::setApiUrlOverride("");
}

TEST_F(AppConfigTest, BoundChannelReplacesTheIdButNotTheName) {
    UserGlobalSetting::setCpsBindedChannelId("");
    UserGlobalSetting::setCpsBindedChannelId("promo-77");
    AppConfig config;
    EXPECT_EQ(config.channelIDText(), "promo-77");
    EXPECT_EQ(config.channelNameText(), "App Store");
}

TEST_F(AppConfigTest, ConfigurationIsReadFromTheStoresAtEveryLaunch) {
    storeExtraUrls();
    UserGlobalSetting::setSelectedApiUrlIndex(26);
    restartProcess();
    EXPECT_EQ(QVApp::sharedApp().config()->getApiUrl(),
              AppConfig::kDeveloperBuild ? "http://10.1.1.2/" : AppConfig::productionApiUrl());
}

TEST(VersionUpdateRecord, ReadsTheReplyWithDefaults) {
    auto empty = VersionUpdateObject::initWithDic(base::Dictionary::make());
    EXPECT_EQ(empty->type, 0);
    ASSERT_NE(empty->link, nullptr);
    EXPECT_EQ(empty->link->utf8(), "");
    EXPECT_EQ(empty->lastVersion->utf8(), "");

    auto forced = VersionUpdateObject::initWithDic(base::Dictionary::make(
        {{"tactics", configString("2")}, {"link", configString("http://dl.example/")}, {"version", configString("3.3.0")}}));
    EXPECT_TRUE(forced->isForced());
    EXPECT_EQ(forced->link->utf8(), "http://dl.example/");
    EXPECT_EQ(forced->lastVersion->utf8(), "3.3.0");

    EXPECT_EQ(VersionUpdateObject::initWithDic(nullptr)->type, 0);
}

} // namespace
