#include <atomic>
#include "app/NetWork/Socket/SocketIO/SocketIOCore.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/NetWork/Socket/SocketIO/QVSocketIOHelper.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SockIOResponseMessageProcess.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/net/SocketIOClient.h"

namespace {

using namespace std::chrono_literals;

const std::vector<std::string_view> kProcessorNotifications = {
    kSocketIONewMessageNotification,    kSocketIONewCommunityMessageNotification, kSocketIOResponseMessageNotification,
    kSocketIOEnterRoomNotification,     kSocketIONewUserCountNotification,        kSocketIOUVNotification,
    kSocketIOPOPULARNotification,       kSocketIORoomHotNumNotification,          kSocketIOGiftResetNotification,
    kSocketIOPatronListUpdateNotification, kSocketIOAppUserListUpdateNotification, kSocketIOPraiseWinningNotification,
};

// Every processor notification as "name" or "name=<object>" or "name/<type>".
class Heard {
public:
    Heard() {
        for (auto name : kProcessorNotifications)
            tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
                std::string(name), nullptr, [this](const base::Notification& n) { record(n); }));
    }
    std::vector<std::string> events;

private:
    void record(const base::Notification& n) {
        std::string text = n.name;
        if (auto number = std::dynamic_pointer_cast<base::Number>(n.object)) text += "=" + std::to_string(number->longLongValue());
        if (n.userInfo)
            if (auto type = n.userInfo->objectForKeyAs<base::String>("type")) text += "/" + type->utf8();
        events.push_back(text);
    }
    std::vector<base::ObserverToken> tokens_;
};

net::SocketIOEventPacket packet(std::string name, std::string_view argsJson) {
    auto args = std::dynamic_pointer_cast<base::Array>(base::Json::parse(argsJson).value());
    return {std::move(name), args};
}

// Processors post from their own queues: wait until `count` posts arrived, then a little longer.
// Waits until the core's serial queue has done what was given to it before,
// so a test never ends while the core still works on its behalf.
void drain(SocketIOCore& core) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    core.coreQueue()->async([done] { *done = true; });
    base::RunLoop::main().runUntil([&] { return done->load(); }, 5s);
}

std::vector<std::string> heardAfter(SocketIOCore& core, const net::SocketIOEventPacket& event, std::size_t count) {
    Heard heard;
    core.coreQueue()->async([&core, event] { core.processPacket(event); });
    drain(core);
    base::RunLoop::main().runUntil([&] { return heard.events.size() >= count; }, 5s);
    base::RunLoop::main().runUntil([] { return false; }, 30ms);
    std::sort(heard.events.begin(), heard.events.end());  // processors have no order between them
    return heard.events;
}

// The chat lines and user counts the core posts, in order, while it lives.
struct HeardChatAndCounts {
    std::vector<std::string> lines;
    std::vector<std::int64_t> counts;
    base::ObserverToken chat = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIONewMessageNotification), nullptr, [this](const base::Notification& n) {
            auto data = n.userInfo->objectForKeyAs<base::Dictionary>("data");
            lines.push_back(data->objectForKeyAs<base::Dictionary>("body")->objectForKeyAs<base::String>("m")->utf8());
        });
    base::ObserverToken count = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIONewUserCountNotification), nullptr, [this](const base::Notification& n) {
            if (auto number = std::dynamic_pointer_cast<base::Number>(n.object)) counts.push_back(number->longLongValue());
        });
};

class SocketIOCoreTest : public ::testing::Test {
protected:
    void SetUp() override { core.registerProcess(); }
    void TearDown() override { drain(core); }
    SocketIOCore core;
};

