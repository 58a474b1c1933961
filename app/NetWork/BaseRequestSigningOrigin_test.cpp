#include <gtest/gtest.h>

#include <string>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/QVCore/QVAccessToken.h"

namespace {

class SigningOrigin : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = baseRequestEnvironment();
        auto& environment = baseRequestEnvironment();
        environment = BaseRequestEnvironment{};
        environment.apiUrl = [] { return std::string("http://Api.Example.test:8080/"); };
        environment.channelID = [] { return std::string("3724001"); };
        environment.buildVersion = [] { return std::string("7"); };
        QVAccessToken::resetCurrentForTesting();
        QVAccessToken::setCurrentAccessToken(
            QVAccessToken::make("10001", kQVAccessTokenPlatformQuenVarSignIn, "token-text", "secret-text"), false);
    }
    void TearDown() override {
        QVAccessToken::resetCurrentForTesting();
        baseRequestEnvironment() = saved_;
    }

private:
    BaseRequestEnvironment saved_;
};

TEST_F(SigningOrigin, OnlyTheApiOwnOriginGetsTheToken) {
    struct Case {
        const char* address;
        bool signedRequest;
    };
    const Case cases[] = {
        {"http://api.example.test:8080/v1/live/list?x=1", true},
        {"HTTP://API.EXAMPLE.TEST:8080/v1", true},
        {"http://api.example.test:8080", true},
        {"http://api.example.test:8080?x=1", true},
        {"http://api.example.test:8081/v1", false},
        {"http://api.example.test:80800/v1", false},
        {"http://api.example.test/v1", false},
        {"https://api.example.test:8080/v1", false},
        {"http://cdn.example.test:8080/v1", false},
        {"http://api.example.test:8080.evil.test/v1", false},
        {"v1/relative", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto request = BaseRequest::create(c.address, nullptr, kQVRequestTypeGet, nullptr);
        EXPECT_EQ(request->headerValue("Authorization").has_value(), c.signedRequest) << c.address;
        EXPECT_TRUE(request->headerValue("info").has_value()) << c.address;
    }
}

TEST_F(SigningOrigin, NoApiAddressSignsNothing) {
    baseRequestEnvironment().apiUrl = nullptr;
    auto request = BaseRequest::create("http://api.example.test:8080/v1", nullptr, kQVRequestTypeGet, nullptr);
    EXPECT_FALSE(request->headerValue("Authorization").has_value());
}

} // namespace
