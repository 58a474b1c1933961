#include "platform/net/SocketIOPacket.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace net {
namespace {

TEST(SocketIOPacketTest, ParsesEveryPacketShape) {
    struct Case {
        std::string_view text;
        SocketIOPacketType type;
        std::string id;
        bool ackWithData;
        std::string endpoint;
        std::string data;
    };
    const Case cases[] = {
        {"0::", SocketIOPacketType::Disconnect, "", false, "", ""},
        {"0::/chat", SocketIOPacketType::Disconnect, "", false, "/chat", ""},
        {"1::", SocketIOPacketType::Connect, "", false, "", ""},
        {"2::", SocketIOPacketType::Heartbeat, "", false, "", ""},
        {"3:1::hello", SocketIOPacketType::Message, "1", false, "", "hello"},
        {"5:::{\"name\":\"a\"}", SocketIOPacketType::Event, "", false, "", "{\"name\":\"a\"}"},
        {"5:12+::{\"name\":\"a\"}", SocketIOPacketType::Event, "12", true, "", "{\"name\":\"a\"}"},
        {"5:::{\"m\":\"a:b:c\"}", SocketIOPacketType::Event, "", false, "", "{\"m\":\"a:b:c\"}"},
        {"6:::4+[\"x\"]", SocketIOPacketType::Ack, "", false, "", "4+[\"x\"]"},
        {"7:::1+0", SocketIOPacketType::Error, "", false, "", "1+0"},
        {"8::", SocketIOPacketType::Noop, "", false, "", ""},
    };
    for (const auto& c : cases) {
        auto packet = parseSocketIOPacket(c.text);
        ASSERT_TRUE(packet) << c.text;
        EXPECT_EQ(packet->type, c.type) << c.text;
        EXPECT_EQ(packet->id, c.id) << c.text;
        EXPECT_EQ(packet->ackWithData, c.ackWithData) << c.text;
        EXPECT_EQ(packet->endpoint, c.endpoint) << c.text;
        EXPECT_EQ(packet->data, c.data) << c.text;
        // What we parse we write back the same way.
        EXPECT_EQ(encodeSocketIOPacket(*packet), c.text) << c.text;
        // A frame handed over whole reads the same.
        auto taken = parseSocketIOPacket(std::string(c.text));
        ASSERT_TRUE(taken) << c.text;
        EXPECT_EQ(*taken, *packet) << c.text;
    }
}

TEST(SocketIOPacketTest, RefusesMalformedFrames) {
    for (std::string_view text : {"", "5", "5:", "9::", "a::", "12::", "5:x::{}", "5:+::{}", ":::", "\xff::"}) {
        EXPECT_FALSE(parseSocketIOPacket(text)) << text;
        EXPECT_FALSE(parseSocketIOPacket(std::string(text))) << text;
    }
}

TEST(SocketIOPacketTest, ParsesHandshakeReplies) {
    auto handshake = parseSocketIOHandshake("qcOnzvglOgsQAaA4SRz8:60:60:websocket,htmlfile,xhr-polling,jsonp-polling");
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->sessionId, "qcOnzvglOgsQAaA4SRz8");
    EXPECT_EQ(handshake->heartbeatTimeoutSeconds, 60);
    EXPECT_EQ(handshake->closeTimeoutSeconds, 60);
    EXPECT_TRUE(handshake->offers("websocket"));
    EXPECT_TRUE(handshake->offers("xhr-polling"));
    EXPECT_FALSE(handshake->offers("flashsocket"));

    auto noHeartbeat = parseSocketIOHandshake("abc:::xhr-polling\n");
    ASSERT_TRUE(noHeartbeat);
    EXPECT_EQ(noHeartbeat->heartbeatTimeoutSeconds, 0);
    EXPECT_EQ(noHeartbeat->transports, std::vector<std::string>{"xhr-polling"});

    for (std::string_view bad : {"", "abc", "abc:60:60", ":60:60:websocket", "abc:x:60:websocket", "abc:60:60:",
                                 "a/b:60:60:websocket", "<html>Forbidden</html>"})
        EXPECT_FALSE(parseSocketIOHandshake(bad)) << bad;
}

