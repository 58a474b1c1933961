// The single-anchor room's chat list, its rows' menus and the chat area, on
// the virtual clock in an offscreen window, fed through the room bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/RMChatDanmakuView.h"
#include "app/Room/Views/RMChatGiftView.h"
#include "app/Room/Views/RMChatMessageLayout.h"
#include "app/Room/Views/RMChatMessageView.h"
#include "app/Room/Views/RMChatMessageViewCell.h"
#include "app/Room/Views/RMChatView.h"
#include "app/Room/Views/RMNewMassageHintView.h"
#include "app/Room/Views/testing/RoomChatTesting.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/ToolsHelper.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/String.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace room_chat_testing {
namespace {

using namespace std::chrono_literals;

std::string chatLine(const std::string& userId, const std::string& text, const std::string& name = "路人") {
    return R"({"i":")" + userId + R"(","n":")" + name + R"(","m":")" + text + R"("})";
}

class RoomChatList : public RoomChatTest {
protected:
    void SetUp() override {
        RoomChatTest::SetUp();
        signInAs("10101");
        list = RMChatMessageView::create();
        list->setFrame({0, 400, list->frame().width(), list->frame().height()});
        window->addSubview(list);
        list->setItemViewRef(window);
        window->layoutIfNeeded();
        list->setEnabledReciveMessage(true);
    }
    void TearDown() override {
        list->setEnabledReciveMessage(false);
        list->removeFromSuperview();
        list = nullptr;
        RoomChatTest::TearDown();
    }
    void say(const std::string& userId, const std::string& text) {
        post(message(kRMMessageChat, show, chatLine(userId, text)));
    }
    std::size_t rows() const { return static_cast<std::size_t>(list->tableView()->numberOfRowsInSection(0)); }
    std::string rowName(std::size_t row) const {
        return list->layouts()[row]->msg->name->utf8();
    }
    // The offset's distance below the content's end (0 at the very bottom).
    double bottomOffset() const {
        auto& table = *list->tableView();
        return table.contentOffset().y + table.bounds().height() - table.contentSize().height;
    }
    void scrollUp(double points) {
        auto& table = *list->tableView();
        const double bottom = table.contentSize().height - table.bounds().height();
        table.setContentOffset({0, bottom - points});
    }

