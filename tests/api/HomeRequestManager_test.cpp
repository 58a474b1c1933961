// The shared request manager against the real stand-in: each kind of result
// handling, the captcha cookie and SMS code flows, profile edits, the avatar
// upload and the go-live check and preview, whose every outcome must reach a
// callback.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Broadcast/QVLiveStream.h"
#include "app/Discover/RankActorObject.h"
#include "app/Discover/SquareSearchActorsObject.h"
#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/FansGroup/QVCommunityMedalRankObject.h"
#include "app/HomeSource/QVFollowLivingUser.h"
#include "app/LiveHouse/UserAnchorInfoObject.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/RequestHelper.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using HomeManager = HomeRequestManager;

constexpr auto kGuard = 20s;

std::string utf8OrNull(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "<null>"; }

// Runs the main loop until `done` holds.
bool runGuarded(const std::function<bool()>& done) { return testing_support::runUntil(done, kGuard); }

struct Failed {
    std::optional<base::Error> error;
    bool called = false;
};

std::shared_ptr<gfx::Image> square(int pixels) {
    gfx::Bitmap bitmap(pixels, pixels);
    {
        gfx::Context context(bitmap);
        context.clear(gfx::Color(0.2, 0.5, 0.8, 1));
    }
    return gfx::Image::withBitmap(std::move(bitmap), 1);
}

class HomeRequestManagerStandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        RequestHelper::shareInstance().cookieClean();
    }

    void TearDown() override { session_.reset(); }

    // A raw request to a test hook, returning the reply's data.
    base::ObjectPtr hook(const std::string& path, std::uint32_t type = kQVRequestTypeGet) const {
        return session_->hook(path, type);
    }

    // Signs in as a seeded user: its token and a profile become current.
    void signInAs(std::string_view userId, bool isAuthor = false) const { session_->signInAs(userId, isAuthor); }

    // A fresh captcha; its code as the stand-in keeps it for our cookie.
    std::string solveCaptcha() const {
        std::shared_ptr<gfx::Image> image;
        bool done = false;
        HomeManager::getCaptcha(
            [&](const std::shared_ptr<gfx::Image>& picture) {
                image = picture;
                done = true;
            },
            [&](const base::Error&) { done = true; });
        EXPECT_TRUE(runGuarded([&] { return done; }));
        EXPECT_TRUE(image) << "the captcha reply should be a picture";
        EXPECT_TRUE(RequestHelper::shareInstance().cookie().has_value());
        return utf8OrNull(stringForKey(hook("__test/captcha", kQVRequestTypeGet | kQVRequestTypeSendCookie), "code"));
    }

    std::string smsCodeFor(std::string_view phone) const {
        return utf8OrNull(stringForKey(hook("__test/sms?phone=" + std::string(phone)), "code"));
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
};

std::unique_ptr<testing_support::StandIn> HomeRequestManagerStandIn::standIn_;

TEST_F(HomeRequestManagerStandIn, TouristTokenBecomesCurrentWithoutProfile) {
    std::shared_ptr<AppUser> user;
    Failed failed;
    HomeManager::getTouristToken([&](const std::shared_ptr<AppUser>& made) { user = made; },
                             [&](const base::Error& error) { failed = {error, true}; });
    ASSERT_TRUE(runGuarded([&] { return user || failed.called; }));
    ASSERT_TRUE(user);
    auto token = QVAccessToken::currentAccessToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(utf8OrNull(token->platform()), kQVAccessTokenPlatformTourist);
    EXPECT_TRUE(token->canSignRequests());
    EXPECT_FALSE(token->userID());
    EXPECT_FALSE(QVProfile::currentProfile());
}

TEST_F(HomeRequestManagerStandIn, CaptchaCookieCarriesTheSignUpCode) {
    const std::string phone = "13700000077";
    const std::string code = solveCaptcha();
    ASSERT_EQ(code.size(), 4u);

    std::optional<std::int64_t> wait;
    Failed failed;
    HomeManager::getRegisterByPhone(phone, code, [&](std::int64_t seconds) { wait = seconds; },
                                [&](const base::Error& error) { failed = {error, true}; });
    ASSERT_TRUE(runGuarded([&] { return wait || failed.called; }));
    ASSERT_TRUE(wait) << titleForError(*failed.error);
    EXPECT_EQ(*wait, 60);
    EXPECT_EQ(smsCodeFor(phone).size(), 6u);

    // A captcha is good for one try, and a wrong one is refused.
    wait.reset();
    HomeManager::getRegisterByPhone(phone, code, [&](std::int64_t seconds) { wait = seconds; },
                                [&](const base::Error& error) { failed = {error, true}; });
    ASSERT_TRUE(runGuarded([&] { return wait || failed.called; }));
    ASSERT_TRUE(failed.called);
    EXPECT_EQ(codeForError(*failed.error), "CAPTCHA_INNEED");
}

