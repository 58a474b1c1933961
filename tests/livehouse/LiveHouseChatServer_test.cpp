// The live-house chat against the stand-in's chat server: lines and horns
// sent through the message controller and checked by the server, the
// controller's callbacks fed by what the server broadcasts (a peer viewer
// entering and chatting), and a medal picture arriving after its row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Emoticons/QVRichTextFrame.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/QVLHChatView.h"
#include "app/Room/Views/QVLHChatViewLayout.h"
#include "app/Room/Views/QVLHMessageController.h"
#include "app/Room/Views/QVLHMessageTypes.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::StandInRoomTest;

std::string repeated(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// A row's text without its pictures (each a U+FFFC and, for badges and medals, a blank).
std::u16string withoutPictures(const std::u16string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\uFFFC') {
            if (i + 1 < text.size() && text[i + 1] == u' ') ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// What the room hears from its controller.
class RoomEar : public QVLHMessageControllerDelegate, public QVLHChatViewDelegate {
public:
    void messageConrollerDidRecieveNewChatMessage(const Body& body, std::uint64_t type) override {
        rows.emplace_back(body, type);
        if (chat) chat->didRecieveNewChatMessage(body, type);
    }
    void messageConrollerDidRecieveNewHornMessage(const Body& body, std::uint64_t) override { horns.push_back(body); }
    std::string roomID() override { return "30001"; }
    std::vector<std::pair<Body, std::uint64_t>> rows;
    std::vector<Body> horns;
    std::shared_ptr<QVLHChatView> chat;
};

class LiveHouseChatServer : public StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        session_->signInAs("10231");
        room = room_actions_testing::enterRoom("30001", 3);
        ASSERT_NE(room, nullptr);
        controller = QVLHMessageController::create();
        controller->setRoomid("30001");
        ear = std::make_shared<RoomEar>();
        controller->multicastDelegate().addDelegate(ear, base::DispatchQueue::main().shared_from_this());
    }
    void TearDown() override {
        if (!session_) return StandInRoomTest::TearDown();  // the stand-in never came up
        realtime_testing::control(*standIn_, "stall", R"({"stalled":false})");
        realtime_testing::control(*standIn_, "peer/stop", "{}");
        room_actions_testing::leaveRoom();
        StandInRoomTest::TearDown();
    }
    struct Sent {
        bool returned = false;
        bool done = false;
        std::optional<std::string> failure;
    };
    std::shared_ptr<Sent> send(const std::string& text, bool horn) {
        auto sent = std::make_shared<Sent>();
        sent->returned = controller->sendMessage(
            text, std::string("10201"), horn, [sent](const base::ObjectPtr&) { sent->done = true; },
            [sent](const base::Error& error) {
                sent->done = true;
                sent->failure = titleForError(error);
            });
        if (sent->returned) {
            EXPECT_TRUE(testing_support::runUntil([&] { return sent->done; }, 10s)) << text;
        }
        return sent;
    }
    // What the server recorded of a client's events: {event, m, refused message}.
    std::vector<std::vector<std::string>> serverLog(const std::string& from) {
        auto state = base::as<base::Dictionary>(session_->hook("__test/chat/state"));
        std::vector<std::vector<std::string>> out;
        auto log = qv_objectForKey<base::Array>(ModelValueDictionary(state), "log");
        for (std::size_t i = 0; log && i < log->count(); ++i) {
            auto entry = base::as<base::Dictionary>(log->objectAtIndex(i));
            auto sender = stringForKey(entry, "from");
            if (!sender || sender->utf8() != from) continue;
            auto data = qv_objectForKey<base::Dictionary>(ModelValueDictionary(entry), "data");
            auto refused = qv_objectForKey<base::Dictionary>(ModelValueDictionary(entry), "refused");
            auto m = stringForKey(data, "m");
            auto why = stringForKey(refused, "m");
            out.push_back({stringForKey(entry, "event")->utf8(), m ? m->utf8() : "", why ? why->utf8() : ""});
        }
        return out;
    }

    std::shared_ptr<RoomObject> room;
    std::shared_ptr<QVLHMessageController> controller;
    std::shared_ptr<RoomEar> ear;
};

