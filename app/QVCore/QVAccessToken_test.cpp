#include "app/QVCore/QVAccessToken.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/NetWork/QVSettings.h"
#include "app/QVCore/QVAccessTokenCache.h"
#include "app/QVCore/QVCoreUtility.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Class.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Keychain.h"
#include "platform/base/String.h"

namespace {

using qvcore_testing::CoreTestEnvironment;
using qvcore_testing::NotificationLog;

constexpr std::string_view kSecret = "s3cret-K3y-never-in-files";
constexpr std::string_view kTokenText = "tok-9f8e7d6c5b4a";
constexpr std::string_view kZbtk = "zbtk-aa11bb22";

std::shared_ptr<QVAccessToken> signedInToken(std::string_view userID = "10086") {
    return QVAccessToken::make(userID, kQVAccessTokenPlatformQuenVarSignIn, kTokenText, kSecret, kZbtk);
}

std::optional<std::string> keychainItem() {
    return base::Keychain::shared().data(QVSettings::accessTokenCache()->service(), QVAccessTokenCache::kAccount);
}

std::shared_ptr<base::String> guardUUID() {
    return base::UserDefaults::standard().stringForKey(QVAccessTokenCache::kGuardDefaultsKey);
}

class AccessTokenTest : public CoreTestEnvironment {
protected:
    NotificationLog changes{{std::string(QVAccessTokenDidChangeNotification)}};
};

TEST_F(AccessTokenTest, CachedTokenSurvivesARestartFieldByField) {
    auto token = signedInToken();
    QVAccessToken::setCurrentAccessToken(token);
    restartProcess();

    EXPECT_EQ(QVAccessToken::currentAccessToken(), nullptr);
    auto restored = QVSettings::accessTokenCache()->fetchAccessToken();
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored, token);
    EXPECT_TRUE(restored->isEqualToAccessToken(*token));
    EXPECT_EQ(restored->hash(), token->hash());
    EXPECT_EQ(restored->secretKeyText(), kSecret);
    EXPECT_EQ(restored->zbtk()->utf8(), kZbtk);
}