TEST_F(HomeRequestManagerStandIn, PasswordResetWithTheTextedCode) {
    const std::string phone = "13900000101";
    std::optional<std::int64_t> wait;
    Failed failed;
    HomeManager::getFindPasswordByPhone(phone, solveCaptcha(), [&](std::int64_t seconds) { wait = seconds; },
                                    [&](const base::Error& error) { failed = {error, true}; });
    ASSERT_TRUE(runGuarded([&] { return wait || failed.called; }));
    ASSERT_TRUE(wait);
    const std::string sms = smsCodeFor(phone);

    struct Case {
        std::string code;
        const char* expectedError;
    };
    const Case cases[] = {{"000000x", "SMS_CODE_ERROR"}, {sms, nullptr}, {sms, "SMS_CODE_ERROR"}};
    for (const auto& c : cases) {
        bool done = false;
        failed = {};
        HomeManager::sendFindPassWorld(phone, c.code, "new-secret-1", [&] { done = true; },
                                   [&](const base::Error& error) { failed = {error, true}; });
        ASSERT_TRUE(runGuarded([&] { return done || failed.called; }));
        if (c.expectedError) {
            ASSERT_TRUE(failed.called) << c.code;
            EXPECT_EQ(codeForError(*failed.error), c.expectedError);
        } else {
            EXPECT_TRUE(done) << (failed.error ? titleForError(*failed.error) : "");
        }
    }
}

// The server reads the password digest from the signed query, nowhere else.
TEST_F(HomeRequestManagerStandIn, RegistrationSendsThePasswordDigestInTheSignedQuery) {
    const std::string captcha = solveCaptcha();
    bool done = false;
    Failed failed;
    int signIns = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        "com.korvu.quenvar.QVLoginSignInCompletionNotification", nullptr,
        [&](const base::Notification&) { ++signIns; });
    HomeManager::sendRegister("新人", "new@example.com", "0123456789abcdef0123456789abcdef", captcha, [&] { done = true; },
                          [&](const base::Error& error) { failed = {error, true}; });
    ASSERT_TRUE(runGuarded([&] { return done || failed.called; }));
    EXPECT_TRUE(done) << (failed.error ? titleForError(*failed.error) : "");
    EXPECT_EQ(signIns, 1);
}

TEST_F(HomeRequestManagerStandIn, ProfileEditChangesTheUserOnlyOnSuccess) {
    signInAs("10101");
    int announcements = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kAppUserInfoUpdateNotification), nullptr, [&](const base::Notification&) { ++announcements; });

    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {{"新名字", true}, {"", false}, {"一个特别特别特别特别特别特别特别长的昵称", false}};
    for (const auto& c : cases) {
        bool done = false;
        Failed failed;
        bool changedBeforeSuccess = false;
        HomeManager::sendChangeName(
            c.name,
            [&] {
                changedBeforeSuccess = utf8OrNull(QVApp::sharedApp().currentUser()->userName()) == c.name;
                done = true;
            },
            [&](const base::Error& error) { failed = {error, true}; });
        ASSERT_TRUE(runGuarded([&] { return done || failed.called; }));
        EXPECT_EQ(done, c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(changedBeforeSuccess);
        }
        EXPECT_EQ(utf8OrNull(QVApp::sharedApp().currentUser()->userName()), "新名字");
    }
    EXPECT_EQ(announcements, 1);
}