TEST_F(SocketIOCoreTest, EventsBecomeTheirProcessorsNotifications) {
    struct Case {
        std::string name;
        std::string args;
        std::vector<std::string> expected;  // sorted
    };
    const std::vector<Case> cases = {
        {"result", R"([{"command":"enter","uc":35}])",
         {"SocketIOEnterRoomNotification", "SocketIONewUserCountNotification=35"}},
        {"result", R"([{"command":"other","uc":35}])", {}},
        {"chatMessage", R"([{"body":{"m":"hi"}}])", {"SocketIONewMessageNotification/chatMessage"}},
        {"usercount", R"([{"usercount":"12"}])", {"SocketIONewUserCountNotification=12"}},
        {"room_hot", R"([{"nobody":1}])", {}},
        {"room_hot", R"([{"body":{}}])", {"SocketIORoomHotNumNotification=0"}},
        {"room_uv_total", R"([{"body":{"uv":9}}])", {"SocketIOUVNotification=9"}},
        {"room_popular_total", R"([{"body":{"p":4}}])", {"SocketIOPOPULARNotification=4"}},
        {"gift_reset", R"([{}])", {"SocketIOGiftResetNotification"}},
        {"assign_redpack", R"([{"body":{}}])",
         {"SocketIONewCommunityMessageNotification/assign_redpack", "SocketIONewMessageNotification/assign_redpack"}},
        {"enterMessage", R"([{"body":{}}])", {"SocketIONewMessageNotification/enterMessage"}},
        {"daily_task_init", R"([{"body":{}}])", {"SocketIONewCommunityMessageNotification/daily_task_init"}},
        {"userlist", R"([{"batch":1,"roomid":"5","data":[]}])", {"SocketIOResponseMessageNotification/userlist"}},
        {"psUpdate", R"([{"roomid":424242,"body":{"list":[]}}])", {}},  // not the current room
        // Counts and hotness naming another room than the one connected.
        {"room_hot", R"([{"roomid":424242,"body":{"ht":5}}])", {}},
        {"usercount", R"([{"roomid":"424242","usercount":12}])", {}},
        {"room_uv_total", R"([{"roomid":424242,"body":{"uv":9}}])", {}},
        {"room_popular_total", R"([{"roomid":424242,"body":{"p":4}}])", {}},
        {"gift_reset", R"([{"roomid":424242}])", {}},
        {"praise_winning", R"([{"roomid":424242,"body":{}}])", {}},
        {"SendGift_response", R"([{"body":{"_sid":"x"}}])", {}},         // never requested
        {"noSuchType", R"([{}])", {}},
        {"forceWarning", R"([{}])", {}},
        {"chatMessage", R"(["text", 3, null])", {}},  // arguments that are not objects
    };
    for (const auto& c : cases) {
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heardAfter(core, packet(c.name, c.args), expected.size()), expected) << c.name << " " << c.args;
    }
}

TEST_F(SocketIOCoreTest, TwoArgumentsAreTwoDeliveriesInOrder) {
    core.coreQueue()->async([this] { core.processPacket(packet("chatMessage", R"([{"body":{"m":"1"}},{"body":{"m":"2"}}])")); });
    std::vector<std::shared_ptr<const base::Dictionary>> infos;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIONewMessageNotification), nullptr,
        [&](const base::Notification& n) { infos.push_back(n.userInfo); });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return infos.size() == 2; }, 5s));
    auto text = [](const std::shared_ptr<const base::Dictionary>& info) {
        auto data = info->objectForKeyAs<base::Dictionary>("data");
        return data->objectForKeyAs<base::Dictionary>("body")->objectForKeyAs<base::String>("m")->utf8();
    };
    EXPECT_EQ(text(infos[0]), "1");
    EXPECT_EQ(text(infos[1]), "2");
}

TEST_F(SocketIOCoreTest, ABurstKeepsEachProcessorsOrder) {
    // Chat lines (message processor) and user counts (presence processor)
    // interleaved, with a bad argument among them, handed over as one burst.
    std::vector<net::SocketIOEventPacket> burst;
    for (int i = 0; i < 40; ++i) {
        burst.push_back(packet("chatMessage", R"([{"body":{"m":")" + std::to_string(i) + R"("}}])"));
        if (i % 10 == 0) burst.push_back(packet("usercount", R"([{"usercount":)" + std::to_string(i) + "}]"));
        if (i == 20) burst.push_back(packet("chatMessage", R"(["not an object"])"));
    }
    HeardChatAndCounts heard;
    const auto& lines = heard.lines;
    const auto& counts = heard.counts;
    core.coreQueue()->async([this, &burst] { core.processPackets(burst); });
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return lines.size() == 40 && counts.size() == 4; }, 5s));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(lines[i], std::to_string(i));
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 10, 20, 30}));
}

TEST_F(SocketIOCoreTest, BurstsOneAfterAnotherCarryOnlyTheirOwnEvents) {
    // A long burst, then shorter ones of other mixes: lists a burst leaves
    // behind must not bring its events into the next.
    const std::vector<std::vector<std::string>> bursts = {
        {"chat a", "chat b", "count 1", "chat c", "chat d", "count 2", "chat e"},
        {"count 3", "chat f"},
        {"chat g"},
        {"count 4", "count 5"},
    };
    HeardChatAndCounts heard;
    const auto& lines = heard.lines;
    const auto& counts = heard.counts;
    std::vector<std::string> expectedLines;
    std::vector<std::int64_t> expectedCounts;
    for (const auto& events : bursts) {
        std::vector<net::SocketIOEventPacket> burst;
        for (const auto& event : events) {
            auto value = event.substr(event.find(' ') + 1);
            if (event.starts_with("chat")) {
                burst.push_back(packet("chatMessage", R"([{"body":{"m":")" + value + R"("}}])"));
                expectedLines.push_back(value);
            } else {
                burst.push_back(packet("usercount", R"([{"usercount":)" + value + "}]"));
                expectedCounts.push_back(std::stoll(value));
            }
        }
        core.coreQueue()->async([this, burst]() mutable { core.processPackets(burst); });
        ASSERT_TRUE(base::RunLoop::main().runUntil(
            [&] { return lines.size() == expectedLines.size() && counts.size() == expectedCounts.size(); }, 5s));
    }
    drain(core);
    EXPECT_EQ(lines, expectedLines);
    EXPECT_EQ(counts, expectedCounts);
}