TEST_F(AccessTokenTest, RestoringTheCachedTokenLeavesTheStoreUntouched) {
    QVAccessToken::setCurrentAccessToken(signedInToken());
    restartProcess();
    const auto store = base::AppFolders::dataRoot() / "Library" / "Keychains" / base::Keychain::kStoreFileName;
    auto readStore = [&store] {
        std::ifstream in(store, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = readStore();
    ASSERT_FALSE(before.empty());

    // Each write seals afresh, so a rewrite of the same token would change the file.
    QVAccessToken::setCurrentAccessToken(QVSettings::accessTokenCache()->fetchAccessToken());
    ASSERT_NE(QVAccessToken::currentAccessToken(), nullptr);
    EXPECT_EQ(readStore(), before);

    // Another token is written.
    QVAccessToken::setCurrentAccessToken(signedInToken("10087"));
    EXPECT_NE(readStore(), before);
    restartProcess();
    EXPECT_EQ(QVSettings::accessTokenCache()->fetchAccessToken()->userID()->utf8(), "10087");
}

TEST_F(AccessTokenTest, KeychainTokenIsRefusedAndDeletedWhenTheDefaultsWereWiped) {
    QVAccessToken::setCurrentAccessToken(signedInToken());
    ASSERT_TRUE(keychainItem());
    // A reinstall: the defaults file is gone, the keychain stays.
    base::UserDefaults::standard().synchronize();
    std::filesystem::remove_all(base::AppFolders::preferences());
    restartProcessAsIs();
    ASSERT_EQ(guardUUID(), nullptr);

    EXPECT_EQ(QVSettings::accessTokenCache()->fetchAccessToken(), nullptr);
    EXPECT_FALSE(keychainItem()) << "a token from an earlier installation is deleted";
}

TEST_F(AccessTokenTest, SecretAndTokenStringNeverReachDefaultsOrArchiveFiles) {
    QVAccessToken::setCurrentAccessToken(signedInToken());
    base::UserDefaults::standard().synchronize();
    ASSERT_TRUE(keychainItem());
    EXPECT_EQ(filesContaining(kSecret), std::vector<std::string>{});
    EXPECT_EQ(filesContaining(kTokenText), std::vector<std::string>{});
    EXPECT_EQ(filesContaining(kZbtk), std::vector<std::string>{});
}

TEST_F(AccessTokenTest, DescriptionRedactsTheCredentials) {
    std::string text = signedInToken()->description();
    EXPECT_EQ(text.find(kSecret), std::string::npos);
    EXPECT_EQ(text.find(kTokenText), std::string::npos);
    EXPECT_EQ(text.find(kZbtk), std::string::npos);
    EXPECT_NE(text.find("10086"), std::string::npos);
    EXPECT_NE(text.find(kQVAccessTokenPlatformQuenVarSignIn), std::string::npos);
}

TEST_F(AccessTokenTest, IdentityDecidesWhetherAReplacementHappens) {
    auto token = signedInToken();
    QVAccessToken::setCurrentAccessToken(token);
    ASSERT_EQ(changes.seen.size(), 1u);
    auto firstGuard = guardUUID();
    ASSERT_NE(firstGuard, nullptr);

    // The same object: nothing posted, nothing written.
    base::Keychain::shared().remove(QVSettings::accessTokenCache()->service(), QVAccessTokenCache::kAccount);
    QVAccessToken::setCurrentAccessToken(token);
    EXPECT_EQ(changes.seen.size(), 1u);
    EXPECT_FALSE(keychainItem());

    // An equal but different object: posted and written, with the same guard.
    auto equal = QVAccessToken::create(token->userID(), token->platform(), token->tokenString(), token->secretKey(),
                                       token->zbtk(), token->expirationDate(), token->refreshDate());
    ASSERT_TRUE(equal->isEqual(*token));
    QVAccessToken::setCurrentAccessToken(equal);
    ASSERT_EQ(changes.seen.size(), 2u);
    EXPECT_TRUE(keychainItem());
    EXPECT_TRUE(guardUUID()->isEqual(*firstGuard));
    const auto& info = *changes.seen[1].userInfo;
    EXPECT_EQ(info.objectForKey(QVAccessTokenChangeOldKey), token);
    EXPECT_EQ(info.objectForKey(QVAccessTokenChangeNewKey), equal);
    EXPECT_EQ(changes.seen[1].object, QVAccessToken::classObject().self());
}

TEST_F(AccessTokenTest, RemovingTheTokenClearsItemAndGuardAndCarriesOnlyTheOldOne) {
    auto token = signedInToken();
    QVAccessToken::setCurrentAccessToken(token);
    QVAccessToken::setCurrentAccessToken(nullptr);
    EXPECT_EQ(QVAccessToken::currentAccessToken(), nullptr);
    EXPECT_FALSE(keychainItem());
    EXPECT_EQ(guardUUID(), nullptr);
    ASSERT_EQ(changes.seen.size(), 2u);
    EXPECT_EQ(changes.seen[1].userInfo->objectForKey(QVAccessTokenChangeOldKey), token);
    EXPECT_EQ(changes.seen[1].userInfo->objectForKey(QVAccessTokenChangeNewKey), nullptr);

    QVAccessToken::setCurrentAccessToken(nullptr);
    EXPECT_EQ(changes.seen.size(), 2u) << "no token to remove: nothing at all";

    // The first store after a clear makes a new guard.
    QVAccessToken::setCurrentAccessToken(signedInToken());
    EXPECT_NE(guardUUID(), nullptr);
}

TEST_F(AccessTokenTest, UncachedTokensNeverReachTheKeychain) {
    auto tourist = QVAccessToken::make("", kQVAccessTokenPlatformTourist, "tourist-token", "tourist-secret");
    QVAccessToken::setCurrentAccessToken(tourist, false);
    EXPECT_EQ(QVAccessToken::currentAccessToken(), tourist);
    EXPECT_FALSE(keychainItem());
    EXPECT_EQ(changes.seen.size(), 1u);
    EXPECT_TRUE(tourist->canSignRequests());
    EXPECT_FALSE(tourist->belongsToUser());
}

TEST_F(AccessTokenTest, DamagedKeychainItemIsClearedAndNothingRestored) {
    QVAccessToken::setCurrentAccessToken(signedInToken());
    base::Keychain::shared().setData(QVSettings::accessTokenCache()->service(), QVAccessTokenCache::kAccount,
                                     "not an archive at all");
    EXPECT_EQ(QVSettings::accessTokenCache()->fetchAccessToken(), nullptr);
    EXPECT_FALSE(keychainItem());
    EXPECT_EQ(guardUUID(), nullptr);
}

TEST(AccessTokenValue, EqualityNeedsEveryFieldPresentOnBothSides) {
    auto tourist = QVAccessToken::make("", kQVAccessTokenPlatformTourist, "abcdefg", "hijklmn");
    auto same = QVAccessToken::create(tourist->userID(), tourist->platform(), tourist->tokenString(),
                                      tourist->secretKey(), tourist->zbtk(), tourist->expirationDate(),
                                      tourist->refreshDate());
    EXPECT_FALSE(tourist->isEqual(*same)) << "absent never equals absent";
    EXPECT_TRUE(tourist->isEqual(*tourist));
    EXPECT_EQ(tourist->copy(), tourist);
}

TEST(AccessTokenValue, ArchiveRoundTripsAndDamagedBytesGiveAnError) {
    auto token = QVAccessToken::make("7", kQVAccessTokenPlatformWechat, "abcdefgh", "ijklmnop", "z");
    auto bytes = token->archivedBytes();
    ASSERT_TRUE(bytes);
    auto back = QVAccessToken::fromArchivedBytes(*bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE((*back)->isEqual(*token));

    for (std::string damaged : {std::string(), std::string("garbage"), bytes->substr(0, bytes->size() / 2)}) {
        EXPECT_FALSE(QVAccessToken::fromArchivedBytes(damaged)) << damaged.size();
    }
}

TEST(AccessTokenValue, SigningAndSignedInRulesCountCharacters) {
    struct Case {
        std::string_view userID, token, secret;
        bool signs, belongs;
    };
    const Case cases[] = {
        {"12", "123456", "123456", true, true},
        {"1", "123456", "123456", true, false},
        {"", "12345", "123456", false, false},
        {"99", "123456", "12345", false, true},
    };
    for (const auto& c : cases) {
        auto token = QVAccessToken::make(c.userID, kQVAccessTokenPlatformQuenVarSignIn, c.token, c.secret);
        EXPECT_EQ(token->canSignRequests(), c.signs) << c.token << "/" << c.secret;
        EXPECT_EQ(token->belongsToUser(), c.belongs) << c.userID;
    }
}

TEST_F(AccessTokenTest, CoreUtilityNamesThePlatformOfTheCurrentToken) {
    EXPECT_FALSE(QVCoreUtility::loginFromWechat());
    EXPECT_EQ(QVCoreUtility::loginFromPlatform(), nullptr);
    struct Case {
        std::string_view platform;
        bool wechat, qq, weibo;
    };
    const Case cases[] = {
        {kQVAccessTokenPlatformWechat, true, false, false},
        {kQVAccessTokenPlatformTencentQQ, false, true, false},
        {kQVAccessTokenPlatformSinaWeibo, false, false, true},
        {kQVAccessTokenPlatformQuenVarSignIn, false, false, false},
        {kQVAccessTokenPlatformTourist, false, false, false},
    };
    for (const auto& c : cases) {
        QVAccessToken::setCurrentAccessToken(QVAccessToken::make("5", c.platform, "abcdefg", "hijklmn"), false);
        EXPECT_EQ(QVCoreUtility::loginFromWechat(), c.wechat) << c.platform;
        EXPECT_EQ(QVCoreUtility::loginFromTencentQQ(), c.qq) << c.platform;
        EXPECT_EQ(QVCoreUtility::loginFromSinaWeibo(), c.weibo) << c.platform;
    }
}

} // namespace