TEST_F(LiveHouseChatServer, LinesUpToThirtyGoAndComeBackWithTheSendersProfile) {
    const std::size_t before = serverLog("10231").size();
    const std::string thirty = repeated("好", 30);
    auto sent = send(thirty, false);
    EXPECT_TRUE(sent->returned);
    EXPECT_FALSE(sent->failure) << sent->failure.value_or("");
    // The room's own enter message may come first: wait for the line itself.
    auto chatRow = [&]() -> const std::pair<RoomEar::Body, std::uint64_t>* {
        for (const auto& row : ear->rows)
            if (row.second == kQVLHMessageChat) return &row;
        return nullptr;
    };
    ASSERT_TRUE(testing_support::runUntil([&] { return chatRow() != nullptr; }, 10s));
    const auto& body = chatRow()->first;
    ASSERT_TRUE(stringForKey(body, "m"));
    EXPECT_EQ(stringForKey(body, "m")->utf8(), thirty);
    EXPECT_EQ(stringForKey(body, "n")->utf8(), "观众甲");
    EXPECT_EQ(integerForKey(body, "l"), 8);
    auto letters = send(repeated("a", 60), false);
    EXPECT_TRUE(letters->returned);
    EXPECT_FALSE(letters->failure);

    // 31 characters never leave the client; sent around it, the server refuses them.
    auto refused = send(repeated("好", 31), false);
    EXPECT_FALSE(refused->returned);
    EXPECT_EQ(refused->failure.value_or(""), "留言不能超过30个字");
    std::shared_ptr<QVSocketIOResponse> reply;
    SocketIOCenter::getInstance().sendEventRequest(
        "Chat", base::Dictionary::make({{"m", base::String::make(repeated("好", 31))},
                                        {"ai", base::String::make("10201")}, {"r", base::String::make("30001")}}),
        [&](const std::shared_ptr<QVSocketIOResponse>& response) { reply = response; });
    ASSERT_TRUE(testing_support::runUntil([&] { return reply != nullptr; }, 10s));
    EXPECT_NE(reply->status, 0);
    EXPECT_EQ(reply->message ? reply->message->utf8() : "", "留言不能超过30个字");

    const auto log = serverLog("10231");
    ASSERT_EQ(log.size(), before + 3);
    EXPECT_EQ(log[before], (std::vector<std::string>{"Chat", thirty, ""}));
    EXPECT_EQ(log[before + 2], (std::vector<std::string>{"Chat", repeated("好", 31), "留言不能超过30个字"}));
}

TEST_F(LiveHouseChatServer, AHornIsPaidAndHeardAndAnEmptyOneIsNeverSent) {
    const std::size_t before = serverLog("10231").size();
    auto empty = send("", true);
    EXPECT_FALSE(empty->returned);
    EXPECT_EQ(empty->failure.value_or(""), "弹幕不能为空");
    auto horn = send("大家好", true);
    EXPECT_FALSE(horn->failure) << horn->failure.value_or("");
    ASSERT_TRUE(testing_support::runUntil([&] { return !ear->horns.empty(); }, 10s));
    EXPECT_EQ(stringForKey(ear->horns.back(), "m")->utf8(), "大家好");
    EXPECT_EQ(room_actions_testing::standInCoins(*session_, "10231"), 50000 - 2000);
    EXPECT_EQ(serverLog("10231").size(), before + 1);
}

TEST_F(LiveHouseChatServer, AStalledServerFailsWithTheNetworkTextAfterTheShortenedTimeOut) {
    auto settings = SocketIOCenter::getInstance().settings();
    const auto kept = settings;
    settings.requestTimeout = 300ms;
    SocketIOCenter::getInstance().setSettings(settings);
    realtime_testing::control(*standIn_, "stall", R"({"stalled":true})");
    auto sent = send("有人吗", false);
    SocketIOCenter::getInstance().setSettings(kept);
    EXPECT_TRUE(sent->returned);
    EXPECT_EQ(sent->failure.value_or(""), "网络连接失败");
}

TEST_F(LiveHouseChatServer, APeersEntranceAndLinesBecomeRows) {
    ear->chat = QVLHChatView::create({0, 211, 375, 456}, nullptr);
    ear->chat->setDelegate(ear);
    realtime_testing::control(*standIn_, "peer",
                              R"({"roomId":"30001","userId":10232,"events":[{"afterMs":100,"event":"Chat",)"
                              R"("data":{"m":"你好","ai":"10201","r":"30001"}}]})");
    ASSERT_TRUE(testing_support::runUntil(
        [&] {
            const auto& rows = ear->chat->layouts();
            return !rows.empty() && rows.back()->layoutType == kQVLHMessageChat;
        },
        15s));
    std::vector<std::u16string> texts;
    for (const auto& layout : ear->chat->layouts()) texts.push_back(withoutPictures(layout->text()->utf16()));
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"欢迎 “观众乙” 进入频道"), texts.end());
    EXPECT_EQ(texts.back(), u"观众乙: 你好");
    EXPECT_EQ(ear->chat->layouts().back()->layoutType, kQVLHMessageChat);
}

TEST_F(LiveHouseChatServer, AnArrivingMedalPictureLaysTheRowOutAgain) {
    auto table = base::MutableDictionary::make();
    auto medal = std::make_shared<QVCommunityMedalConfigObject>();
    medal->medalId = base::String::make("77");
    medal->url = base::String::make(standIn_->baseUrl() + "img/cover/7.png?w=56&h=14");
    medal->metaType = 10;
    medal->type = 1;
    table->setObjectForKey(medal, "77");
    UserGlobalSetting::setMedalConfig(table);
    auto chat = QVLHChatView::create({0, 211, 375, 456}, nullptr);
    chat->setDelegate(ear);
    chat->didRecieveNewChatMessage(
        base::Dictionary::make({{"n", base::String::make("乙")}, {"m", base::String::make("嗨")},
                                {"oms", base::Array::make({base::String::make("77")})}}),
        kQVLHMessageChat);
    ASSERT_EQ(chat->layouts().size(), 1u);
    auto row = chat->layouts().front();
    auto medalWidth = [&] { return row->richText->frame()->attachedRuns.front()->delegate->width(); };
    // The placeholder first, then the picture (56 × 14, plus the 2-point gap) once it arrives.
    EXPECT_NE(medalWidth(), 56 + 2);
    EXPECT_TRUE(testing_support::runUntil([&] { return medalWidth() == 56 + 2; }, 10s));
    EXPECT_EQ(chat->layouts().front(), row);
}

} // namespace