TEST_F(HomeRequestManagerStandIn, SmallAvatarIsRefusedByTheServerAndScaledByTheClient) {
    signInAs("10101");
    // Sent as it is, a picture under 600 pixels is refused.
    auto tiny = square(100)->pngData();
    ASSERT_TRUE(tiny.ok());
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::Data::make(std::span<const std::uint8_t>(tiny.value())), "sourceImg");
    parameters->setObjectForKey(base::String::make("new"), "up");
    std::optional<base::Error> refusal;
    bool done = false;
    BaseRequest::sendPostRequestWithMethod(
        "v3/user/up_head_photo", parameters, kQVRequestTypeRaw,
        [&](const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>& error) {
            refusal = error;
            done = true;
        });
    ASSERT_TRUE(runGuarded([&] { return done; }));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(codeForError(*refusal), "IMAGE_TOO_SMALL");

    // Through the manager it is first scaled up, and accepted.
    base::ObjectPtr reply;
    Failed failed;
    HomeManager::sendUploadAvatarRequestWithImage(square(100), "new", [&](const base::ObjectPtr& data) { reply = data; },
                                              [&](const base::Error& error) { failed = {error, true}; });
    ASSERT_TRUE(runGuarded([&] { return reply || failed.called; }));
    ASSERT_TRUE(reply) << titleForError(*failed.error);
    EXPECT_NE(utf8OrNull(stringForKey(reply, "faceUrl")).find("img/upload/"), std::string::npos);
}

TEST_F(HomeRequestManagerStandIn, GoLiveCheckReachesACallbackForEveryOutcome) {
    struct Case {
        const char* userId;  // nullptr: a tourist
        bool expectSuccess;
        const char* expectedCode;  // of the failure, or "" for none
        bool expectRefusalData;
    };
    const Case cases[] = {
        {"10101", true, "", false},              // allowed
        {"10103", true, "", true},               // FAILED: success with the refusal details
        {"10102", false, "PL_NO_PERMIT", false}, // no permit
        {nullptr, false, "LOGIN_INNEED", false}, // any other code still reaches the failure callback
    };
    for (const auto& c : cases) {
        QVAccessToken::resetCurrentForTesting();
        QVProfile::resetCurrentForTesting();
        if (c.userId) signInAs(c.userId);
        bool succeeded = false;
        base::ObjectPtr refusal;
        Failed failed;
        HomeManager::sendCheckLive(
            [&](const base::ObjectPtr& data) {
                refusal = data;
                succeeded = true;
            },
            [&](const base::Error& error) { failed = {error, true}; });
        ASSERT_TRUE(runGuarded([&] { return succeeded || failed.called; })) << (c.userId ? c.userId : "tourist");
        EXPECT_EQ(succeeded, c.expectSuccess);
        if (failed.called) {
            EXPECT_EQ(codeForError(*failed.error), c.expectedCode);
        }
        EXPECT_EQ(refusal != nullptr, c.expectRefusalData);
        if (c.expectRefusalData) {
            EXPECT_EQ(utf8OrNull(stringForKey(refusal, "reason")), "实名认证审核中");
        }
    }
}

TEST_F(HomeRequestManagerStandIn, PreviewDeliversTheStreamOrTheRefusal) {
    signInAs("10101");
    std::shared_ptr<QVLiveStream> stream;
    std::optional<HomeManager::PreviewFailure> failure;
    HomeManager::sendLivePreView("1", "0", "24", [&](const std::shared_ptr<QVLiveStream>& s) { stream = s; },
                             [&](const HomeManager::PreviewFailure& f) { failure = f; });
    ASSERT_TRUE(runGuarded([&] { return stream || failure; }));
    ASSERT_TRUE(stream);
    EXPECT_FALSE(utf8OrNull(stream->roomId).empty());
    EXPECT_EQ(utf8OrNull(stream->userId), "10101");
    EXPECT_NE(utf8OrNull(stream->url).find("http://"), std::string::npos);

    // Starting and stopping the room the preview gave.
    for (bool start : {true, false}) {
        bool done = false;
        Failed failed;
        if (start) {
            HomeManager::sendStartLive("uk-1", utf8OrNull(stream->roomId), [&] { done = true; },
                                   [&](const base::Error& error) { failed = {error, true}; });
        } else {
            HomeManager::sendStoptLive(utf8OrNull(stream->roomId), [&] { done = true; },
                                   [&](const base::Error& error) { failed = {error, true}; });
        }
        ASSERT_TRUE(runGuarded([&] { return done || failed.called; }));
        EXPECT_TRUE(done) << (failed.error ? titleForError(*failed.error) : "");
    }

    QVAccessToken::resetCurrentForTesting();
    signInAs("10103");
    stream.reset();
    failure.reset();
    HomeManager::sendLivePreView("1", "0", "24", [&](const std::shared_ptr<QVLiveStream>& s) { stream = s; },
                             [&](const HomeManager::PreviewFailure& f) { failure = f; });
    ASSERT_TRUE(runGuarded([&] { return stream || failure; }));
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->error);
    EXPECT_EQ(utf8OrNull(stringForKey(failure->refusal, "reason")), "实名认证审核中");
}

