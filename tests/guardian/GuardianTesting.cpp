#include "tests/guardian/GuardianTesting.h"

#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/base/testing/TempFolder.h"
#include "tests/redpacket/RedPacketTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace guardian_testing {

base::ObjectPtr post(const testing_support::StandIn& standIn, const std::string& path, const std::string& json) {
    return redpacket_testing::post(standIn, path, json);
}

base::ObjectPtr get(const testing_support::StandIn& standIn, const std::string& path) {
    return redpacket_testing::get(standIn, path);
}

std::int64_t requestsUnder(const testing_support::StandIn& standIn, const std::string& path) {
    net::HttpRequest request;
    request.url = standIn.baseUrl() + "__test/requests?path=" + path;
    std::optional<net::HttpResponse> reply;
    net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse response) { reply = std::move(response); });
    if (!testing_support::runUntil([&] { return reply.has_value(); }) || reply->failed()) return -1;
    auto parsed = base::Json::parse(reply->body);
    return parsed ? longLongForKey(ModelValueDictionary(*parsed), "count", -1) : -1;
}

void GuardianTest::SetUp() {
    StandInRoomTest::SetUp();
    if (HasFatalFailure()) return;
    post(*standIn_, "__test/guardian/reset", "{}");
}

void GuardianTest::TearDown() {
    room_actions_testing::leaveRoom();
    StandInRoomTest::TearDown();
}

std::shared_ptr<RoomObject> GuardianTest::enter(const std::string& roomId, const std::string& userId) {
    session_->signInAs(userId);
    return room_actions_testing::enterRoom(roomId, 0);
}

bool GuardianTest::until(const std::function<bool()>& check, std::chrono::milliseconds timeout) {
    return testing_support::runUntil(check, timeout);
}

SignedIn::SignedIn(const std::string& userId, std::int64_t coins)
    : root_(std::make_unique<base::testing::ScopedDataRoot>()) {
    QVAccessToken::setCurrentAccessToken(QVAccessToken::make(userId, kQVAccessTokenPlatformQuenVarSignIn, "t", "s"), false);
    auto profile = QVProfile::initWithUserID(userId);
    profile->isLogged = true;
    profile->idealMoney = coins;
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
}

SignedIn::~SignedIn() {
    QVProfile::setCurrentProfile(nullptr);
    QVAccessToken::setCurrentAccessToken(nullptr, false);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
}

std::shared_ptr<AppUser> SignedIn::user() const { return QVApp::sharedApp().currentUser(); }

std::shared_ptr<RoomObject> roomObject(const std::string& roomId, const std::string& anchorId,
                                       const std::string& anchorName, std::int64_t userRole) {
    auto json = base::Json::parse(R"({"room":{"id":")" + roomId + R"(","type":0},"anchor":{"id":")" + anchorId +
                                  R"(","nickName":")" + anchorName + R"(","gender":1,"faceUrl":""},"user":{"roles":)" +
                                  std::to_string(userRole) + "}}");
    return RoomObject::initWithDic(*json);
}

} // namespace guardian_testing
