#include "app/QVCore/QVProfile.h"

#include <gtest/gtest.h>

#include "app/QVCore/QVAddress.h"
#include "app/QVCore/QVProgram.h"
#include "app/QVCore/QVProgramPeople.h"
#include "app/QVCore/QVPromo.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

using qvcore_testing::CoreTestEnvironment;
using qvcore_testing::NotificationLog;

base::ObjectPtr profileString(std::string_view text) { return base::String::make(text); }

std::shared_ptr<base::Dictionary> fullReply() {
    return base::Dictionary::make({
        {"id", base::Number::make(10086)},
        {"nickName", profileString("小岚")},
        {"faceUrl", profileString("http://img.example/face/1.png")},
        {"city", profileString("110105")},
        {"birthday", profileString("1990-05-17")},
        {"posterUrl", profileString("http://img.example/poster/1.png")},
        {"phone", profileString("13800000000")},
        {"sign", profileString("hello")},
        {"isAnchor", base::Number::make(1)},
        {"logined", base::Number::make(true)},
        {"banSpeak", base::Number::make(0)},
        {"kickOut", profileString("1")},
        {"gender", profileString("2")},
        {"guizuLevel", base::Number::make(3)},
        {"anchorLevel", base::Number::make(12)},
        {"hasExp", base::Number::make(5000000000LL)},
        {"needExp", base::Number::make(77)},
        {"newFeeds", base::Number::make(4)},
        {"firstPlayTimeStr", profileString("2015-01-02")},
        {"notice", profileString("not a date")},
    });
}

class ProfileTest : public CoreTestEnvironment {
protected:
    NotificationLog changes{{std::string(QVProfileDidChangeNotification)}};
};

TEST(ProfileBuilder, ReadsTheUserReply) {
    auto profile = QVProfile::profileWithUserInfo(fullReply());
    EXPECT_EQ(profile->userIDText(), "10086");
    EXPECT_EQ(profile->username->utf8(), "小岚");
    EXPECT_EQ(profile->avatarURL->absoluteString(), "http://img.example/face/1.png");
    EXPECT_EQ(profile->cityID->utf8(), "110105");
    ASSERT_NE(profile->birthday, nullptr);
    EXPECT_EQ(DateQVAdd::stringWithFormat(*profile->birthday, "yyyy-MM-dd"), "1990-05-17");
    EXPECT_EQ(profile->introduction->utf8(), "hello");
    EXPECT_TRUE(profile->isAuthor);
    EXPECT_TRUE(profile->isLogged);
    EXPECT_FALSE(profile->isBanSpeak);
    EXPECT_TRUE(profile->isKickOut);
    EXPECT_EQ(profile->gender, 2) << "numbers in text form still count";
    EXPECT_EQ(profile->level, 3);
    EXPECT_EQ(profile->authorLevel, 12);
    EXPECT_EQ(profile->currentEXP, 5000000000LL);
    EXPECT_EQ(profile->idealMoney, 0) << "no coins in the reply";
    EXPECT_EQ(profile->unreadNewsfeedNumber, 4);
    ASSERT_NE(profile->address, nullptr);
    EXPECT_EQ(profile->address->state()->utf8(), "北京市");
    EXPECT_EQ(profile->address->city()->utf8(), "朝阳区");
    EXPECT_EQ(profile->address->postalCode()->utf8(), "110105");
    EXPECT_EQ(profile->address->country(), nullptr);

    ASSERT_NE(profile->firstProgram, nullptr);
    ASSERT_NE(profile->firstProgram->start, nullptr);
    ASSERT_EQ(profile->firstProgram->hosts->count(), 1u);
    auto host = base::as<QVHost>(profile->firstProgram->hosts->objectAtIndex(0));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->ID->utf8(), "10086");
    ASSERT_NE(profile->promo, nullptr);
    ASSERT_NE(profile->promo->program, nullptr);
    EXPECT_EQ(profile->promo->program->start, nullptr) << "an unparseable notice leaves the start absent";
    EXPECT_NE(profile->refreshDate, nullptr);
}

TEST(ProfileBuilder, DatesCityCodesAndShapesOfTheReply) {
    struct Case {
        std::string_view birthday;
        bool parses;
    };
    for (const Case& c : {Case{"2001-12-31", true}, Case{"2001/12/31", false}, Case{"", false}}) {
        auto profile = QVProfile::profileWithUserInfo(base::Dictionary::make({{"birthday", profileString(c.birthday)}}));
        EXPECT_EQ(profile->birthday != nullptr, c.parses) << c.birthday;
    }
    auto unknownCity = QVProfile::profileWithUserInfo(base::Dictionary::make({{"city", profileString("999999")}}));
    EXPECT_EQ(unknownCity->address->state(), nullptr);
    EXPECT_EQ(unknownCity->address->postalCode()->utf8(), "999999");

    auto notADictionary = QVProfile::profileWithUserInfo(base::Array::make({profileString("x")}));
    EXPECT_EQ(notADictionary->userID(), nullptr);
    EXPECT_EQ(notADictionary->idealMoney, 0);
}

