// The request layer against the real stand-in: tourist tokens, signatures,
// the envelope's codes, error texts and reply shapes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/RequestHelper.h"
#include "app/QVCore/QVAccessToken.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/net/HttpClient.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using base::Dictionary;
using base::String;

constexpr auto kReplyGuard = 20s;

struct ReplyOutcome {
    base::ObjectPtr data;
    std::optional<base::Error> error;
    int calls = 0;
};

struct Recorded {
    int clearedProfiles = 0;
    int clearedLastLogins = 0;
    int logOuts = 0;
    base::ObjectPtr versionUpgrade;
};

class BaseRequestStandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        saved_ = baseRequestEnvironment();
        auto& environment = baseRequestEnvironment();
        std::string apiUrl = standIn_->baseUrl();
        environment.apiUrl = [apiUrl] { return apiUrl; };
        environment.channelID = [] { return std::string("3724001"); };
        environment.buildVersion = [] { return std::string("7"); };
        environment.shortVersion = [] { return std::string("1.0"); };
        environment.appUUID = [] { return std::string("6F9619FF-8B86-D011-B42D-00C04FC964FF"); };
        environment.clearCurrentProfile = [this] { ++recorded_.clearedProfiles; };
        environment.clearLastLoginUserID = [this] { ++recorded_.clearedLastLogins; };
        environment.logOut = [this] { ++recorded_.logOuts; };
        environment.recordVersionUpgrade = [this](const base::ObjectPtr& data) { recorded_.versionUpgrade = data; };
        QVAccessToken::resetCurrentForTesting();
        RequestHelper::shareInstance().cookieClean();
        post("__test/net/reset");
    }

    void TearDown() override {
        baseRequestEnvironment() = saved_;
        QVAccessToken::resetCurrentForTesting();
    }

    // Runs the main loop until the completion has run.
    static ReplyOutcome wait(const std::function<BaseRequest::Pointer(BaseRequest::CompleteBlock)>& start) {
        auto outcome = std::make_shared<ReplyOutcome>();
        start([outcome](const base::ObjectPtr& context, const base::ObjectPtr& data,
                        const std::optional<base::Error>& error) {
            EXPECT_EQ(context, nullptr);
            outcome->data = data;
            outcome->error = error;
            ++outcome->calls;
        });
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return outcome->calls > 0; }, kReplyGuard));
        return *outcome;
    }

    static ReplyOutcome get(std::string_view path, std::shared_ptr<Dictionary> parameters = nullptr,
                       std::uint32_t type = kQVRequestTypeGet) {
        return wait([&](BaseRequest::CompleteBlock done) {
            return BaseRequest::sendGetRequestWithMethod(path, parameters, type, std::move(done));
        });
    }

    // A test-only POST, unsigned, straight to the stand-in.
    static std::shared_ptr<Dictionary> post(std::string_view pathAndQuery) {
        auto outcome = wait([&](BaseRequest::CompleteBlock done) {
            auto request = BaseRequest::create(standIn_->baseUrl() + std::string(pathAndQuery), nullptr,
                                               kQVRequestTypePost, std::move(done));
            request->run();
            return request;
        });
        return base::as<Dictionary>(outcome.data);
    }

    // Signs in as a user of the stand-in.
    static std::shared_ptr<QVAccessToken> signInUser(int userId) {
        auto data = post("__test/net/user-token?userId=" + std::to_string(userId));
        if (!data) return nullptr;
        auto token = QVAccessToken::make(std::to_string(userId), kQVAccessTokenPlatformQuenVarSignIn,
                                         data->objectForKeyAs<String>("token")->utf8(),
                                         data->objectForKeyAs<String>("secretKey")->utf8());
        QVAccessToken::setCurrentAccessToken(token, false);
        return token;
    }

    static std::string text(const std::shared_ptr<Dictionary>& dictionary, std::string_view keyPath) {
        auto value = dictionary ? base::as<String>(dictionary->valueForKeyPath(keyPath)) : nullptr;
        return value ? value->utf8() : "(none)";
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    BaseRequestEnvironment saved_;
    Recorded recorded_;
};

std::unique_ptr<testing_support::StandIn> BaseRequestStandIn::standIn_;