    std::shared_ptr<RoomObject> show = room("20001", 0, "10001");
    std::shared_ptr<RMChatMessageView> list;
};

TEST_F(RoomChatList, RowsStartWithTheRoomsFirstUserCount) {
    say("501", "太早了");
    run(100ms);
    EXPECT_EQ(rows(), 0u);
    postUserCount(show);
    say("501", "来了来了");
    run(100ms);
    EXPECT_EQ(rows(), 1u);
    // Off, nothing more comes; on again, the next user count is waited for.
    list->setEnabledReciveMessage(false);
    say("501", "听不见");
    list->setEnabledReciveMessage(true);
    say("501", "还听不见");
    postUserCount(show);
    say("501", "又听见了");
    run(100ms);
    ASSERT_EQ(rows(), 2u);
}

TEST_F(RoomChatList, EntrancesInARowMergeIntoTheNewest) {
    postUserCount(show);
    for (const char* who : {"甲", "乙", "丙"})
        post(message(kRMMessageUserEnter, show, R"({"i":"7","n":")" + std::string(who) + R"("})"));
    run(100ms);
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(base::as<RMMessageBaseObject>(list->layouts()[0]->msg->object)->userName->utf8(), "丙");
    say("501", "欢迎");
    post(message(kRMMessageUserEnter, show, R"({"i":"8","n":"丁"})"));
    run(100ms);
    ASSERT_EQ(rows(), 3u);
    EXPECT_EQ(rowName(2), kRMMessageUserEnter);
}

TEST_F(RoomChatList, TheHundredFiftyFirstRowCutsBackToAHundred) {
    postUserCount(show);
    for (int i = 0; i < 150; ++i) say("501", "第" + std::to_string(i) + "句");
    run(100ms);
    EXPECT_EQ(rows(), 150u);
    say("501", "第150句");
    run(100ms);
    ASSERT_EQ(rows(), 100u);
    EXPECT_EQ(base::as<RMMessageBaseObject>(list->layouts()[0]->msg->object)->message->utf8(), "第51句");
    EXPECT_EQ(base::as<RMMessageBaseObject>(list->layouts()[99]->msg->object)->message->utf8(), "第150句");
}

TEST_F(RoomChatList, ABurstIsLaidOutNewestFirstWithinTheRowCap) {
    postUserCount(show);
    say("501", "开始");
    run(100ms);
    // Ten thousand lines in one turn: only what the list can keep waits, the newest.
    for (int i = 0; i < 10000; ++i) say("502", "刷屏" + std::to_string(i));
    EXPECT_LT(list->waitingCount(), RMChatMessageView::kCutAt);
    EXPECT_LE(rows(), 2u);
    for (int frame = 0; frame < 120 && list->waitingCount() > 0; ++frame) run(17ms);
    run(500ms);
    EXPECT_EQ(list->waitingCount(), 0u);
    ASSERT_LE(rows(), 150u);
    ASSERT_GE(rows(), 100u);
    EXPECT_EQ(base::as<RMMessageBaseObject>(list->layouts().back()->msg->object)->message->utf8(), "刷屏9999");
    EXPECT_EQ(base::as<RMMessageBaseObject>(list->layouts()[rows() - 2]->msg->object)->message->utf8(), "刷屏9998");
    EXPECT_NEAR(bottomOffset(), 0, 0.5);
    // Entrances in the burst merge before layout.
    for (const char* who : {"甲", "乙", "丙"})
        post(message(kRMMessageUserEnter, show, R"({"i":"7","n":")" + std::string(who) + R"("})"));
    say("503", "之后");
    run(100ms);
    EXPECT_EQ(base::as<RMMessageBaseObject>(list->layouts()[rows() - 2]->msg->object)->userName->utf8(), "丙");
    EXPECT_EQ(rowName(rows() - 3), kRMMessageChat);
}

TEST_F(RoomChatList, LongLinesAreCutBeforeLayoutAndControlCharactersDropped) {
    postUserCount(show);
    struct Case {
        std::string name, text, shownStart;
        bool cut;
    } cases[] = {
        {"路人", std::string(64 << 10, 'x'), "路人 xxxxxxxx", true},
        {"路人", std::string(2 << 20, 'y'), "路人 yyyyyyyy", true},
        {"路人", [] { std::string s; for (int i = 0; i < 20000; ++i) s += "字"; return s; }(), "路人 字字字字", true},
        {std::string(5000, 'n'), "短",
         std::string(static_cast<std::size_t>(2 * ToolsHelper::kShownNameWidth), 'n') + "… 短", false},
        {"甲\\u0007乙", "a\\u0001b\\u001bc\\u007fd", "甲乙 abcd", false},
    };
    double longest = 0;
    for (const auto& c : cases) {
        post(message(kRMMessageChat, show, chatLine("501", c.text, c.name)));
        run(100ms);
        const auto& row = list->layouts().back();
        auto text = row->text->text();
        const std::string plain = QVTextPlainTextForRange(*text, QVTextRangeOfAll(*text)).value_or("");
        EXPECT_EQ(plain.substr(0, c.shownStart.size()), c.shownStart) << c.name.size() << " " << c.text.size();
        EXPECT_EQ(plain.size() >= 3 && plain.substr(plain.size() - 3) == "…", c.cut) << plain.substr(0, 40);
        EXPECT_LE(plain.size(), static_cast<std::size_t>(8 * (ToolsHelper::kShownLineWidth + ToolsHelper::kShownNameWidth)));
        longest = std::max(longest, row->rowHeight());
    }
    // A row never outgrows the list.
    EXPECT_GT(longest, 0);
    EXPECT_LE(longest, list->bounds().height());
}

TEST_F(RoomChatList, FewRowsSitAtTheBottomAndElevenFillTheTop) {
    postUserCount(show);
    for (int i = 0; i < 3; ++i) say("501", "短");
    run(500ms);
    const double tableHeight = list->tableView()->bounds().height();
    double total = 0;
    for (const auto& row : list->layouts()) total += row->text->textBoundingSize().height + 1;
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, tableHeight - total);
    EXPECT_NEAR(bottomOffset(), 0, 0.5);
    for (int i = 0; i < 8; ++i) say("501", "短");
    run(500ms);
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, 0);
}