TEST(ProfileValue, CopyCarriesEveryFieldWithOwnAddressAndShows) {
    auto profile = QVProfile::profileWithUserInfo(fullReply());
    profile->idealMoney = 42;
    auto copy = base::as<QVProfile>(profile->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, profile);
    EXPECT_EQ(copy->cityID->utf8(), "110105");
    EXPECT_EQ(copy->unreadNewsfeedNumber, 4);
    EXPECT_NE(copy->address, profile->address);
    EXPECT_NE(copy->firstProgram, profile->firstProgram);
    EXPECT_NE(copy->promo, profile->promo);
    EXPECT_EQ(copy->promo->program, profile->promo->program) << "a promo copy shares its program";
    EXPECT_FALSE(copy->isEqual(*profile)) << "its own address has no country, so it matches nothing else";
    copy->address = profile->address;
    EXPECT_TRUE(copy->isEqual(*profile));
    EXPECT_EQ(copy->hash(), profile->hash());

    auto host = QVProgramPeople::create<QVHost>(base::String::make("1"), nullptr, nullptr);
    auto hostCopy = base::as<QVHost>(host->copy());
    ASSERT_NE(hostCopy, nullptr) << "a host copy is a host";
    EXPECT_EQ(hostCopy->ID->utf8(), "1");
}

TEST(ProfileValue, EqualityIgnoresTheUncomparedFieldsAndNeedsPresentOnes) {
    auto profile = QVProfile::profileWithUserInfo(fullReply());
    auto other = base::as<QVProfile>(profile->copy());
    other->cityID = base::String::make("1");
    other->introduction = nullptr;
    EXPECT_FALSE(other->isEqualToProfile(*profile));
    // Addresses the builder makes have no country, so they match only when shared.
    other->address = profile->address;
    EXPECT_TRUE(other->isEqualToProfile(*profile));
    other->phoneNumber = nullptr;
    EXPECT_FALSE(other->isEqualToProfile(*profile));
}

TEST(ProfileValue, ArchiveGivesEveryFieldBackAndDamagedBytesGiveAnError) {
    auto profile = QVProfile::profileWithUserInfo(fullReply());
    profile->idealMoney = 1234567890123LL;
    auto bytes = profile->archivedBytes();
    ASSERT_TRUE(bytes);
    auto back = QVProfile::fromArchivedBytes(*bytes);
    ASSERT_TRUE(back);
    const QVProfile& p = **back;
    EXPECT_EQ(p.userIDText(), "10086");
    EXPECT_EQ(p.cityID->utf8(), "110105");
    EXPECT_EQ(p.introduction->utf8(), "hello");
    EXPECT_EQ(p.idealMoney, 1234567890123LL);
    EXPECT_TRUE(p.isKickOut);
    EXPECT_FALSE(p.address->isEqual(*profile->address)) << "no country: equal only as the same object";
    EXPECT_EQ(p.address->city()->utf8(), "朝阳区");
    EXPECT_EQ(base::as<QVHost>(p.firstProgram->hosts->objectAtIndex(0))->name->utf8(), "小岚");
    EXPECT_TRUE(p.refreshDate->isEqual(*profile->refreshDate));
    EXPECT_EQ(p.avatarURL->absoluteString(), profile->avatarURL->absoluteString());

    for (std::string damaged : {std::string("junk"), bytes->substr(0, bytes->size() - 7)}) {
        EXPECT_FALSE(QVProfile::fromArchivedBytes(damaged));
    }
}

TEST_F(ProfileTest, InstalledProfileSurvivesARestart) {
    auto profile = QVProfile::profileWithUserInfo(fullReply());
    QVProfile::setCurrentProfile(profile);
    ASSERT_EQ(changes.seen.size(), 1u);
    restartProcess();

    EXPECT_EQ(QVProfile::currentProfile(), nullptr);
    auto restored = QVProfile::fetchCachedProfile();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->userIDText(), "10086");
    EXPECT_EQ(restored->username->utf8(), "小岚");
    EXPECT_EQ(restored->cityID->utf8(), "110105");
}

TEST_F(ProfileTest, InstallingTheSameOrAnEqualProfileDoesNothing) {
    auto profile = QVProfile::profileWithUserInfo(fullReply());
    QVProfile::setCurrentProfile(profile);
    QVProfile::setCurrentProfile(profile);
    auto equal = base::as<QVProfile>(profile->copy());
    equal->address = profile->address;
    QVProfile::setCurrentProfile(equal);
    EXPECT_EQ(changes.seen.size(), 1u);
    EXPECT_EQ(QVProfile::currentProfile(), profile);

    auto edited = base::as<QVProfile>(profile->copy());
    edited->address = profile->address;
    edited->refreshDate = profile->refreshDate->dateByAddingTimeInterval(60);
    edited->username = base::String::make("新名字");
    QVProfile::setCurrentProfile(edited);
    ASSERT_EQ(changes.seen.size(), 2u);
    EXPECT_EQ(QVProfile::fetchCachedProfile()->username->utf8(), "新名字");
}

TEST_F(ProfileTest, RemovingTheProfileRemovesTheEntryAndCarriesOnlyTheOldOne) {
    auto profile = QVProfile::profileWithUserInfo(fullReply());
    QVProfile::setCurrentProfile(profile);
    QVProfile::setCurrentProfile(nullptr);
    EXPECT_EQ(base::UserDefaults::standard().objectForKey(QVProfile::kCurrentProfileDefaultsKey), nullptr);
    ASSERT_EQ(changes.seen.size(), 2u);
    EXPECT_EQ(changes.seen[1].userInfo->objectForKey(QVAccessTokenChangeOldKey), profile);
    EXPECT_EQ(changes.seen[1].userInfo->objectForKey(QVAccessTokenChangeNewKey), nullptr);
}

TEST_F(ProfileTest, UnreadableStoredProfileMeansSignedOut) {
    base::UserDefaults::standard().setObject(base::Data::make(std::string_view("damaged")),
                                             QVProfile::kCurrentProfileDefaultsKey);
    EXPECT_EQ(QVProfile::fetchCachedProfile(), nullptr);
    base::UserDefaults::standard().setObject(base::String::make("text"), QVProfile::kCurrentProfileDefaultsKey);
    EXPECT_EQ(QVProfile::fetchCachedProfile(), nullptr);
}

} // namespace
