#include "app/QVCore/AppUser.h"

#include <gtest/gtest.h>

#include "app/QVCore/QVAddress.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

using qvcore_testing::CoreTestEnvironment;

base::ObjectPtr userString(std::string_view text) { return base::String::make(text); }
std::shared_ptr<base::String> s(std::string_view text) { return base::String::make(text); }

std::shared_ptr<QVProfile> installedProfile() {
    auto profile = QVProfile::profileWithUserInfo(base::Dictionary::make({
        {"id", userString("501")}, {"nickName", userString("anchor")}, {"city", userString("110105")}, {"coins", base::Number::make(9)}}));
    QVProfile::setCurrentProfile(profile);
    return profile;
}

class AppUserTest : public CoreTestEnvironment {};

TEST_F(AppUserTest, WithoutAProfileEverythingIsEmptyAndWritesAreDropped) {
    AppUser user;
    EXPECT_EQ(user.coins(), 0);
    EXPECT_EQ(user.userName(), nullptr);
    EXPECT_FALSE(user.isLogined());
    EXPECT_EQ(user.token(), nullptr);
    user.setUserName(s("x"));
    EXPECT_EQ(user.userName(), nullptr);
}

TEST_F(AppUserTest, ReadsAndWritesTheCurrentProfileInPlace) {
    auto profile = installedProfile();
    AppUser user;
    user.setUserId(s("other"));
    EXPECT_EQ(user.userId()->utf8(), "501");

    struct Case {
        std::int64_t given, stored;
    };
    for (const Case& c : {Case{-5, 0}, Case{120, 120}, Case{0, 0}}) {
        user.setCoins(c.given);
        EXPECT_EQ(profile->idealMoney, c.stored) << c.given;
    }

    user.setBirthday(s("1999-02-03"));
    EXPECT_EQ(user.birthday()->utf8(), "1999-02-03");
    user.setHeadUrl(s("http://img.example/a.png"));
    EXPECT_EQ(profile->avatarURL->absoluteString(), "http://img.example/a.png");

    // Edits in place neither store nor announce.
    user.setUserName(s("renamed"));
    EXPECT_EQ(profile->username->utf8(), "renamed");
    EXPECT_EQ(QVProfile::fetchCachedProfile()->username->utf8(), "anchor");
}

TEST_F(AppUserTest, CityAndProvinceBuildNewAddressesWithoutTheCode) {
    auto profile = installedProfile();
    auto before = profile->address;
    ASSERT_EQ(before->postalCode()->utf8(), "110105");
    AppUser user;
    user.setCityName(s("海淀区"));
    EXPECT_NE(profile->address, before);
    EXPECT_EQ(profile->address->state()->utf8(), "北京市");
    EXPECT_EQ(profile->address->city()->utf8(), "海淀区");
    EXPECT_EQ(profile->address->postalCode(), nullptr);
    EXPECT_EQ(profile->cityID->utf8(), "110105");
    user.setProvince(s("天津市"));
    EXPECT_EQ(user.province()->utf8(), "天津市");
    EXPECT_EQ(user.cityName()->utf8(), "海淀区");
}

TEST_F(AppUserTest, TokenFollowsTheCurrentAccessToken) {
    AppUser user;
    QVAccessToken::setCurrentAccessToken(QVAccessToken::make("501", kQVAccessTokenPlatformWechat, "first-token", "key-1"),
                                         false);
    EXPECT_EQ(user.token()->utf8(), "first-token");
    QVAccessToken::setCurrentAccessToken(QVAccessToken::make("501", kQVAccessTokenPlatformWechat, "second-token", "key-2"),
                                         false);
    EXPECT_EQ(user.token()->utf8(), "second-token");
    EXPECT_EQ(user.secretKey()->utf8(), "key-2");
}

TEST_F(AppUserTest, ArchiveKeepsOwnFieldsWritesProfileValuesAndNoCredentials) {
    auto profile = installedProfile();
    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::make("501", kQVAccessTokenPlatformQuenVarSignIn, "archived-token-text", "archived-secret-text"),
        false);
    auto user = std::make_shared<AppUser>();
    user->notice = s("tonight");
    user->firstPlayTimeStr = s("2015-01-02");
    user->setGender(1);
    auto bytes = base::KeyedArchiver::archivedBytes(user);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find("archived-secret-text"), std::string::npos);
    EXPECT_EQ(bytes->find("archived-token-text"), std::string::npos);

    // The per-user object store file carries no credentials either.
    ASSERT_TRUE(ToolsHelper::setObjectToFile(user, "UserObject", 501));
    EXPECT_EQ(filesContaining("archived-secret-text"), std::vector<std::string>{});

    profile->gender = 0;
    auto back = base::KeyedUnarchiver::unarchivedObjectOfClass<AppUser>(*bytes, {"AppUser"});
    ASSERT_TRUE(back);
    ASSERT_NE(*back, nullptr);
    EXPECT_EQ((*back)->notice->utf8(), "tonight");
    EXPECT_EQ((*back)->firstPlayTimeStr->utf8(), "2015-01-02");
    EXPECT_EQ(profile->gender, 1) << "decoding writes into the current profile";
    EXPECT_EQ((*back)->userId()->utf8(), "501");
}

TEST_F(AppUserTest, AppObjectKnowsTheRoomHolder) {
    installedProfile();
    EXPECT_TRUE(QVApp::sharedApp().amIRoomHolder("501"));
    EXPECT_FALSE(QVApp::sharedApp().amIRoomHolder("502"));
}

} // namespace