TEST_F(RoomChatList, ReadingAboveTheEndCountsOthersLinesInTheHint) {
    postUserCount(show);
    for (int i = 0; i < 20; ++i) say("501", "前面的话");
    run(500ms);
    ASSERT_NEAR(bottomOffset(), 0, 0.5);
    scrollUp(75);
    EXPECT_TRUE(list->showBottomMask());
    say("502", "新的一句");
    run(500ms);
    const auto& hint = list->hitButton();
    ASSERT_EQ(hint->superview(), window);
    EXPECT_FALSE(hint->hidden());
    EXPECT_EQ(hint->frame(), (gfx::Rect{220, 587, 84, 25}));
    EXPECT_EQ(hint->showNewMessageCountLabel()->text(), "1");
    EXPECT_EQ(hint->unitLabel()->text(), "新消息");
    EXPECT_NEAR(bottomOffset(), -75 - list->layouts().back()->rowHeight(), 0.5);  // not followed
    for (int i = 2; i <= 100; ++i) say("502", "又一句");
    run(500ms);
    EXPECT_EQ(hint->showNewMessageCountLabel()->text(), "99+");
    // A horn makes no row and counts nothing.
    const std::size_t before = rows();
    post(message(kRMMessageHorn, show, chatLine("502", "喇叭")));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(list->unreadMessageCount(), 100u);
    // Back within 74 points of the end: the hint goes and the count restarts.
    scrollUp(74);
    EXPECT_FALSE(list->showBottomMask());
    EXPECT_TRUE(hint->hidden());
    EXPECT_EQ(list->unreadMessageCount(), 0u);
}

TEST_F(RoomChatList, OnesOwnLineIsFollowedEvenFromFarAbove) {
    postUserCount(show);
    for (int i = 0; i < 20; ++i) say("501", "前面的话");
    run(500ms);
    scrollUp(200);
    say("10101", "我说一句");
    run(500ms);
    EXPECT_NEAR(bottomOffset(), 0, 0.5);
    EXPECT_FALSE(list->showBottomMask());
}

TEST_F(RoomChatList, TheHintsTapGoesBackToTheEnd) {
    postUserCount(show);
    for (int i = 0; i < 20; ++i) say("501", "前面的话");
    run(500ms);
    scrollUp(120);
    say("502", "新的一句");
    run(300ms);
    const auto& hint = list->hitButton();
    ASSERT_FALSE(hint->hidden());
    ui::testing::Finger finger(*window, clock);
    finger.down({hint->frame().midX(), hint->frame().midY()});
    finger.up();
    run(500ms);
    EXPECT_TRUE(hint->hidden());
    EXPECT_NEAR(bottomOffset(), 0, 0.5);
}