TEST(SocketIOPacketTest, HandshakeTimeOutsMustBeSane) {
    struct Case {
        std::string heartbeat;
        std::string close;
        std::optional<int> heartbeatSeconds;  // nothing: refused
    };
    const Case cases[] = {
        {"60", "60", 60},          {"", "", 0},          {"0", "0", 0},
        {"1", "25", 1},            {"3600", "3600", 3600}, {"3601", "60", std::nullopt},
        {"60", "3601", std::nullopt}, {"2147483", "60", std::nullopt}, {"2147484", "60", std::nullopt},
        {"2147483647", "60", std::nullopt}, {"2147483648", "60", std::nullopt},
        {"99999999999999999999", "60", std::nullopt}, {"-1", "60", std::nullopt}, {"+5", "60", std::nullopt},
        {" 5", "60", std::nullopt}, {"5 ", "60", std::nullopt}, {"0x10", "60", std::nullopt},
    };
    for (const auto& c : cases) {
        auto text = "sid:" + c.heartbeat + ":" + c.close + ":websocket";
        auto handshake = parseSocketIOHandshake(text);
        ASSERT_EQ(handshake.has_value(), c.heartbeatSeconds.has_value()) << text;
        if (handshake) {
            EXPECT_EQ(handshake->heartbeatTimeoutSeconds, *c.heartbeatSeconds) << text;
        }
    }
}

TEST(SocketIOPacketTest, PayloadFramesCountUtf16Units) {
    // "é" is one unit in two bytes (16 units in all); the emoji is two units
    // in four bytes (14 in all).
    const std::vector<std::string> packets = {"5:::{\"m\":\"caf\xC3\xA9\"}", "2::", "5:::{\"m\":\"\xF0\x9F\x98\x80\"}"};
    auto body = encodeSocketIOPayload(packets);
    EXPECT_NE(body.find("\xEF\xBF\xBD" "16" "\xEF\xBF\xBD"), std::string::npos);
    EXPECT_NE(body.find("\xEF\xBF\xBD" "14" "\xEF\xBF\xBD"), std::string::npos);
    auto decoded = decodeSocketIOPayload(body);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value(), packets);

    auto single = decodeSocketIOPayload("1::");
    ASSERT_TRUE(single);
    EXPECT_EQ(single.value(), std::vector<std::string>{"1::"});
    EXPECT_EQ(encodeSocketIOPayload({"1::"}), "1::");
}

TEST(SocketIOPacketTest, DamagedPayloadsAreErrors) {
    const std::string mark = "\xEF\xBF\xBD";
    for (const std::string& bad : {mark, mark + "3", mark + "x" + mark + "2::", mark + "9" + mark + "2::",
                                   mark + "3" + mark + "2::junk", mark + "1" + mark + "\xF0\x9F\x98\x80"})
        EXPECT_FALSE(decodeSocketIOPayload(bad)) << bad;
}

TEST(SocketIOPacketTest, EventsRoundTripWithOneArgument) {
    auto argument = base::Dictionary::make({{"roomid", base::String::make("1001")}, {"n", base::Number::make(3)}});
    auto text = encodeSocketIOEvent("enter", argument);
    auto event = decodeSocketIOEvent(text);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->name, "enter");
    ASSERT_EQ(event->args->count(), 1u);
    EXPECT_TRUE(event->args->objectAtIndex(0)->isEqual(*argument));

    auto bare = decodeSocketIOEvent(encodeSocketIOEvent("gift_reset", nullptr));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->args->count(), 0u);

    auto slashes = encodeSocketIOEvent("a/b", base::String::make("x/y"));
    EXPECT_EQ(slashes, "{\"name\":\"a/b\",\"args\":[\"x/y\"]}");
}