// Events handed over one at a time, as separate frames come, reach the main
// thread in the order sent whichever processors take them: a room's first
// user count before the enter line behind it (the chat list starts at that count).
TEST_F(SocketIOCoreTest, EventsOfDifferentProcessorsKeepTheOrderSent) {
    std::vector<std::string> heard;
    std::vector<base::ObserverToken> tokens;
    for (auto name : {kSocketIONewUserCountNotification, kSocketIONewMessageNotification})
        tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
            std::string(name), nullptr, [&heard](const base::Notification& n) {
                if (auto number = std::dynamic_pointer_cast<base::Number>(n.object))
                    heard.push_back("count " + std::to_string(number->longLongValue()));
                else if (auto type = n.userInfo ? n.userInfo->objectForKeyAs<base::String>("type") : nullptr)
                    heard.push_back(type->utf8());
            }));
    // One event a read, and several read at once (a burst handed over as one batch).
    for (std::size_t perBatch : {1, 7, 200}) {
        heard.clear();
        std::vector<std::string> sent;
        std::vector<net::SocketIOEventPacket> batch;
        for (int i = 0; i < 200; ++i) {
            switch (i % 3) {
            case 0:
                batch.push_back(packet("usercount", R"([{"usercount":)" + std::to_string(i) + "}]"));
                sent.push_back("count " + std::to_string(i));
                break;
            case 1:
                batch.push_back(packet("enterMessage", R"([{"body":{"n":"x"}}])"));
                sent.push_back("enterMessage");
                break;
            default:
                batch.push_back(packet("chatMessage", R"([{"body":{"m":"x"}}])"));
                sent.push_back("chatMessage");
            }
            if (batch.size() == perBatch || i == 199)
                core.coreQueue()->async([this, events = std::exchange(batch, {})]() mutable { core.processPackets(events); });
        }
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return heard.size() >= sent.size(); }, 60s)) << perBatch;
        EXPECT_EQ(heard, sent) << perBatch << " events a batch";
    }
}

TEST_F(SocketIOCoreTest, ResponseTypesAreRegisteredOnce) {
    core.registerResponseMessageIfNotContain("SendGift");
    core.registerResponseMessageIfNotContain("SendGift");
    auto types = core.responseProcess()->containTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), "SendGift_response"), 1);
    EXPECT_EQ(heardAfter(core, packet("SendGift_response", R"([{"body":{"_sid":"SendGift1"}}])"), 1),
              std::vector<std::string>{"SocketIOResponseMessageNotification/SendGift_response"});
}

TEST(QVSocketIOHelperTest, RequestIdsCountOnWhateverTheEvent) {
    auto first = QVSocketIOHelper::getNewSocketIOSid("SendGift");
    auto second = QVSocketIOHelper::getNewSocketIOSid("Chat");
    ASSERT_EQ(first.rfind("SendGift", 0), 0u);
    ASSERT_EQ(second.rfind("Chat", 0), 0u);
    EXPECT_EQ(std::stoull(second.substr(4)), std::stoull(first.substr(8)) + 1);
}

TEST(QVSocketIOResponseTest, RepliesAndTimeOuts) {
    struct Case {
        std::string json;
        std::int64_t status;
        std::string sid;
        std::string roomId;
        std::string message;
    };
    const Case cases[] = {
        {R"({"roomid":1001,"body":{"_sid":"Chat5","cd":0,"m":"ok"}})", 0, "Chat5", "1001", "ok"},
        {R"({"roomid":"7","body":{"_sid":"Chat6","cd":"3","m":"no"}})", 3, "Chat6", "7", "no"},
        {R"({"body":{"_sid":"Chat7"}})", -1, "Chat7", "", ""},
    };
    for (const auto& c : cases) {
        auto response = modelWithJSON<QVSocketIOResponse>(std::string_view(c.json));
        ASSERT_TRUE(response) << c.json;
        EXPECT_EQ(response->status, c.status) << c.json;
        EXPECT_EQ(response->sid ? response->sid->utf8() : "", c.sid) << c.json;
        EXPECT_EQ(response->roomId ? response->roomId->utf8() : "", c.roomId) << c.json;
        EXPECT_EQ(response->message ? response->message->utf8() : "", c.message) << c.json;
        ASSERT_TRUE(response->data);
        EXPECT_TRUE(response->data->objectForKey("body"));
    }
    auto timedOut = QVSocketIOResponse::timeoutResponse("Chat8");
    EXPECT_EQ(timedOut->status, -9999);
    EXPECT_EQ(timedOut->sid->utf8(), "Chat8");
    EXPECT_EQ(timedOut->message->utf8(), "网络连接失败");
    EXPECT_FALSE(timedOut->data);
}

} // namespace