TEST_F(HomeRequestManagerStandIn, HomeEndpointsShapeTheirResults) {
    signInAs("10101");
    std::shared_ptr<SquareSearchActorsObject> search;
    std::shared_ptr<base::MutableArray> living, packs, goldRank;
    std::shared_ptr<base::Dictionary> medals;
    std::optional<bool> followed;
    std::shared_ptr<VersionUpdateObject> version;
    base::ObjectPtr feed;
    int failures = 0;
    std::string failureTexts;
    auto fail = [&](const base::Error& error) {
        ++failures;
        failureTexts += titleForError(error) + " (" + codeForError(error).value_or("") + ") ";
    };

    HomeManager::sendGetSearch("小", 1, [&](const auto& page) { search = page; }, fail);
    HomeManager::getFollowLivingUsers([&](const auto& items) { living = items; }, fail);
    HomeManager::getUserPacks([&](const auto& items) { packs = items; }, fail);
    HomeManager::getCommunityGoldRankWithAnchorId("10001", [&](const auto& rows) { goldRank = rows; }, fail);
    HomeManager::getMedalConfig([&](const auto& table) { medals = table; }, fail);
    HomeManager::getAttentionCheck("10001", [&](bool value) { followed = value; }, fail);
    HomeManager::getVersionUpdate([&](const auto& record) { version = record; }, fail);
    HomeManager::getHomeListWithFeedID(std::nullopt, 20, 1, std::nullopt, true, std::nullopt,
                                   [&](const base::ObjectPtr& data) { feed = data; }, fail);
    EXPECT_FALSE(HomeManager::getCommunityActiveRankWithAnchorId(std::nullopt, nullptr, nullptr));
    ASSERT_TRUE(runGuarded([&] {
        return failures > 0 || (search && living && packs && goldRank && medals && followed && version && feed);
    }));
    ASSERT_EQ(failures, 0) << failureTexts;

    ASSERT_GE(search->actorSectionArray->count(), 2u);
    for (const auto& entry : *search->actorSectionArray) {
        auto actor = base::as<RankActorObject>(entry);
        EXPECT_EQ(actor->type, 2);
        EXPECT_EQ(actor->nextShowString != nullptr, actor->nextShow != 0);
    }
    EXPECT_EQ(living->count(), 2u);
    for (const auto& entry : *living) EXPECT_TRUE(base::as<QVFollowLivingUser>(entry)->showTimeDesc);
    EXPECT_EQ(packs->count(), 2u);
    for (const auto& entry : *goldRank) EXPECT_EQ(base::as<QVCommunityMedalRankObject>(entry)->medalType, 1u);
    EXPECT_EQ(medals->count(), 3u);  // the entry without an id is left out
    EXPECT_EQ(base::as<QVCommunityMedalConfigObject>(medals->objectForKey("102"))->type, 2u);
    EXPECT_TRUE(*followed);
    EXPECT_EQ(version->type, 1);
    // What the feed request sent, as the stand-in recorded it.
    EXPECT_TRUE(qv_objectForKey<base::Array>(ModelValueDictionary(feed), "items"));
    auto records = qv_objectForKey<base::Array>(ModelValueDictionary(hook("__test/home/records")), "records");
    ASSERT_TRUE(records);
    std::shared_ptr<base::Dictionary> sent;
    for (const auto& entry : *records) {
        if (utf8OrNull(stringForKey(entry, "path")) == "v1/show/getAttentionList")
            sent = qv_objectForKey<base::Dictionary>(ModelValueDictionary(entry), "params");
    }
    ASSERT_TRUE(sent);
    EXPECT_EQ(utf8OrNull(stringForKey(*sent, "fid")), "-1");
    EXPECT_EQ(utf8OrNull(stringForKey(*sent, "anchorIds")), "");
    EXPECT_EQ(utf8OrNull(stringForKey(*sent, "pageSize")), "20");
}