TEST_F(BaseRequestStandIn, FetchesATouristTokenThenResendsOnceSigned) {
    auto parameters = Dictionary::make({{"name", String::make("a b")}, {"page", base::Number::make(3)},
                                        {"v", String::make("caller's")}});
    auto outcome = get("__test/net/signed-echo", parameters);
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    EXPECT_EQ(outcome.calls, 1);
    auto data = base::as<Dictionary>(outcome.data);
    ASSERT_TRUE(data);
    EXPECT_EQ(text(data, "query.name"), "a b");
    EXPECT_EQ(text(data, "query.page"), "3");
    EXPECT_EQ(text(data, "query.v"), "caller's") << "a request that names its own version keeps it";
    EXPECT_EQ(text(data, "query.cl"), "3724001");
    EXPECT_EQ(text(data, "userAgent").substr(0, 8), "device::");
    auto info = base::Json::parse(text(data, "info"));
    ASSERT_TRUE(info);
    EXPECT_EQ(text(base::as<Dictionary>(info.value()), "clientInfo.userId"), "-1");
    EXPECT_EQ(text(base::as<Dictionary>(info.value()), "clientInfo.appId"), "3724");

    auto token = QVAccessToken::currentAccessToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->platform()->utf8(), kQVAccessTokenPlatformTourist);
    EXPECT_TRUE(token->canSignRequests());
    EXPECT_EQ(recorded_.clearedProfiles, 1);
    EXPECT_EQ(recorded_.clearedLastLogins, 1);

    // The next request is signed with the same tourist token: no second fetch.
    outcome = get("__test/net/signed-echo");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(QVAccessToken::currentAccessToken(), token);
    // Both signed requests passed the stand-in's check; the fetch itself is unsigned.
    auto log = base::as<Dictionary>(get("__test/net/signatures").data);
    auto checks = log ? log->objectForKeyAs<base::Array>("checks") : nullptr;
    ASSERT_TRUE(checks);
    EXPECT_EQ(checks->count(), 2u);
}

TEST_F(BaseRequestStandIn, PostSendsTheBodyDictionaryAndSignsTheQuery) {
    ASSERT_TRUE(signInUser(20001));
    auto parameters = Dictionary::make(
        {{"nickName", String::make("小明")},
         {std::string(kQVRequestPostBodyKey), Dictionary::make({{"text", String::make("hi there&more")}})}});
    auto outcome = wait([&](BaseRequest::CompleteBlock done) {
        return BaseRequest::sendPostRequestWithMethod("__test/net/signed-echo", parameters, std::move(done));
    });
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    auto data = base::as<Dictionary>(outcome.data);
    EXPECT_EQ(text(data, "method"), "POST");
    EXPECT_EQ(text(data, "query.nickName"), "小明");
    EXPECT_EQ(text(data, "body"), "text=hi%20there%26more");
    EXPECT_EQ(text(data, "contentType"), "application/x-www-form-urlencoded");
    EXPECT_EQ(base::describe(data->objectForKey("userId")), "20001");
}

TEST_F(BaseRequestStandIn, RawPostSendsMultipartAndSignsNoValue) {
    ASSERT_TRUE(signInUser(20002));
    auto parameters = Dictionary::make(
        {{"up", String::make("new")}, {"sourceImg", base::Data::make(std::string_view("\x89PNG\r\n\x1a\n"))}});
    auto outcome = wait([&](BaseRequest::CompleteBlock done) {
        return BaseRequest::sendPostRequestWithMethod("__test/net/signed-echo", parameters, kQVRequestTypeRaw,
                                                      std::move(done));
    });
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    auto data = base::as<Dictionary>(outcome.data);
    EXPECT_EQ(text(data, "contentType").substr(0, 30), "multipart/form-data; boundary=");
    std::string body = text(data, "body");
    EXPECT_NE(body.find("name=\"up\"\r\n\r\nnew\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"v\"\r\n\r\n7\r\n"), std::string::npos);
    EXPECT_NE(body.find("filename=\"userfile0"), std::string::npos);
    EXPECT_NE(body.find(".png\"\r\nContent-Type: multipart/form-data"), std::string::npos);
}

TEST_F(BaseRequestStandIn, AWrongSignatureIsRefusedWithTheServerMessage) {
    auto real = signInUser(20003);
    ASSERT_TRUE(real);
    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::make("20003", kQVAccessTokenPlatformQuenVarSignIn, real->tokenText(), "wrong-secret-key"), false);
    auto outcome = get("__test/net/signed-echo");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(codeForError(*outcome.error), "SIGN_ERROR");
    EXPECT_EQ(titleForError(*outcome.error), "签名错误");
    EXPECT_EQ(recorded_.logOuts, 0);
}