TEST(SocketIOPacketTest, MalformedEventsAreErrors) {
    for (std::string_view bad : {"", "{", "[]", "\"x\"", "{}", "{\"name\":3}", "{\"name\":\"\"}",
                                 "{\"name\":\"a\",\"args\":{}}", "{\"name\":\"a\",\"args\":\"x\"}"}) {
        auto event = decodeSocketIOEvent(bad);
        ASSERT_FALSE(event) << bad;
        EXPECT_EQ(event.error().domain, kSocketIOErrorDomain);
    }
    auto nullArgs = decodeSocketIOEvent("{\"name\":\"a\",\"args\":null}");
    ASSERT_TRUE(nullArgs);
    EXPECT_EQ(nullArgs->args->count(), 0u);
}

// Events are decoded by a short way when they have the usual shape; every
// text must decode as reading it whole as JSON would.
TEST(SocketIOPacketTest, EventsDecodeAsTheWholeTextReadAsJson) {
    // Lists nested to just within and just past the depth limit.
    auto nested = [](int depth) {
        return R"({"name":"a","args":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    std::string deepest = nested(511), tooDeep = nested(512);
    for (std::string_view json : std::vector<std::string_view>{
             R"({"name":"chatMessage","args":[{"roomid":9001,"body":{"m":"line 1","seq":1}}]})",
             R"({"name":"a","args":[1,"two",null,[3]]})",
             R"({"name":"a","args":[] })",
             R"({"name":"a","args":[1],"args":[2]})",
             R"({"name":"a","args":[1],"name":"b"})",
             R"({"name":"a","args":null})",
             R"({"name":"a","args":{}})",
             R"({"name":"ab","args":[]})",
             "{\"name\":\"a\x7f\",\"args\":[]}",
             "{\"name\":\"a\xff\",\"args\":[]}",
             "{\"name\":\"a\tb\",\"args\":[]}",
             R"({"name":"","args":[]})",
             R"({"name":"a","args":[1]} )",
             R"({"name":"a","args":[1})",
             R"({"name":"a", "args":[1]})",
             deepest,
             tooDeep,
         }) {
        SCOPED_TRACE(json);
        auto event = decodeSocketIOEvent(json);
        auto whole = base::Json::parse(json);
        auto object = whole ? std::dynamic_pointer_cast<base::Dictionary>(whole.value()) : nullptr;
        auto name = object ? object->objectForKeyAs<base::String>("name") : nullptr;
        auto args = object ? object->objectForKey("args") : nullptr;
        bool nullArgs = !args || args->isKindOfClass(base::Null::classObject());
        bool valid = name && !name->utf8().empty() && (nullArgs || std::dynamic_pointer_cast<base::Array>(args));
        ASSERT_EQ(static_cast<bool>(event), valid);
        if (!valid) continue;
        EXPECT_EQ(event->name, name->utf8());
        EXPECT_TRUE(event->args->isEqual(nullArgs ? *base::Array::make() : *args));
    }
}

TEST(SocketIOPacketTest, AnEventsNameIsReadAheadOnlyWhenItLeadsPlainly) {
    struct Case {
        std::string_view json;
        std::optional<std::string_view> name;
    };
    for (const auto& [json, name] : std::vector<Case>{
             {R"({"name":"Chat_response","args":[{"body":{}}]})", "Chat_response"},
             {R"({"name":"a/b","args":[]})", "a/b"},
             {R"({"args":[],"name":"Chat_response"})", std::nullopt},
             {R"({ "name":"Chat_response","args":[]})", std::nullopt},
             {R"({"name":"Chat\u005fresponse","args":[]})", std::nullopt},
             {R"({"name":"","args":[]})", std::nullopt},
             {R"({"name":"Chat_resp)", std::nullopt},
             {R"({"name":3})", std::nullopt},
             {"", std::nullopt},
         })
        EXPECT_EQ(peekSocketIOEventName(json), name) << json;
}

TEST(SocketIOPacketTest, Utf16LengthRefusesInvalidText) {
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("\xF0\x9F\x98\x80"), 2u);
    EXPECT_FALSE(utf16Length("\xC3"));
    EXPECT_FALSE(utf16Length("\xFF"));
}

} // namespace
} // namespace net
