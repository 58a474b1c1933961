#include "app/NetWork/UserGlobalSetting.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Keychain.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

using qvcore_testing::CoreTestEnvironment;

std::shared_ptr<base::String> s(std::string_view text) { return base::String::make(text); }

void removeStoredUUID() { base::Keychain::shared().remove(UserGlobalSetting::kUUIDService, UserGlobalSetting::kUUIDAccount); }

class PreferenceStoreTest : public CoreTestEnvironment {};

TEST_F(PreferenceStoreTest, FreshInstallationDefaults) {
    EXPECT_FALSE(UserGlobalSetting::hadClosedGiftAnimation());
    EXPECT_FALSE(UserGlobalSetting::hadOpenDanmuku());
    EXPECT_FALSE(UserGlobalSetting::hadAutoPlayAudioUnder3G());
    EXPECT_FALSE(UserGlobalSetting::hadClosedAttentionPrivacy());
    EXPECT_EQ(UserGlobalSetting::selectedApiUrlIndex(), 0);
    EXPECT_FALSE(UserGlobalSetting::isFirstOpened());
    EXPECT_EQ(UserGlobalSetting::lastLoginUserID(), 0);
    EXPECT_EQ(UserGlobalSetting::recommendAttention(), nullptr);
}

TEST_F(PreferenceStoreTest, ValuesPersistAcrossARestart) {
    UserGlobalSetting::setOpenDanmuku(true);
    UserGlobalSetting::setLastLoginUserID(123456789012LL);
    UserGlobalSetting::setSearchHistoryTexts(base::Array::make({s("a"), s("b")}));
    UserGlobalSetting::setRecommendAttention(base::Array::make({s("u1")}));
    UserGlobalSetting::setMedalStageArray(base::Array::make({base::Number::make(3)}), "r9");
    restartProcess();
    EXPECT_TRUE(UserGlobalSetting::hadOpenDanmuku());
    EXPECT_EQ(UserGlobalSetting::lastLoginUserID(), 123456789012LL);
    EXPECT_EQ(UserGlobalSetting::searchHistory()->count(), 2u);
    ASSERT_NE(UserGlobalSetting::recommendAttention(), nullptr);
    EXPECT_EQ(UserGlobalSetting::medalStageArray("r9")->count(), 1u);
    EXPECT_EQ(UserGlobalSetting::medalStageArray(""), nullptr);
}

TEST_F(PreferenceStoreTest, TextSettersIgnoreEmptyOrRemoveOnNone) {
    UserGlobalSetting::setMedalSign("sig-1");
    UserGlobalSetting::setMedalSign("");
    EXPECT_EQ(UserGlobalSetting::medalSign()->utf8(), "sig-1");
    UserGlobalSetting::setCurrentGiftSign(s("gift-sign"));
    UserGlobalSetting::setCurrentGiftSign(nullptr);
    EXPECT_EQ(UserGlobalSetting::currentGiftSign(), nullptr);
}

TEST_F(PreferenceStoreTest, PersonalPackedRatioNeedsANonZeroInteger) {
    struct Case {
        std::string_view stored;
        bool present;
    };
    for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"abc", false}, Case{"30", true}}) {
        UserGlobalSetting::setAppGlobalSwitchMsgLiveRedpack(true, false, s("t"), nullptr, nullptr, nullptr, nullptr,
                                                            nullptr, s(c.stored));
        auto ratio = UserGlobalSetting::getPersonalPackedRatio();
        EXPECT_EQ(ratio != nullptr, c.present) << c.stored;
        if (ratio) {
            EXPECT_EQ(ratio->utf8(), c.stored);
        }
    }
    EXPECT_TRUE(UserGlobalSetting::getLiveRedpack());
    EXPECT_FALSE(UserGlobalSetting::getLiveGift());
    EXPECT_EQ(UserGlobalSetting::getLiveTopic()->utf8(), "t");
    // No ratio given: the stored one stays.
    UserGlobalSetting::setAppGlobalSwitchMsgLiveRedpack(false, false, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr);
    ASSERT_NE(UserGlobalSetting::getPersonalPackedRatio(), nullptr);
    EXPECT_EQ(UserGlobalSetting::getPersonalPackedRatio()->utf8(), "30");
    EXPECT_EQ(UserGlobalSetting::getLiveTopic(), nullptr);
}

TEST_F(PreferenceStoreTest, FirstOpenedFlagBelongsToTheShortVersion) {
    UserGlobalSetting::setIsFirstOpened(true);
    UserGlobalSetting::setCloseGiftAnimation(true);
    EXPECT_TRUE(UserGlobalSetting::isFirstOpened());

    // An update: a bundle with another short version.
    base::testing::TempFolder bundle;
    std::ofstream(bundle / "Info.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key>"
           "<string>9.9.9</string></dict></plist>";
    base::Bundle::setResourcePath(bundle.path());
    restartProcess();
    EXPECT_FALSE(UserGlobalSetting::isFirstOpened());
    EXPECT_TRUE(UserGlobalSetting::hadClosedGiftAnimation());
    base::Bundle::setResourcePath({});
    UserGlobalSetting::resetForTesting();
    EXPECT_TRUE(UserGlobalSetting::isFirstOpened());
}

TEST_F(PreferenceStoreTest, ComboCounterIsPerUser) {
    UserGlobalSetting::setUserSendGiftShowComboCount(5);
    EXPECT_EQ(UserGlobalSetting::getUserSendGiftShowComboCount(), 0) << "no profile: nothing stored";
    QVProfile::setCurrentProfile(QVProfile::initWithUserID("1001"));
    UserGlobalSetting::setUserSendGiftShowComboCount(2);
    EXPECT_EQ(UserGlobalSetting::getUserSendGiftShowComboCount(), 2);
    auto other = QVProfile::initWithUserID("1002");
    QVProfile::resetCurrentForTesting();
    QVProfile::setCurrentProfile(other);
    EXPECT_EQ(UserGlobalSetting::getUserSendGiftShowComboCount(), 0);
}

TEST_F(PreferenceStoreTest, InstallationUUIDIsStableUntilTheItemIsRemoved) {
    std::string first = UserGlobalSetting::getAppUUID();
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first[8], '-');
    EXPECT_EQ(UserGlobalSetting::getAppUUID(), first);
    restartProcess();
    EXPECT_EQ(UserGlobalSetting::getAppUUID(), first);
    removeStoredUUID();
    std::string second = UserGlobalSetting::getAppUUID();
    EXPECT_NE(second, first);
    EXPECT_EQ(UserGlobalSetting::getAppUUID(), second);
}

TEST_F(PreferenceStoreTest, UUIDTheKeychainCannotKeepStaysTheSameInThisProcess) {
    removeStoredUUID();
    // A plain file where the keychain's folder should be: every write fails,
    // even for a user that ignores file permissions.
    auto folder = base::AppFolders::keychains();
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    std::string first = UserGlobalSetting::getAppUUID();
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(UserGlobalSetting::getAppUUID(), first);
    EXPECT_EQ(UserGlobalSetting::getAppUUID(), first);
    std::filesystem::remove(folder);
}

} // namespace
