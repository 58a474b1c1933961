// Everything the app logs during a sign-in, a dozen signed requests, a room
// entry over socket.io and an MQTT session against the stand-in, captured at
// the most detailed level: no token, secret key, password digest, SMS code
// or query string may appear in it.

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/NetWork/RequestHelper.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/String.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using testing_support::runUntil;
using Manager = HomeRequestManager;

// Sends every log line of the process, at every level, into a string.
class CapturedLog {
public:
    CapturedLog() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_);
        auto logger = std::make_shared<spdlog::logger>("captured", sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    std::string text() {
        spdlog::default_logger()->flush();
        return stream_.str();
    }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

std::string textOf(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

class SecretFreeLog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() {
        QVMQTTManager::shareInstance()->forceClose();
        standIn_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(standIn_->ok()) << "the stand-in did not start";
        session_.emplace(*standIn_);
        RequestHelper::shareInstance().cookieClean();
    }
    void TearDown() override {
        RMMessageManager::sharedManager().setRoom(nullptr);
        QVMQTTManager::shareInstance()->forceClose();
        session_.reset();
    }

    // Keeps a secret to look for later (and its encoded form, as a query would carry it).
    void remember(const std::string& secret) {
        if (secret.empty()) return;
        secrets_.push_back(secret);
        secrets_.push_back(base::percentEncode(secret));
    }
    void rememberCurrentToken() {
        if (auto token = QVAccessToken::currentAccessToken()) {
            remember(token->tokenText());
            remember(token->secretKeyText());
        }
    }

    // Runs a request-manager call whose callbacks set `done`.
    template <class Start>
    void run(const char* what, Start start) {
        bool done = false;
        start(done);
        EXPECT_TRUE(runUntil([&] { return done; })) << what;
    }

    std::string captcha() {
        bool done = false;
        Manager::getCaptcha([&](const std::shared_ptr<gfx::Image>&) { done = true; },
                            [&](const base::Error&) { done = true; });
        EXPECT_TRUE(runUntil([&] { return done; }));
        auto code = textOf(stringForKey(session_->hook("__test/captcha", kQVRequestTypeGet | kQVRequestTypeSendCookie),
                                        "code"));
        remember(code);
        return code;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::vector<std::string> secrets_;
};

std::unique_ptr<testing_support::StandIn> SecretFreeLog::standIn_;

TEST_F(SecretFreeLog, NoSecretOrQueryReachesTheLog) {
    CapturedLog log;
    auto done = [](bool& flag) { return [&flag] { flag = true; }; };
    auto failed = [](bool& flag) { return [&flag](const base::Error&) { flag = true; }; };

    // Sign-up: tourist token, captcha, e-mail registration with a password digest.
    const std::string digest = md5(std::string("a-secret-password"));
    remember(digest);
    const std::string registerCaptcha = captcha();
    rememberCurrentToken();
    run("register", [&](bool& flag) {
        Manager::sendRegister("记者", "reporter@example.com", digest, registerCaptcha, done(flag), failed(flag));
    });
    rememberCurrentToken();

    // Password recovery: captcha, SMS code, new digest.
    const std::string phone = "13900000102";
    const std::string recoveryCaptcha = captcha();
    run("recovery code", [&](bool& flag) {
        Manager::getFindPasswordByPhone(phone, recoveryCaptcha, [&flag](std::int64_t) { flag = true; }, failed(flag));
    });
    const std::string sms = textOf(stringForKey(session_->hook("__test/sms?phone=" + phone), "code"));
    ASSERT_FALSE(sms.empty());
    remember(sms);
    const std::string newDigest = md5(std::string("another-secret"));
    remember(newDigest);
    // A wrong code first: failures must not leak either.
    run("wrong reset", [&](bool& flag) {
        Manager::sendFindPassWorld(phone, "000000x", newDigest, done(flag), failed(flag));
    });
    run("reset", [&](bool& flag) { Manager::sendFindPassWorld(phone, sms, newDigest, done(flag), failed(flag)); });

    // Signed in as a seeded user: a dozen signed requests.
    session_->signInAs("10101");
    UserGlobalSetting::setLastLoginUserID(10101);
    rememberCurrentToken();
    for (int round = 0; round < 3; ++round) {
        run("user", [&](bool& flag) { Manager::getUserInfo(done(flag), failed(flag)); });
        run("name", [&](bool& flag) { Manager::sendChangeName("新名字" + std::to_string(round), done(flag), failed(flag)); });
        run("city", [&](bool& flag) { Manager::sendSetCity("110100", done(flag), failed(flag)); });
        run("follow", [&](bool& flag) {
            Manager::getAttentionCheck("20001", [&flag](bool) { flag = true; }, failed(flag));
        });
    }

    // Replies that fail in transport or in shape, with secrets in their addresses.
    auto token = QVAccessToken::currentAccessToken();
    ASSERT_TRUE(token);
    for (const std::string& address :
         {std::string("http://127.0.0.1:1/v1/user/get?token=") + token->tokenText(),
          standIn_->baseUrl() + "__test/net/reply?kind=html&pwd=" + newDigest,
          standIn_->baseUrl() + "__test/net/big?endless=1&captcha=" + sms}) {
        run("failing", [&](bool& flag) {
            BaseRequest::create(address, nullptr, kQVRequestTypeGet,
                                [&flag](const base::ObjectPtr&, const base::ObjectPtr&,
                                        const std::optional<base::Error>&) { flag = true; })
                ->run();
        });
    }

    // Room entry over socket.io.
    std::shared_ptr<RoomObject> room;
    run("room", [&](bool& flag) {
        LiveHouseRequestManager::getShowProfile(
            "20001", [&](const std::shared_ptr<RoomObject>& r) { room = r, flag = true; },
            [&](const base::Error&) { flag = true; });
    });
    ASSERT_TRUE(room) << standIn_->log();
    remember(textOf(room->token()));
    int entered = 0;
    auto enterObserver = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { ++entered; });
    RMMessageManager::sharedManager().setRoom(room);
    EXPECT_TRUE(runUntil([&] { return entered == 1; })) << standIn_->log();
    RMMessageManager::sharedManager().setRoom(nullptr);

    // An MQTT session with one push.
    int connected = 0;
    auto mqttObserver = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVMQTTConnectedNotification), nullptr, [&](const base::Notification&) { ++connected; });
    auto manager = QVMQTTManager::shareInstance();
    manager->startUp();
    EXPECT_TRUE(runUntil([&] { return connected == 1; })) << standIn_->log();
    session_->hook("__test/broker/publish?userId=10101&payload=" + base::percentEncode("{\"type\":1}"), 0);
    manager->forceClose();
    // The account's broker password stays the same while it lives.
    remember(textOf(stringForKey(session_->hook("v1/notify-client"), "token")));

    const std::string text = log.text();
    EXPECT_FALSE(text.empty()) << "nothing was captured: the test would prove nothing";
    for (const auto& secret : secrets_) {
        EXPECT_EQ(text.find(secret), std::string::npos) << "a secret reached the log: " << secret;
    }
    // No address with its query: "?name=".
    std::smatch match;
    EXPECT_FALSE(std::regex_search(text, match, std::regex(R"(\?[A-Za-z_][A-Za-z0-9_]*=)"))) << match.str();
    for (const char* field : {"tel=", "pwd=", "password=", "captcha=", "pcode=", "token="}) {
        EXPECT_EQ(text.find(field), std::string::npos) << field;
    }
    if (HasFailure()) std::fprintf(stderr, "captured log:\n%s", text.c_str());
}

} // namespace
