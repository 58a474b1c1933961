// Administration contexts: each constructor in each room type gives its
// event, its parameters and what validation says; card kinds map to room types.
#include "app/UserCards/QVUserCardsRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/NetWork/QVError.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"

namespace {

std::string requestParameters(const QVUserCardsRequest& context) {
    if (!context.parameters) return "null";
    base::JsonWritingOptions options;
    options.sortedKeys = true;
    return base::Json::write(context.parameters, options).valueOr("?");
}

// "" when the context validates, else the argument its error names.
std::string requestFailure(const QVUserCardsRequest& context) {
    auto error = context.validate();
    if (!error) return "";
    EXPECT_EQ(error->code, 1);
    const std::string text = QVError::messageWithError(*error).value_or("");
    const std::string prefix = "Invalid value for ";
    if (text.rfind(prefix, 0) != 0) return text;
    return text.substr(prefix.size(), text.find(':') - prefix.size());
}

TEST(UserCardsRequestTest, ConstructorsByRoomType) {
    using Make = std::function<std::shared_ptr<QVUserCardsRequest>(std::uint64_t, const std::optional<std::string>&)>;
    const std::optional<std::string> user = "10101";
    struct Case {
        const char* name;
        Make make;
        std::uint64_t roomType;
        const char* method;
        const char* parameters;
        const char* failure;
    } cases[] = {
        {"ban in a show room", [](auto t, auto& u) { return QVUserCardsRequest::unSpeakingContextWithType(t, u, 3600); }, 0,
         "ZamLiveCardBan", R"({"dt":3600,"ti":"10101"})", ""},
        {"ban in a phone broadcast", [](auto t, auto& u) { return QVUserCardsRequest::unSpeakingContextWithType(t, u, 600); },
         8, "PeopleLiveCardBan", R"({"dt":600,"ti":"10101"})", ""},
        {"ban in a live house", [](auto t, auto& u) { return QVUserCardsRequest::unSpeakingContextWithType(t, u, 600); }, 3,
         "", R"({"dt":600,"ti":"10101"})", "method"},
        {"unban", [](auto t, auto& u) { return QVUserCardsRequest::speakingContextWithType(t, u); }, 8,
         "PeopleLiveCardUnBan", R"({"ti":"10101"})", ""},
        {"kick", [](auto t, auto& u) { return QVUserCardsRequest::kickContextWithType(t, u, 86400); }, 0, "ZamLiveCardKick",
         R"({"dt":86400,"ti":"10101"})", ""},
        {"unkick", [](auto t, auto& u) { return QVUserCardsRequest::unkickContextWithType(t, u); }, 0, "ZamLiveCardUnKick",
         R"({"ti":"10101"})", ""},
        {"site-wide kick", [](auto t, auto& u) { return QVUserCardsRequest::kickInQuenVarContextWithType(t, u); }, 8,
         "PeopleLiveCardKickAll", R"({"ti":"10101"})", ""},
        {"administrator in a show room", [](auto t, auto& u) { return QVUserCardsRequest::adminContextWithType(t, u, 2); },
         0, "ZamLiveCardAddManager", R"({"lv":2,"ti":"10101"})", ""},
        {"administrator in a phone broadcast",
         [](auto t, auto& u) { return QVUserCardsRequest::adminContextWithType(t, u, 1); }, 8, "", R"({"lv":1,"ti":"10101"})",
         "method"},
        {"release in a phone broadcast", [](auto t, auto& u) { return QVUserCardsRequest::unadminContextWithType(t, u); }, 8,
         "", R"({"ti":"10101"})", "method"},
        {"release in a show room", [](auto t, auto& u) { return QVUserCardsRequest::unadminContextWithType(t, u); }, 0,
         "ZamLiveCardCancleManager", R"({"ti":"10101"})", ""},
        {"force stop with a reason",
         [](auto t, auto& u) { return QVUserCardsRequest::forceStopContextWithType(t, u, "吸烟或饮酒"); }, 0,
         "ZamLiveCardForceStop", R"({"rs":"吸烟或饮酒","ti":"10101"})", ""},
        {"force stop without a reason",
         [](auto t, auto& u) { return QVUserCardsRequest::forceStopContextWithType(t, u, ""); }, 8,
         "PeopleLiveCardForceStop", R"({"ti":"10101"})", ""},
        {"unknown room type", [](auto t, auto& u) { return QVUserCardsRequest::speakingContextWithType(t, u); },
         static_cast<std::uint64_t>(-999), "", R"({"ti":"10101"})", "roomType"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = c.make(c.roomType, user);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->roomType, c.roomType);
        EXPECT_EQ(context->method, c.method);
        EXPECT_EQ(requestParameters(*context), c.parameters);
        EXPECT_EQ(requestFailure(*context), c.failure);
    }
    // No user and nothing else to send: the parameters fail.
    auto empty = QVUserCardsRequest::speakingContextWithType(0, std::nullopt);
    EXPECT_EQ(requestParameters(*empty), "{}");
    EXPECT_EQ(requestFailure(*empty), "parameters");
}

TEST(UserCardsRequestTest, CardKindsMapToRoomTypes) {
    EXPECT_EQ(QVUserCardsRequest::roomTypeWithCardType("ZamLiveCardInfo"), 0u);
    EXPECT_EQ(QVUserCardsRequest::roomTypeWithCardType("PeopleLiveCardInfo"), 8u);
    EXPECT_EQ(QVUserCardsRequest::roomTypeWithCardType("RMRoomTypeLiveHouse"), 3u);
    for (const char* other : {"", "zamlivecardinfo", "ZamLiveCardBan"}) {
        EXPECT_EQ(QVUserCardsRequest::roomTypeWithCardType(other), static_cast<std::uint64_t>(-999)) << other;
    }
    EXPECT_EQ(QVUserCardsRequest::durations().size(), 4u);
    EXPECT_EQ(QVUserCardsRequest::forceStopReasons().size(), 6u);
}

} // namespace