TEST_F(RoomChatList, SystemNoticesShowOncePerSubscriptionUpToARepeat) {
    struct Case {
        std::string notices;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {R"([{"content":"A"},{"content":"B"}])", {"A", "B"}},
        {R"([{"content":"A"},{"content":"A"},{"content":"C"}])", {"A"}},
        {R"([{"content":""},"x",{"content":"B"}])", {"B"}},
    };
    for (const auto& c : cases) {
        list->clearAll();
        list->setEnabledReciveMessage(false);
        list->setEnabledReciveMessage(true);
        auto noticed = room("20001", 0, "10001", 0, c.notices);
        pointBusAt(noticed);
        run(100ms);
        auto texts = [&] {
            std::vector<std::string> out;
            for (const auto& row : list->layouts()) {
                auto object = base::as<RMMessageBaseObject>(row->msg->object);
                EXPECT_EQ(object->userName->utf8(), "系统公告");
                out.push_back(object->message->utf8());
            }
            return out;
        };
        EXPECT_EQ(texts(), c.shown) << c.notices;
        // A second room message adds nothing; the list heard the first only.
        pointBusAt(noticed);
        run(100ms);
        EXPECT_EQ(texts(), c.shown) << c.notices;
    }
    // The chat area's reset keeps the notices.
    auto area = RMChatView::viewWithType(0);
    area->setEnabledReciveMessage(true);
    auto noticed = room("20001", 0, "10001", 0, R"([{"content":"A"},{"content":"B"}])");
    pointBusAt(noticed);
    run(100ms);
    postUserCount(noticed);
    post(message(kRMMessageChat, noticed, chatLine("501", "聊天")));
    ASSERT_EQ(area->messageView()->layouts().size(), 3u);
    area->clearAllButKeepSystemMessages();
    ASSERT_EQ(area->messageView()->layouts().size(), 2u);
    EXPECT_EQ(base::as<RMMessageBaseObject>(area->messageView()->layouts()[1]->msg->object)->message->utf8(), "B");
}

// ---- the rows' menus

class RoomChatMenus : public RoomChatList {
protected:
    std::shared_ptr<RMChatMessageViewCell> lastCell() {
        window->layoutIfNeeded();
        auto cells = list->tableView()->visibleCells();
        EXPECT_FALSE(cells.empty());
        std::shared_ptr<RMChatMessageViewCell> last;
        for (const auto& cell : cells) {
            auto row = std::dynamic_pointer_cast<RMChatMessageViewCell>(cell);
            if (row && row->layout() == list->layouts().back()) last = row;
        }
        return last;
    }
    std::vector<std::string> menuFor(const std::shared_ptr<RoomObject>& where, const std::string& body) {
        ui::EditMenu::shared().setMenuVisible(false, false);
        post(message(kRMMessageChat, where, body));
        run(400ms);
        auto cell = lastCell();
        if (!cell) return {"<no cell>"};
        cell->showCellMenu();
        std::vector<std::string> titles;
        if (!ui::EditMenu::shared().isMenuVisible()) return titles;
        for (const auto& item : ui::EditMenu::shared().shownMenuItems()) titles.push_back(item.title);
        return titles;
    }
};

TEST_F(RoomChatMenus, TheMenuOffersWhatTheRowAndTheViewersRightsAllow) {
    using Titles = std::vector<std::string>;
    struct Case {
        std::uint64_t roomType, rights;
        std::string body;
        Titles titles;
    };
    const Case cases[] = {
        {8, 0, chatLine("501", "手机直播"), {}},
        {0, 0, R"({"n":"系统公告","m":"文明观看"})", {"复制"}},
        {0, 0, chatLine("10101", "我的话"), {"复制"}},
        {0, 1, chatLine("10101", "我的话"), {"复制", "管理"}},
        {0, 0, chatLine("501", "别人的话"), {"复制", "@Ta", "举报"}},
        {0, 2, chatLine("501", "别人的话"), {"复制", "@Ta", "举报", "管理"}},
        {0, 16, chatLine("501", "别人的话"), {"复制", "@Ta", "举报"}},
    };
    for (const auto& c : cases) {
        auto where = room("20001", c.roomType, "10001", c.rights);
        postUserCount(where);
        EXPECT_EQ(menuFor(where, c.body), c.titles) << c.roomType << " " << c.rights << " " << c.body;
    }
}

