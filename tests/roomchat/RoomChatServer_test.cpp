// The single-anchor room's chat fed by the stand-in's chat server: a peer
// viewer enters, speaks, has a 51-character line refused and sends the same
// gift three times; the server's entrances, lines and combos reach the chat
// list and the gift strip through the real connection and the room bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/RMChatGiftLayout.h"
#include "app/Room/Views/RMChatGiftView.h"
#include "app/Room/Views/RMChatGiftViewCell.h"
#include "app/Room/Views/RMChatMessageLayout.h"
#include "app/Room/Views/RMChatMessageView.h"
#include "app/Room/Views/RMChatView.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/room/RoomActionsTesting.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::StandInRoomTest;

std::string roomChatServerHan(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "字";
    return out;
}

class RoomChatServer : public StandInRoomTest {
protected:
    void TearDown() override {
        realtime_testing::control(*standIn_, "peer/stop", "{}");
        if (chat) chat->setEnabledReciveMessage(false);
        room_actions_testing::leaveRoom();
        StandInRoomTest::TearDown();
    }
    // The rows but the viewer's own entrance, which the chat server may
    // announce before or after the room's notices are in.
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        for (const auto& row : chat->messageView()->layouts()) {
            auto text = row->text->text();
            auto plain = QVTextPlainTextForRange(*text, QVTextRangeOfAll(*text)).value_or("");
            if (plain != "看客老王 来了") out.push_back(std::move(plain));
        }
        return out;
    }
    std::shared_ptr<RMChatView> chat;
};

TEST_F(RoomChatServer, APeersEntranceLinesAndComboReachTheChatAsTheServerSendsThem) {
    session_->signInAs("10101");
    bool catalogued = false;
    GiftCacheManager::shareInstance().getGiftConfigure([&](const base::ObjectPtr&) { catalogued = true; },
                                                        [&](const base::Error&) { catalogued = true; });
    ASSERT_TRUE(testing_support::runUntil([&] { return catalogued; }));
    ASSERT_TRUE(GiftCacheManager::shareInstance().getGiftObjectForkey("10"));
    chat = RMChatView::viewWithType(0);
    chat->setEnabledReciveMessage(true);
    auto room = room_actions_testing::enterRoom("20001", 0);
    ASSERT_TRUE(room);
    // The room's notices come first.
    ASSERT_TRUE(testing_support::runUntil([&] { return rowTexts().size() >= 2; }, 10s));
    EXPECT_EQ(rowTexts()[0], "系统公告 欢迎来到小鹿的夜晚电台，文明聊天哦");

    const std::string gift = R"({"g":"10","q":2,"ti":"10001","r":"20001"})";
    realtime_testing::control(
        *standIn_, "peer",
        R"({"roomId":"20001","userId":10241,"events":[)"
        R"({"afterMs":300,"event":"Chat","data":{"m":"大家好","ai":"10001","r":"20001"}},)"
        R"({"afterMs":400,"event":"Chat","data":{"m":")" + roomChatServerHan(51) + R"(","ai":"10001","r":"20001"}},)"
        R"({"afterMs":500,"event":"SendGift","data":)" + gift + "},"
        R"({"afterMs":600,"event":"SendGift","data":)" + gift + "},"
        R"({"afterMs":700,"event":"SendGift","data":)" + gift + "}]}");
    const auto& strip = *chat->giftView();
    ASSERT_TRUE(testing_support::runUntil(
        [&] {
            return !strip.currentCells().empty() && strip.currentCells().front()->layout()->comboNumber == 3 &&
                   rowTexts().size() >= 4;
        },
        20s));
    // One entrance row, the line; the refused line never shows.
    const auto rows = rowTexts();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], "路过的小李 来了");
    EXPECT_EQ(rows[3], "路过的小李 大家好");
    // The three gifts are one row: the combo's third step at level 1, two each.
    ASSERT_EQ(strip.currentCells().size(), 1u);
    const auto& layout = *strip.currentCells().front()->layout();
    EXPECT_TRUE(layout.isCombo);
    EXPECT_EQ(layout.comboLevel, 1u);
    EXPECT_EQ(layout.giftCount, 2u);
    EXPECT_EQ(layout.ID, "1024110");
}

} // namespace