TEST_F(BaseRequestStandIn, InvalidTokenAnswersFirstThenSignsOutAfterOnePointTwoSeconds) {
    base::ScopedVirtualClock clock;
    clock->setWallTime(std::chrono::system_clock::now());
    auto token = signInUser(20004);
    ASSERT_TRUE(token);
    post("__test/net/expire-token?token=" + token->tokenText());

    int notifications = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kQVNewtWorkInvalidTokenNotification), nullptr, [&](const base::Notification&) { ++notifications; });
    int logOutsAtCompletion = -1;
    auto outcome = wait([&](BaseRequest::CompleteBlock done) {
        return BaseRequest::sendGetRequestWithMethod(
            "__test/net/signed-echo", nullptr,
            [&, done](const base::ObjectPtr& c, const base::ObjectPtr& d, const std::optional<base::Error>& e) {
                logOutsAtCompletion = recorded_.logOuts;
                done(c, d, e);
            });
    });
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(codeForError(*outcome.error), "INVALID_TOKEN");
    EXPECT_TRUE(base::as<Dictionary>(outcome.data));  // the "response" object
    EXPECT_EQ(logOutsAtCompletion, 0);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(recorded_.clearedLastLogins, 1);

    clock.advance(1100ms);
    base::RunLoop::main().runPending();
    EXPECT_EQ(recorded_.logOuts, 0);
    clock.advance(100ms);
    base::RunLoop::main().runPending();
    EXPECT_EQ(recorded_.logOuts, 1);
}

TEST_F(BaseRequestStandIn, VersionUpgradeIsRecorded) {
    ASSERT_TRUE(signInUser(20005));
    post("__test/version-upgrade");
    auto outcome = get("__test/net/signed-echo");
    post("__test/version-upgrade?on=0");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(codeForError(*outcome.error), "VERSION_UPGRAD");
    auto record = base::as<Dictionary>(recorded_.versionUpgrade);
    ASSERT_TRUE(record);
    EXPECT_EQ(base::describe(record->objectForKey("tactics")), "2");
    EXPECT_EQ(text(record, "version"), "9.9.9");
}

TEST_F(BaseRequestStandIn, ATimeOutShowsItsOwnText) {
    ASSERT_TRUE(signInUser(20006));
    auto saved = net::HttpClient::defaultTimeout();
    net::HttpClient::setDefaultTimeout(300ms);
    auto outcome = get("__test/net/stall", Dictionary::make({{"ms", String::make("3000")}}));
    net::HttpClient::setDefaultTimeout(saved);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(titleForError(*outcome.error), "连接超时");
    EXPECT_EQ(httpStatusCode(*outcome.error), 0);
}

TEST_F(BaseRequestStandIn, AStoppedServerIsANetworkFailureNotAHang) {
    testing_support::StandIn doomed;
    ASSERT_TRUE(doomed.ready());
    std::string url = doomed.baseUrl();
    baseRequestEnvironment().apiUrl = [url] { return url; };
    doomed.stop();
    // No token: the tourist fetch itself fails, and the caller hears that.
    auto outcome = get("__test/net/signed-echo");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(titleForError(*outcome.error), "网络连接失败，请稍后再试");
    EXPECT_FALSE(QVAccessToken::currentAccessToken());
}

