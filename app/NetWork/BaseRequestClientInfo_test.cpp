#include <gtest/gtest.h>

#include <string>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/QVCore/QVAccessToken.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"

namespace {

// One field of the "info" header's clientInfo object.
std::string clientInfoField(const std::string& header, const char* name) {
    auto parsed = base::Json::parse(header);
    if (!parsed) return "<unreadable>";
    auto info = base::as<base::Dictionary>(parsed.value());
    auto clientInfo = info ? info->objectForKeyAs<base::Dictionary>("clientInfo") : nullptr;
    auto value = clientInfo ? clientInfo->objectForKeyAs<base::String>(name) : nullptr;
    return value ? value->utf8() : "<missing>";
}

class ClientInfoHeader : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = baseRequestEnvironment();
        auto& environment = baseRequestEnvironment();
        environment = BaseRequestEnvironment{};
        environment.channelID = [this] { return channel_; };
        environment.buildVersion = [] { return std::string("7"); };
        environment.appUUID = [] { return std::string("6F9619FF-8B86-D011-B42D-00C04FC964FF"); };
        QVAccessToken::resetCurrentForTesting();
    }
    void TearDown() override {
        QVAccessToken::resetCurrentForTesting();
        baseRequestEnvironment() = saved_;
    }

    std::string channel_ = "3724001";

private:
    BaseRequestEnvironment saved_;
};

TEST_F(ClientInfoHeader, FollowsTheSignedInUserAndTheConfiguration) {
    auto signedOut = BaseRequest::getClientInfo();
    EXPECT_EQ(clientInfoField(signedOut, "userId"), "-1");
    EXPECT_EQ(clientInfoField(signedOut, "channelId"), "3724001");
    EXPECT_EQ(clientInfoField(signedOut, "deviceToken"), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(BaseRequest::getClientInfo(), signedOut);

    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::make("10001", kQVAccessTokenPlatformQuenVarSignIn, "token", "secret"), false);
    EXPECT_EQ(clientInfoField(BaseRequest::getClientInfo(), "userId"), "10001");

    channel_ = "3724009";
    EXPECT_EQ(clientInfoField(BaseRequest::getClientInfo(), "channelId"), "3724009");

    QVAccessToken::resetCurrentForTesting();
    channel_ = "3724001";
    EXPECT_EQ(BaseRequest::getClientInfo(), signedOut);
}

} // namespace