TEST_F(RoomChatMenus, AnOpenMenuHoldsNameTapsAndItsHidingDimsTheRowAgain) {
    postUserCount(show);
    std::vector<std::string> tapped, atted;
    list->didTapUser = [&](const std::string& id) { tapped.push_back(id); };
    list->didAtUser = [&](const std::string& id, const std::string& name) { atted.push_back(id + name); };
    ASSERT_EQ(menuFor(show, chatLine("501", "你好", "阿甲")).size(), 3u);
    auto cell = lastCell();
    ASSERT_TRUE(cell);
    run(400ms);
    EXPECT_EQ(cell->label()->modelState().backgroundColor, gfx::Color::fromWhite(0.5, 0.35));
    // A tap on the name while the menu shows does nothing.
    auto& label = *cell->label();
    const gfx::Point name = label.convertPointToView({12, label.bounds().height() / 2}, nullptr);
    ui::testing::Finger finger(*window, clock);
    finger.down(name);
    finger.up();
    run(100ms);
    EXPECT_TRUE(tapped.empty());
    // "@Ta" goes out with the user, and the menu hides: the row is dark again.
    EXPECT_TRUE(ui::EditMenu::shared().performMenuAction(RMChatMessageViewCell::kActionAt));
    EXPECT_EQ(atted, (std::vector<std::string>{"501阿甲"}));
    EXPECT_FALSE(ui::EditMenu::shared().isMenuVisible());
    run(400ms);
    EXPECT_EQ(cell->label()->modelState().backgroundColor, gfx::Color::fromWhite(0, 0.35));
    // Without the menu the same tap reaches the block.
    finger.down(name);
    finger.up();
    run(100ms);
    EXPECT_EQ(tapped, (std::vector<std::string>{"501"}));
}

// ---- the chat area

TEST(RoomChatArea, ShowRoomsStackTheBandOnTopPhoneBroadcastsHaveNoneOthersNothing) {
    struct Case {
        std::uint64_t type;
        double height;
        bool band;
        bool parts;
    };
    const Case cases[] = {{0, 277, true, true}, {8, 227, false, true}, {3, 0, false, false}};
    for (const auto& c : cases) {
        auto area = RMChatView::viewWithType(c.type);
        EXPECT_DOUBLE_EQ(area->frame().height(), c.height) << c.type;
        EXPECT_EQ(area->danmakuView() != nullptr, c.band) << c.type;
        EXPECT_EQ(area->messageView() != nullptr, c.parts) << c.type;
        if (!c.parts) {
            EXPECT_TRUE(area->subviews().empty());
            area->setDidTapUser([](const std::string&) {});
            area->setEnabledReciveMessage(true);
            continue;
        }
        EXPECT_DOUBLE_EQ(area->messageView()->frame().maxY(), c.height);
        EXPECT_DOUBLE_EQ(area->giftView()->frame().maxY(), area->messageView()->frame().minY() - 8);
        if (c.band) {
            EXPECT_DOUBLE_EQ(area->danmakuView()->frame().minY(), 0);
            EXPECT_DOUBLE_EQ(area->giftView()->frame().minY(), area->danmakuView()->frame().maxY() + 10);
        }
        // The user tap reaches the list and the strip; the rest the list only.
        std::vector<std::string> calls;
        area->setDidTapUser([&](const std::string& id) { calls.push_back(id); });
        area->setDidAtUser([&](const std::string& id, const std::string&) { calls.push_back("@" + id); });
        area->messageView()->didTapUser("1");
        area->giftView()->didTapUser("2");
        area->messageView()->didAtUser("3", "丙");
        EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "@3"}));
        area->setEnabledReciveMessage(true);
        EXPECT_TRUE(area->messageView()->enabledReciveMessage());
        if (c.band) {
            EXPECT_TRUE(area->danmakuView()->enabledReciveMessage());
        }
    }
}

} // namespace
} // namespace room_chat_testing