TEST_F(BaseRequestStandIn, EveryReplyShapeGivesItsOutcome) {
    ASSERT_TRUE(signInUser(20007));
    struct Case {
        const char* kind;
        std::uint32_t type;
        std::optional<std::string> code;   // error_code of an app error
        std::optional<std::string> title;  // titleForError
        bool data;
    };
    const Case cases[] = {
        {"empty", kQVRequestTypeGet, "0", "服务器开小差了", false},
        {"html", kQVRequestTypeGet, "0", "服务器开小差了", false},
        {"no-envelope", kQVRequestTypeGet, "0", "服务器开小差了", false},
        {"array", kQVRequestTypeGet, "0", "服务器开小差了", false},
        {"bare-json", kQVRequestTypeGet, std::nullopt, std::nullopt, true},
        {"message", kQVRequestTypeGet, std::nullopt, std::nullopt, true},
        {"number", kQVRequestTypeGet, std::nullopt, std::nullopt, true},
        {"code-zero", kQVRequestTypeGet, "0", "出错了", true},
        {"failed", kQVRequestTypeGet, "FAILED", "操作失败", true},
        {"status-500", kQVRequestTypeGet, std::nullopt, "网络连接失败，请稍后再试", false},
        {"captcha", kQVRequestTypeGet | kQVRequestTypeKeepCookie, std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto events = QVAnalytics::shared().countOfEvent(kQVRestApiParserErrorEvent);
        auto outcome = get("__test/net/reply", Dictionary::make({{"kind", String::make(c.kind)}}), c.type);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.data != nullptr, c.data);
        if (c.title) {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(titleForError(*outcome.error), *c.title);
            EXPECT_EQ(codeForError(*outcome.error), c.code);
        } else {
            EXPECT_FALSE(outcome.error) << outcome.error->description();
        }
        EXPECT_EQ(QVAnalytics::shared().countOfEvent(kQVRestApiParserErrorEvent) - events,
                  std::string_view(c.kind) == "html" || std::string_view(c.kind) == "array" ? 1u : 0u);
    }

    auto message = get("__test/net/reply", Dictionary::make({{"kind", String::make("message")}}));
    EXPECT_TRUE(base::as<Dictionary>(message.data) && base::as<Dictionary>(message.data)->empty());
    EXPECT_EQ(QVResponseMessageForData(message.data), "已保存");
    auto number = get("__test/net/reply", Dictionary::make({{"kind", String::make("number")}}));
    ASSERT_TRUE(base::as<String>(number.data));
    EXPECT_EQ(base::as<String>(number.data)->utf8(), "42");
    EXPECT_EQ(QVResponseMessageForData(number.data), "余额");

    auto status500 = get("__test/net/reply", Dictionary::make({{"kind", String::make("status-500")}}));
    ASSERT_TRUE(status500.error);
    EXPECT_EQ(status500.error->code, -1011);
    EXPECT_EQ(httpStatusCode(*status500.error), 500);

    auto enveloped404 = get("__test/net/reply", Dictionary::make({{"kind", String::make("status-404-envelope")}}));
    EXPECT_TRUE(enveloped404.data);
    ASSERT_TRUE(enveloped404.error);
    EXPECT_EQ(enveloped404.error->code, 404);

    auto captcha = get("__test/net/reply", Dictionary::make({{"kind", String::make("captcha")}}),
                       kQVRequestTypeGet | kQVRequestTypeKeepCookie);
    EXPECT_TRUE(base::as<base::Data>(captcha.data));
    EXPECT_EQ(RequestHelper::shareInstance().cookie(), "cid=abc123; Path=/");
    // The next request with the send-cookie bit carries it.
    auto echoed = get("__test/net/signed-echo", nullptr, kQVRequestTypeGet | kQVRequestTypeSendCookie);
    EXPECT_EQ(text(base::as<Dictionary>(echoed.data), "cookie"), "cid=abc123; Path=/");
    get("__test/net/reply", Dictionary::make({{"kind", String::make("captcha-no-cookie")}}),
        kQVRequestTypeGet | kQVRequestTypeKeepCookie);
    EXPECT_FALSE(RequestHelper::shareInstance().cookie());
}

TEST_F(BaseRequestStandIn, CancelledRequestsNeverComplete) {
    int calls = 0;
    auto count = [&](const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>&) { ++calls; };
    // A tourist chain cancelled before its fetch returns: no resend, no completion.
    auto chain = BaseRequest::sendGetRequestWithMethod("__test/net/signed-echo", nullptr, count);
    chain->cancel();
    ASSERT_TRUE(signInUser(20008));
    auto single = BaseRequest::sendGetRequestWithMethod("__test/net/stall",
                                                        Dictionary::make({{"ms", String::make("50")}}), count);
    single->cancel();
    base::RunLoop::main().runUntil([] { return false; }, 400ms);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(QVAccessToken::currentAccessToken()->platform()->utf8(), kQVAccessTokenPlatformQuenVarSignIn);
}

// Requests for a path that reached the stand-in so far.
int arrivals(const testing_support::StandIn& standIn, const std::string& path) {
    std::optional<int> count;
    auto request = BaseRequest::create(standIn.baseUrl() + "__test/net/arrivals?path=" + path, nullptr,
                                       kQVRequestTypeGet,
                                       [&](const base::ObjectPtr&, const base::ObjectPtr& data,
                                           const std::optional<base::Error>&) {
                                           auto reply = base::as<Dictionary>(data);
                                           auto number = reply ? base::as<base::Number>(reply->objectForKey("count")) : nullptr;
                                           count = number ? static_cast<int>(number->longLongValue()) : -1;
                                       });
    request->run();
    base::RunLoop::main().runUntil([&] { return count.has_value(); }, kReplyGuard);
    return count.value_or(-1);
}