// The medal table is asked for with the stored sign; the server's "C304"
// (nothing changed) hands over the stored table, decoded, or nothing when
// only the sign is stored.
TEST_F(HomeRequestManagerStandIn, MedalConfigSendsTheStoredSignAndKeepsTheStoredTableOnC304) {
    const auto signsSent = [&] {
        std::vector<std::string> signs;
        auto list = qv_objectForKey<base::Array>(ModelValueDictionary(hook("__test/medals/signs")), "signs");
        if (list) {
            for (const auto& entry : *list) signs.push_back(utf8OrNull(base::as<base::String>(entry)));
        }
        return signs;
    };
    const auto fetch = [&] {
        std::optional<std::shared_ptr<base::Dictionary>> table;
        Failed failed;
        HomeManager::getMedalConfig([&](const std::shared_ptr<base::Dictionary>& made) { table = made; },
                                [&](const base::Error& error) { failed = {error, true}; });
        EXPECT_TRUE(runGuarded([&] { return table.has_value() || failed.called; }));
        EXPECT_FALSE(failed.called) << (failed.error ? titleForError(*failed.error) : "");
        return table.value_or(nullptr);
    };
    signInAs("10101");
    const std::size_t earlier = signsSent().size();

    const auto fresh = fetch();
    ASSERT_TRUE(fresh);
    const auto storedSign = UserGlobalSetting::medalSign();
    ASSERT_TRUE(storedSign);
    const auto kept = fetch();

    const auto signs = signsSent();
    ASSERT_EQ(signs.size(), earlier + 2);
    EXPECT_EQ(signs[earlier], "0") << "nothing stored yet";
    EXPECT_EQ(signs[earlier + 1], storedSign->utf8());
    ASSERT_TRUE(kept) << "the stored table answers C304";
    EXPECT_EQ(kept->count(), fresh->count());
    for (const auto& entry : fresh->entries()) {
        const std::string medalId = utf8OrNull(base::as<base::String>(entry.first));
        auto stored = base::as<QVCommunityMedalConfigObject>(kept->objectForKey(medalId));
        ASSERT_TRUE(stored) << medalId;
        auto made = base::as<QVCommunityMedalConfigObject>(entry.second);
        EXPECT_EQ(utf8OrNull(stored->url), utf8OrNull(made->url)) << medalId;
        EXPECT_EQ(stored->type, made->type) << medalId;
    }

    // A fresh install that holds the sign but no table gets nothing on C304.
    session_.reset();
    session_.emplace(*standIn_);
    signInAs("10101");
    UserGlobalSetting::setMedalSign(storedSign->utf8());
    EXPECT_FALSE(fetch());
    EXPECT_EQ(signsSent().back(), storedSign->utf8());
}

TEST_F(HomeRequestManagerStandIn, AnchorInfoOfTheSignedInAnchor) {
    signInAs("10001", true);
    std::shared_ptr<UserAnchorInfoObject> info;
    Failed failed;
    HomeManager::getMyAnchorInfo([&](const auto& made) { info = made; },
                             [&](const base::Error& error) { failed = {error, true}; });
    ASSERT_TRUE(runGuarded([&] { return info || failed.called; }));
    ASSERT_TRUE(info);
    EXPECT_EQ(utf8OrNull(info->aid), "10001");
    EXPECT_EQ(info->anchorLevel, 12u);
    ASSERT_TRUE(info->patrons);
    EXPECT_GE(info->patrons->count(), 1u);
}

// Kept last: it stops the shared stand-in.
TEST_F(HomeRequestManagerStandIn, ZTransportFailureStillReachesTheCallbacks) {
    signInAs("10101");
    standIn_->stop();
    Failed checkFailed;
    std::optional<HomeManager::PreviewFailure> previewFailed;
    HomeManager::sendCheckLive([](const base::ObjectPtr&) { ADD_FAILURE() << "no success without a server"; },
                           [&](const base::Error& error) { checkFailed = {error, true}; });
    HomeManager::sendLivePreView("1", "0", "24",
                             [](const std::shared_ptr<QVLiveStream>&) { ADD_FAILURE() << "no stream without a server"; },
                             [&](const HomeManager::PreviewFailure& f) { previewFailed = f; });
    ASSERT_TRUE(runGuarded([&] { return checkFailed.called && previewFailed; }));
    EXPECT_EQ(titleForError(*checkFailed.error), kQVNetworkFailureText);
    ASSERT_TRUE(previewFailed->error);
    EXPECT_FALSE(previewFailed->refusal);
}

} // namespace