TEST_F(BaseRequestStandIn, ACancelInFlightNeverCompletesAndFreesTheRequest) {
    int calls = 0;
    std::weak_ptr<BaseRequest> watched;
    const int before = arrivals(*standIn_, "__test/net/stall");
    ASSERT_GE(before, 0);
    {
        // The stand-in holds it until released: it is surely in flight when cancelled.
        auto request = BaseRequest::create(standIn_->baseUrl() + "__test/net/stall?hold=cancel-in-flight", nullptr,
                                           kQVRequestTypeGet,
                                           [&](const base::ObjectPtr&, const base::ObjectPtr&,
                                               const std::optional<base::Error>&) { ++calls; });
        watched = request;
        request->run();
        int seen = before;
        for (int round = 0; round < 200 && seen == before; ++round) seen = arrivals(*standIn_, "__test/net/stall");
        ASSERT_EQ(seen, before + 1);
        request->cancel();
    }
    EXPECT_TRUE(watched.expired());
    // Its reply goes out now; a request answered after it comes back alone.
    auto released = post("__test/net/release?hold=cancel-in-flight");
    ASSERT_TRUE(released);
    EXPECT_EQ(base::describe(released->objectForKey("released")), "1");
    auto later = get("__test/net/stall", Dictionary::make({{"ms", String::make("100")}}));
    EXPECT_FALSE(later.error);
    ASSERT_TRUE(base::RunLoop::main().runUntil([] { return net::HttpClient::shared().activeCount() == 0; }, kReplyGuard));
    base::RunLoop::main().runPending();
    EXPECT_EQ(calls, 0);
}

TEST_F(BaseRequestStandIn, RepliesPastTheCapFailClearlyAndStopTheTransfer) {
    struct Case {
        const char* query;
        std::uint64_t cap;
        bool refused;
    };
    const std::uint64_t mib = 1 << 20;
    const Case cases[] = {
        {"bytes=1048576", kQVDefaultMaxReplyBytes, false},
        {"bytes=16777216", kQVDefaultMaxReplyBytes, false},
        {"bytes=16777217", kQVDefaultMaxReplyBytes, true},             // refused by Content-Length
        {"bytes=268435456&declare=0", kQVDefaultMaxReplyBytes, true},  // by bytes received
        {"endless=1", kQVDefaultMaxReplyBytes, true},
        {"bytes=2097152", 2 * mib - 1, true},  // the cap is a setting
        {"bytes=2097152", 2 * mib, false},
    };
    EXPECT_EQ(kQVDefaultMaxReplyBytes, 16 * mib);
    for (const auto& c : cases) {
        baseRequestEnvironment().maxReplyBytes = c.cap;
        auto outcome = wait([&](BaseRequest::CompleteBlock done) {
            auto request = BaseRequest::create(standIn_->baseUrl() + "__test/net/big?" + c.query, nullptr,
                                               kQVRequestTypeGet, std::move(done));
            request->run();
            return request;
        });
        EXPECT_EQ(outcome.calls, 1) << c.query;
        if (c.refused) {
            ASSERT_TRUE(outcome.error) << c.query;
            EXPECT_EQ(outcome.error->domain, kNSURLErrorDomain);
            EXPECT_EQ(outcome.error->code, kQVReplyTooLargeErrorCode) << c.query;
            EXPECT_EQ(outcome.data, nullptr);
        } else {
            ASSERT_FALSE(outcome.error) << c.query << " " << outcome.error->description();
            auto data = base::as<String>(outcome.data);
            ASSERT_TRUE(data) << c.query;
            EXPECT_GT(data->utf8().size(), mib - 64);
        }
    }
    baseRequestEnvironment().maxReplyBytes = kQVDefaultMaxReplyBytes;
}

TEST_F(BaseRequestStandIn, DownloadsStreamToFilesUnderTheirOwnCap) {
    base::testing::TempFolder folder;
    struct Case {
        const char* query;
        std::uint64_t cap;
        net::HttpErrorKind expected;
    };
    const Case cases[] = {
        {"bytes=41943040", 64ull << 20, net::HttpErrorKind::None},  // past the API cap, within its own
        {"endless=1", 8ull << 20, net::HttpErrorKind::TooLarge},
    };
    for (const auto& c : cases) {
        auto path = folder / "download.bin";
        net::HttpRequest request;
        request.url = standIn_->baseUrl() + "__test/net/big?" + c.query;
        request.downloadPath = path.string();
        request.maxBodyBytes = c.cap;
        std::optional<net::HttpResponse> response;
        net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse r) { response = std::move(r); });
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return response.has_value(); }, kReplyGuard)) << c.query;
        EXPECT_EQ(response->error, c.expected) << c.query << " " << response->errorText;
        EXPECT_TRUE(response->body.empty());
        if (c.expected == net::HttpErrorKind::None) {
            EXPECT_EQ(std::filesystem::file_size(path), 41943040u);
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
        }
        std::filesystem::remove(path);
    }
}

} // namespace
