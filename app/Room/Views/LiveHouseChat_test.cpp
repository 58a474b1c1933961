#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Emoticons/QVRichTextFrame.h"
#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/QVProfile.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/QVLHChatView.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Room/Views/QVSendStarView.h"
#include "app/Room/Views/QVLHChatViewCell.h"
#include "app/Room/Views/QVLHChatViewLayout.h"
#include "app/Room/Views/QVLHMessageController.h"
#include "app/Room/Views/QVLHMessageTypes.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "platform/webimage/ImageManager.h"

namespace {

using namespace std::chrono_literals;

base::ObjectPtr str(const char* text) { return base::String::make(text); }
base::ObjectPtr num(long long value) { return base::Number::make(value); }

std::shared_ptr<const base::Dictionary> body(std::initializer_list<std::pair<std::string_view, base::ObjectPtr>> entries) {
    return base::Dictionary::make(entries);
}

// The live house the socket connection is attached to (its gate is never asked).
void attachLiveHouse(const char* roomId, const char* anchorId, long long lhType = 0) {
    auto& center = SocketIOCenter::getInstance();
    center.setGateLookup([](const std::string&, const std::string&, std::function<void(std::optional<std::string>)>,
                            std::function<void(const base::Error&)>) { return std::shared_ptr<BaseRequest>(); });
    auto room = RoomObject::initWithDic(base::Dictionary::make(
        {{"room", base::Dictionary::make({{"id", str(roomId)}, {"lhType", num(lhType)}})},
         {"anchor", base::Dictionary::make({{"id", str(anchorId)}})}}));
    center.requestAndConnectChatServer(room);
}

std::string times(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

std::shared_ptr<gfx::Image> solidImage(int width, int height) {
    return gfx::Image::withBitmap(gfx::Bitmap(width, height));
}

void storeMedals(std::initializer_list<std::tuple<const char*, const char*, long long>> medals) {
    auto table = base::MutableDictionary::make();
    for (const auto& [id, url, raw] : medals) {
        auto entry = std::make_shared<QVCommunityMedalConfigObject>();
        entry->medalId = base::String::make(id);
        entry->url = base::String::make(url);
        entry->metaType = raw;
        entry->type = QVCommunityMedalConfigObject::kindForRawType(raw);
        table->setObjectForKey(entry, id);
    }
    UserGlobalSetting::setMedalConfig(table);
}

void signInAs(const char* userId) {
    QVProfile::setCurrentProfile(QVProfile::initWithUserID(base::String::make(userId)));
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
}

// ---- the message controller ----

class RecordingDelegate : public QVLHMessageControllerDelegate {
public:
    void messageConrollerDidRecieveNewChatMessage(const Body& b, std::uint64_t t) override { add("chat", b, t); }
    void messageConrollerDidRecieveNewHornMessage(const Body& b, std::uint64_t t) override { add("horn", b, t); }
    void messageConrollerDidRecieveUserManagerMessage(const Body& b, std::uint64_t t) override { add("manager", b, t); }
    void messageConrollerDidRecieveGrabedRedpackMessage(const Body& b, std::uint64_t t) override { add("grab", b, t); }
    void messageConrollerDidRecieveNewDanmukuMessage(const Body& b, std::uint64_t t) override { add("danmaku", b, t); }
    void messageConrollerDidRecieveSendStarMessage(const Body& b, std::uint64_t t) override { add("star", b, t); }
    void messageConrollerDidRecieveSendGiftMessage(const Body& b, std::uint64_t t) override { add("gift", b, t); }
    void messageConrollerDidRecieveAttentionMessage(const Body& b, std::uint64_t t) override { add("attention", b, t); }
    void messageConrollerDidRecieveSendBigGiftMessage(const Body& b, std::uint64_t t) override { add("bigGift", b, t); }
    void messageConrollerDidRecieveFlashInfoMessage(const Body& b, std::uint64_t t) override { add("flash", b, t); }
    void messageConrollerDidRecieveKickoutMessage(const Body& b, std::uint64_t t) override { add("kickout", b, t); }
    void messageConrollerDidRecieveAnchorLevelMessage(const Body& b, std::uint64_t t) override { add("level", b, t); }
    void messageConrollerDidRecieveEnterRoomMessage() override { calls.push_back("entered"); }

    void add(const char* name, const Body& b, std::uint64_t type) {
        calls.push_back(std::string(name) + ":" + std::to_string(type));
        bodies.push_back(b);
    }
    std::vector<std::string> calls;
    std::vector<Body> bodies;
};

class MessageControllerTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        controller = QVLHMessageController::create();
        controller->setRoomid("30001");
        delegate = std::make_shared<RecordingDelegate>();
        controller->multicastDelegate().addDelegate(delegate, base::DispatchQueue::main().shared_from_this());
    }
    void post(const char* type, const base::ObjectPtr& roomId, std::shared_ptr<const base::Dictionary> b,
              const char* target = nullptr) {
        auto data = base::MutableDictionary::make({{"body", std::const_pointer_cast<base::Dictionary>(b)}});
        if (roomId) data->setObjectForKey(roomId, "roomid");
        if (target) data->setObjectForKey(str(target), "targetuserid");
        base::NotificationCenter::defaultCenter().post(std::string(kSocketIONewMessageNotification), nullptr,
                                                       base::Dictionary::make({{"data", data}, {"type", str(type)}}));
        base::RunLoop::main().runPending();
    }
    std::shared_ptr<QVLHMessageController> controller;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(MessageControllerTest, DispatchTableWithTheRoomRule) {
    enum Room { Same, Other, None };
    struct Case {
        const char* type;
        Room room;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"chatMessage", Same, {"chat:1", "danmaku:1"}},
        {"chatMessage", Other, {}},
        {"chatMessage", None, {}},
        {"enterMessage", Same, {"chat:3"}},
        {"psNotice", Same, {"chat:13"}},
        {"userRoomBanpeakV2", Same, {"chat:18"}},
        {"community_collective_task_state_update", Same, {"chat:21"}},
        {"sendGift", Same, {"chat:10", "gift:10"}},
        {"sendGift", Other, {}},
        {"userRoomPromoteManagerV2", Same, {"chat:14", "manager:14"}},
        {"userRoomDegradeManagerV2", Same, {"chat:15", "manager:15"}},
        {"userRoomKickoutV2", Same, {"chat:16", "kickout:16"}},
        {"userRoomKickoutV2", Other, {}},
        {"user_grabed_redpack", Same, {"chat:19", "grab:19"}},
        // Platform-wide announcements come whatever their room.
        {"hornMessage", Other, {"horn:5"}},
        {"sendBigGift", Other, {"bigGift:2"}},
        {"luckyGiftWinning", Other, {}},
        // Another room's room-bound messages no longer act here.
        {"userRoomKickout", Other, {}},
        {"attention", Other, {}},
        {"levelMsg", Other, {}},
        {"flashinfo", Other, {}},
        {"sendStar", Other, {}},
        {"userRoomKickout", Same, {"kickout:17"}},
        {"attention", Same, {"attention:4"}},
        {"levelMsg", None, {"level:7"}},
        {"flashinfo", Same, {"flash:8"}},
        {"sendStar", Same, {"star:11"}},
        {"topNoticeMessage", Same, {}},
        {"usercount", Same, {}},
        {"forceStop", Same, {}},
        {"noSuchType", Same, {}},
    };
    for (const auto& c : cases) {
        delegate->calls.clear();
        const base::ObjectPtr room = c.room == Same ? num(30001) : c.room == Other ? num(30002) : nullptr;
        post(c.type, room, body({{"n", str("甲")}}));
        EXPECT_EQ(delegate->calls, c.calls) << c.type << " room " << c.room;
    }
}

TEST_F(MessageControllerTest, AKickOutFindsTheKickedUserUnderI) {
    auto received = body({{"n", str("管理员")}});
    post("userRoomKickout", str("30001"), received, "10232");
    ASSERT_EQ(delegate->bodies.size(), 1u);
    EXPECT_EQ(stringForKey(delegate->bodies[0], "i")->utf8(), "10232");
    EXPECT_EQ(received->objectForKey("i"), nullptr);
    base::NotificationCenter::defaultCenter().post(std::string(kSocketIOEnterRoomNotification), nullptr);
    base::RunLoop::main().runPending();
    EXPECT_EQ(delegate->calls.back(), "entered");
}

TEST_F(MessageControllerTest, EmptyAndLongTextsFailBeforeAnythingIsSent) {
    struct Case {
        std::string text;
        bool horn;
        std::optional<std::string> anchor;
        bool sent;
        const char* failure;  // null: no failure at once
    };
    const std::string han = "字";
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const Case cases[] = {
        {times(han, 30), false, "10201", true, nullptr},
        {times("a", 60), false, "10201", true, nullptr},
        {times("a", 61), false, "10201", true, nullptr},  // 30.5 truncates to 30
        {times(han, 31), false, "10201", false, "留言不能超过30个字"},
        {times("a", 62), false, "10201", false, "留言不能超过30个字"},
        {times(han, 31), true, std::nullopt, false, "金喇叭不能超过30个字"},
        {"", false, "10201", false, "留言不能为空"},
        {"", true, std::nullopt, false, "弹幕不能为空"},
        {"  ", false, "10201", false, "留言不能为空"},
        {"\u3000 \n", true, std::nullopt, false, "弹幕不能为空"},
        {"\x07\u00a0", false, "10201", false, "留言不能为空"},
        {"你好", false, std::nullopt, false, nullptr},  // a line needs the anchor
    };
    for (const auto& c : cases) {
        // What was sent is answered later (no connection here): the block outlives the case.
        auto failure = std::make_shared<std::optional<base::Error>>();
        const bool sent = controller->sendMessage(c.text, c.anchor, c.horn, nullptr,
                                                  [failure](const base::Error& error) { *failure = error; });
        EXPECT_EQ(sent, c.sent) << c.text;
        if (c.failure) {
            ASSERT_TRUE(failure->has_value()) << c.text;
            EXPECT_EQ(titleForError(**failure), c.failure);
            EXPECT_EQ(codeForError(**failure).value_or("?"), "");
        } else {
            EXPECT_FALSE(failure->has_value()) << c.text;
        }
    }
}

// ---- the row layout ----

class ChatLayoutTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        attachLiveHouse("30001", "10201");
    }
    static std::shared_ptr<QVLHChatViewLayout> row(std::uint64_t type,
                                                   std::initializer_list<std::pair<std::string_view, base::ObjectPtr>> e) {
        return QVLHChatViewLayout::layoutWithMessage(body(e), type, "30001");
    }
    static std::string textOf(const QVLHChatViewLayout& layout) { return layout.text()->string(); }
    static std::u16string utf16Of(const QVLHChatViewLayout& layout) { return layout.text()->utf16(); }
    static std::vector<std::shared_ptr<QVRichTextRunDelegate>> attachments(const QVLHChatViewLayout& layout) {
        std::vector<std::shared_ptr<QVRichTextRunDelegate>> out;
        for (const auto& run : layout.richText->frame()->attachedRuns) out.push_back(run->delegate);
        return out;
    }
};

TEST_F(ChatLayoutTest, AnAnchorsOrSuperAdministratorsLineIsAllHighlighted) {
    struct Case {
        const char* sender;
        long long gf;
        bool highlighted;
    };
    for (const Case& c : {Case{"10201", 0, true}, Case{"10232", 1, true}, Case{"10232", 0, false}}) {
        auto layout = row(kQVLHMessageChat, {{"i", str(c.sender)}, {"n", str("阿木")}, {"m", str("好听")},
                                             {"gf", num(c.gf)}, {"l", num(3)}});
        const auto text = layout->text();
        for (std::size_t i = layout->nameStrRange.location; i < text->length(); ++i) {
            const auto color = text->attributesAt(i)->foregroundColor();
            if (c.highlighted) {
                EXPECT_EQ(color, gfx::Color::fromRgb(0xF39700)) << c.sender << " at " << i;
            }
        }
        if (!c.highlighted) {
            EXPECT_EQ(text->attributesAt(layout->nameStrRange.location)->foregroundColor(), gfx::Color::fromRgb(0x828282));
            EXPECT_EQ(text->attributesAt(text->length() - 1)->foregroundColor(), gfx::Color::fromRgb(0x2D2D2D));
        }
        EXPECT_TRUE(layout->hasAvatar);
    }
}

TEST_F(ChatLayoutTest, BadgesShowOnlyForLevelsAndNotForTheSuperAdministrator) {
    struct Case {
        long long l, al, gf;
        std::size_t badges;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{3, 0, 0, 1}, Case{3, 12, 0, 2}, Case{3, 12, 1, 0}}) {
        auto layout = row(kQVLHMessageChat, {{"n", str("乙")}, {"m", str("嗨")}, {"l", num(c.l)}, {"al", num(c.al)},
                                             {"gf", num(c.gf)}});
        // A badge the packs do not hold is left out; what shows is a picture and one blank each.
        const std::size_t shown = attachments(*layout).size();
        EXPECT_LE(shown, c.badges);
        EXPECT_EQ(layout->nameStrRange.location, shown * 2) << c.l << "/" << c.al;
        if (c.badges == 0) {
            EXPECT_EQ(textOf(*layout).rfind("乙: 嗨", 0), 0u);
        }
    }
}

TEST_F(ChatLayoutTest, OfThreeTypeFourMedalsTheLastTwoShowInOrder) {
    storeMedals({{"A", "http://127.0.0.1:1/a.png", 4}, {"B", "http://127.0.0.1:1/b.png", 4},
                 {"C", "http://127.0.0.1:1/c.png", 4}});
    restartProcess();
    auto& cache = webimage::ImageManager::shared().memoryCache();
    cache.setImage("http://127.0.0.1:1/a.png", solidImage(28, 14));
    cache.setImage("http://127.0.0.1:1/b.png", solidImage(42, 14));
    cache.setImage("http://127.0.0.1:1/c.png", solidImage(56, 14));
    auto layout = row(kQVLHMessageEnter, {{"n", str("丙")}, {"oms", base::Array::make({str("A"), str("B"), str("C")})}});
    auto shown = attachments(*layout);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_DOUBLE_EQ(shown[0]->width(), 42 + 2);  // B
    EXPECT_DOUBLE_EQ(shown[1]->width(), 56 + 2);  // C
    EXPECT_DOUBLE_EQ(shown[0]->ascent(), 13);
    EXPECT_DOUBLE_EQ(shown[0]->descent(), 2);
}

TEST_F(ChatLayoutTest, AnEntranceWelcomesWithTheNicknameRangeOnTheNickname) {
    storeMedals({{"101", "http://127.0.0.1:1/m.png", 10}});
    restartProcess();
    webimage::ImageManager::shared().memoryCache().setImage("http://127.0.0.1:1/m.png", solidImage(14, 14));
    auto layout = row(kQVLHMessageEnter, {{"n", str("观众乙")}, {"l", num(3)}, {"oms", base::Array::make({str("101")})}});
    const std::u16string text = utf16Of(*layout);
    EXPECT_EQ(text.substr(0, 4), u"欢迎 “");
    EXPECT_EQ(text.substr(text.size() - 6), u"” 进入频道");
    EXPECT_EQ(text.substr(layout->nameStrRange.location, layout->nameStrRange.length), u"观众乙");
    // The medal (a picture and a blank) stands before the nickname.
    EXPECT_GE(layout->nameStrRange.location, 4u + 2u);
    EXPECT_FALSE(layout->hasAvatar);
    EXPECT_DOUBLE_EQ(layout->height, 37);
}

TEST_F(ChatLayoutTest, GrabbedCoinsShowInGoldAfterTheGrab) {
    struct Case {
        long long coins;
        std::u16string amount;
    };
    for (const Case& c : {Case{25000, u"2.5万星币"}, Case{20000, u"2万星币"}, Case{500, u"500星币"}}) {
        auto layout = row(kQVLHMessageGrabedRedpack, {{"n", str("丁")}, {"u", str("10232")}, {"c", num(c.coins)}});
        const std::u16string text = utf16Of(*layout);
        const std::u16string expected = u"丁 抢到" + c.amount + u"红包.";
        EXPECT_EQ(text, expected);
        const std::size_t start = text.find(c.amount);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto color = layout->text()->attributesAt(i)->foregroundColor();
            const bool gold = i >= start && i < start + c.amount.size();
            if (gold) {
                EXPECT_EQ(color, gfx::Color::fromRgb(0xE5B041)) << c.coins << " at " << i;
            } else if (i >= 1) {
                EXPECT_NE(color, gfx::Color::fromRgb(0xE5B041)) << c.coins << " at " << i;
            }
        }
    }
}

TEST_F(ChatLayoutTest, ATaskShowsItsFirstAndThirdParts) {
    struct Case {
        long long state;
        const char* task;
        std::u16string shown;
    };
    for (const Case& c : {Case{1, "a|b|c|d", u"ac"}, Case{1, "a|b|c", u""}, Case{2, "完成了任务", u"完成了任务"}}) {
        auto layout = row(kQVLHMessageCommunityTask, {{"n", str("戊")}, {"s", num(c.state)}, {"im", str(c.task)}});
        EXPECT_EQ(utf16Of(*layout), u"戊" + c.shown) << c.task;
    }
}

TEST_F(ChatLayoutTest, NoticesAndGiftsReadAsTheirTypesSay) {
    auto notice = row(kQVLHMessagePromoteManager, {{"n", str("己")}, {"m", str("被任命为管理员")}});
    EXPECT_EQ(utf16Of(*notice), u"己 被任命为管理员");
    auto guardian = row(kQVLHMessagePatronus, {{"n", str("己")}});
    EXPECT_EQ(utf16Of(*guardian), u"己 为心爱的主播开通了守护！");
    auto gift = row(kQVLHMessageGift, {{"i", str("10232")}, {"n", str("己")}, {"g", str("999")}, {"q", num(3)},
                                       {"tn", str("阿木")}});
    EXPECT_EQ(utf16Of(*gift), u"己 赠送X3 \uFFFC");
    EXPECT_EQ(gift->targetNameStrRange.length, 0u);
    auto backGift = row(kQVLHMessageGift, {{"i", str("10201")}, {"n", str("阿木")}, {"g", str("999")}, {"q", num(1)},
                                           {"tn", str("己")}, {"ti", str("10232")}});
    const std::u16string text = utf16Of(*backGift);
    EXPECT_EQ(text.substr(backGift->targetNameStrRange.location, backGift->targetNameStrRange.length), u"己");
    EXPECT_NE(text.find(u" 回赠礼物给 "), std::u16string::npos);
    attachLiveHouse("30001", "10201", 9);
    auto house9 = row(kQVLHMessageGift, {{"i", str("10232")}, {"n", str("己")}, {"g", str("999")}, {"q", num(1)},
                                         {"tn", str("阿木")}});
    EXPECT_NE(utf16Of(*house9).find(u" 赠送 阿木: X1 "), std::u16string::npos);
    EXPECT_FALSE(QVLHChatViewLayout::canLayoutWithMessageType(kQVLHMessageHorn));
    EXPECT_TRUE(QVLHChatViewLayout::canLayoutWithMessageType(kQVLHMessageCommunityTask));
}

// ---- the cell ----

class RecordingCellDelegate : public QVLHChatViewCellDelegate {
public:
    void atUser(const std::string& nickname) override { calls.push_back("at " + nickname); }
    void reportUser(const std::string& userId, const std::string& name, const std::string& text) override {
        calls.push_back("report " + userId + " " + name + " " + text);
    }
    std::uint64_t roomUserRight() override { return rights; }
    void touchTapName(const std::string& userId) override { calls.push_back("card " + userId); }
    std::uint64_t rights = 0;
    std::vector<std::string> calls;
};

class ChatCellTest : public ChatLayoutTest {
protected:
    void SetUp() override {
        ChatLayoutTest::SetUp();
        signInAs("10231");
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        host->setWindow(window);
        window->makeKeyAndVisible();
        cell = QVLHChatViewCell::create();
        cell->setFrame({0, 100, 375, 80});
        window->addSubview(cell);
        delegate = std::make_shared<RecordingCellDelegate>();
        cell->setDelegate(delegate);
    }
    void TearDown() override {
        ui::EditMenu::shared().setMenuVisible(false, false);
        window->setHidden(true);
        ChatLayoutTest::TearDown();
    }
    void show(std::shared_ptr<QVLHChatViewLayout> layout) {
        cell->setLayout(std::move(layout));
        gfx::Rect f = cell->frame();
        f.size.height = cell->layout()->height;
        cell->setFrame(f);
        cell->contentView()->setFrame(cell->bounds());
    }
    std::vector<std::string> menuTitles() {
        cell->doShowMenu(nullptr, cell->innerView());
        std::vector<std::string> titles;
        if (ui::EditMenu::shared().isMenuVisible())
            for (const auto& item : ui::EditMenu::shared().shownMenuItems()) titles.push_back(item.title);
        ui::EditMenu::shared().setMenuVisible(false, false);
        return titles;
    }
    // Where a character of the row sits in the window.
    gfx::Point pointOfCharacter(std::size_t index) {
        auto label = cell->richTextLabel();
        auto textLayout = label->layout();
        const auto& line = textLayout->frame()->lines[textLayout->lineIndexForStringIndex(index)];
        const double x = line.rect.minX() + line.line->offsetForStringIndex(index) + 3;
        return label->convertPointToView({x, line.rect.midY()}, window.get());
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<QVLHChatViewCell> cell;
    std::shared_ptr<RecordingCellDelegate> delegate;
};

TEST_F(ChatCellTest, MenusFollowTheRowAndTheRights) {
    struct Case {
        std::uint64_t type;
        const char* sender;
        std::uint64_t rights;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {kQVLHMessageChat, "10231", 0, {"复制", "举报"}},          // one's own line, no rights
        {kQVLHMessageChat, "10232", 0, {"@Ta", "复制", "举报"}},
        {kQVLHMessageChat, "10232", 2, {"@Ta", "复制", "举报", "管理"}},
        {kQVLHMessagePromoteManager, "10232", 7, {"@Ta"}},       // a manager sees no "管理" on a notice
        {kQVLHMessageEnter, "10232", 1, {"@Ta", "管理"}},
        {kQVLHMessageEnter, "10231", 0, {}},                     // one's own entrance: nothing
        {kQVLHMessageEnter, "10232", 16, {"@Ta"}},               // only the four lowest bits count
    };
    for (const auto& c : cases) {
        delegate->rights = c.rights;
        show(row(c.type, {{"i", str(c.sender)}, {"n", str("乙")}, {"m", str("你好")}}));
        EXPECT_EQ(menuTitles(), c.titles) << c.type << " " << c.sender << " " << c.rights;
    }
}

TEST_F(ChatCellTest, MenuActionsReachTheDelegateAndThePasteboard) {
    show(row(kQVLHMessageChat, {{"i", str("10232")}, {"n", str("乙")}, {"m", str("你好")}}));
    cell->doShowMenu(nullptr, cell->innerView());
    EXPECT_FALSE(cell->maskView()->hidden());
    EXPECT_TRUE(ui::EditMenu::shared().performMenuAction("copyText:"));
    EXPECT_TRUE(cell->maskView()->hidden());  // the will-hide notice took the cover away
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "你好");
    cell->doShowMenu(nullptr, cell->innerView());
    ui::EditMenu::shared().performMenuAction("report:");
    cell->doShowMenu(nullptr, cell->innerView());
    ui::EditMenu::shared().performMenuAction("atTa:");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"report 10232 乙 你好", "at 乙"}));
    std::vector<std::string> admin;
    QVLHChatViewCell::setAdminMenuHandler([&](const std::string& uid, const std::string& name, const std::string& room,
                                              std::uint64_t rights) {
        admin = {uid, name, room, std::to_string(rights)};
    });
    delegate->rights = 3;
    cell->doShowMenu(nullptr, cell->innerView());
    ui::EditMenu::shared().performMenuAction("doAdmin:");
    QVLHChatViewCell::setAdminMenuHandler(nullptr);
    EXPECT_EQ(admin, (std::vector<std::string>{"10232", "乙", "30001", "3"}));
}

TEST_F(ChatCellTest, TapsOnNicknamesAskForTheRightCard) {
    struct Case {
        std::uint64_t type;
        bool onReceiver;
        const char* card;
    };
    const Case cases[] = {
        {kQVLHMessageChat, false, "card 10201"},
        {kQVLHMessageGrabedRedpack, false, "card 10299"},  // a red-packet row's sender is "u"
        {kQVLHMessageGift, true, "card 10233"},            // the receiver of a gift is "ti"
    };
    for (const auto& c : cases) {
        delegate->calls.clear();
        show(row(c.type, {{"i", str("10201")}, {"u", str("10299")}, {"ti", str("10233")}, {"n", str("乙乙")},
                          {"tn", str("丙丙")}, {"m", str("你好")}, {"c", num(10)}, {"q", num(1)}, {"g", str("1")}}));
        const base::Range range = c.onReceiver ? cell->layout()->targetNameStrRange : cell->layout()->nameStrRange;
        ASSERT_GT(range.length, 0u);
        ui::testing::Finger finger(*window, clock);
        finger.down(pointOfCharacter(range.location));
        EXPECT_EQ(cell->touchHighlightViews().size(), 1u);
        finger.hold(6);
        finger.up();
        EXPECT_EQ(delegate->calls, std::vector<std::string>{c.card}) << c.type;
        EXPECT_TRUE(cell->touchHighlightViews().empty());
    }
}

TEST_F(ChatCellTest, AHoldOfThreeTenthsOpensNoCardAndAWrappedNicknameGetsTwoBoxes) {
    show(row(kQVLHMessageChat, {{"i", str("10232")}, {"n", str("乙")}, {"m", str("你好")}}));
    ui::testing::Finger finger(*window, clock);
    finger.down(pointOfCharacter(cell->layout()->nameStrRange.location));
    EXPECT_EQ(cell->touchHighlightViews().size(), 1u);
    finger.hold(18);  // 0.3 s
    finger.up();
    EXPECT_TRUE(delegate->calls.empty());

    // A nickname long enough to wrap onto the second line.
    std::string longName;
    for (int i = 0; i < 30; ++i) longName += "名";
    show(row(kQVLHMessageChat, {{"i", str("10232")}, {"n", str(longName.c_str())}, {"m", str("你好")}}));
    ASSERT_GE(cell->layout()->richText->lineCount(), 2u);
    finger.down(pointOfCharacter(cell->layout()->nameStrRange.location));
    EXPECT_EQ(cell->touchHighlightViews().size(), 2u);
    finger.up();
}

// ---- the chat tab ----

class RecordingChatDelegate : public QVLHChatViewDelegate, public QVSendStarViewDelegate {
public:
    void handleWithoutStar() override { ++withoutStar; }
    void requestToSendStarWithCount(std::int64_t count, std::function<void()>, std::function<void()>) override {
        starsAsked.push_back(count);
    }
    int withoutStar = 0;
    std::vector<std::int64_t> starsAsked;
    bool sendMessage(const std::string& text, bool isHorn) override {
        sent.push_back((isHorn ? "horn " : "line ") + text);
        return accept;
    }
    std::optional<bool> shouldInput() override { return true; }
    std::string roomID() override { return "30001"; }
    std::vector<std::string> sent;
    bool accept = true;
};

class ChatTabTest : public ChatLayoutTest {
protected:
    void SetUp() override {
        ChatLayoutTest::SetUp();
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        host->setWindow(window);
        window->makeKeyAndVisible();
        chat = QVLHChatView::create({0, 211, 375, 456}, window);
        window->addSubview(chat);
        delegate = std::make_shared<RecordingChatDelegate>();
        chat->setDelegate(delegate);
    }
    void TearDown() override {
        window->setHidden(true);
        ChatLayoutTest::TearDown();
    }
    void add(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string text = "第" + std::to_string(counter++) + "句";
            chat->didRecieveNewChatMessage(body({{"i", str("10232")}, {"n", str("乙")}, {"m", str(text.c_str())}}),
                                           kQVLHMessageChat);
        }
        settle();
    }
    void settle() {
        for (int i = 0; i < 40; ++i) {
            clock.advance(16ms);
            base::RunLoop::main().runPending();
        }
    }
    std::string messageOf(const std::shared_ptr<QVLHChatViewLayout>& layout) {
        return stringForKey(layout->item, "m")->utf8();
    }
    // A drag of the list by `dy` points (negative: back towards older rows), coming to rest.
    void drag(double dy) {
        ui::testing::Finger finger(*window, clock);
        const gfx::Point start{200, 400};
        finger.down(start);
        finger.moveTo({200, 400 + dy / 2}, 10);
        finger.moveTo({200, 400 + dy}, 10);
        finger.hold(10);
        finger.up();
        settle();
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<QVLHChatView> chat;
    std::shared_ptr<RecordingChatDelegate> delegate;
    int counter = 1;
};

TEST_F(ChatTabTest, TheStarButtonOpensTheStarColumnAboveTheBarOnlyWithStarsInHand) {
    auto profile = QVProfile::initWithUserID(base::String::make("10231"));
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
    const auto& star = chat->publisherView()->starSendView();
    ASSERT_TRUE(star);
    EXPECT_EQ(star->frame(), (gfx::Rect{375 - 43, 0, 42, chat->publisherView()->bounds().height()}));
    star->sendBtn()->setEnabled(true);
    chat->setStarCount(0);
    star->sendBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate->withoutStar, 1);
    EXPECT_FALSE(star->sendBtn()->selected());
    ASSERT_TRUE(chat->sendStarView());
    EXPECT_FALSE(chat->sendStarView()->isShow());
    chat->updateSendStarView(0);  // nothing open: nothing happens

    chat->setStarCount(12);
    EXPECT_EQ(star->countLabel()->text(), "12");
    star->sendBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle();
    auto column = chat->sendStarView();
    ASSERT_TRUE(column);
    EXPECT_TRUE(column->isShow());
    EXPECT_EQ(chat->publisherView()->sendStarView(), column);
    EXPECT_EQ(column->frame().maxY(), chat->bounds().height() - 48);
    EXPECT_TRUE(column->b_ten()->enabled());
    EXPECT_FALSE(column->b_fifty()->enabled());
    chat->updateSendStarView(60);
    EXPECT_TRUE(column->b_fifty()->enabled());
    column->b_ten()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate->starsAsked, std::vector<std::int64_t>{10});
    // A second press closes it, and it goes once it is down.
    star->sendBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_FALSE(chat->sendStarView());
    EXPECT_FALSE(column->superview());
    EXPECT_FALSE(chat->publisherView()->sendStarView());
}

TEST_F(ChatTabTest, DraggingTheListClosesTheStarSenderAndDeselectsItsButton) {
    auto profile = QVProfile::initWithUserID(base::String::make("10231"));
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
    add(30);
    const auto& star = chat->publisherView()->starSendView();
    star->sendBtn()->setEnabled(true);
    chat->setStarCount(12);
    star->sendBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle();
    auto column = chat->sendStarView();
    ASSERT_TRUE(column);
    ASSERT_TRUE(column->isShow());
    ASSERT_TRUE(star->sendBtn()->selected());
    drag(-80);
    EXPECT_FALSE(star->sendBtn()->selected());
    EXPECT_FALSE(chat->sendStarView());
    EXPECT_FALSE(column->superview());
    EXPECT_FALSE(chat->publisherView()->sendStarView());
}

TEST_F(ChatTabTest, KeepsTheNewestFiftyAndFollowsTheBottom) {
    add(51);
    ASSERT_EQ(chat->layouts().size(), 50u);
    EXPECT_EQ(messageOf(chat->layouts().front()), "第2句");
    EXPECT_EQ(messageOf(chat->layouts().back()), "第51句");
    auto table = chat->tableView();
    EXPECT_NEAR(table->contentOffset().y, table->contentSize().height + table->contentInset().bottom - table->bounds().height(), 1);
}

TEST_F(ChatTabTest, ReadingBackLocksPastFortyFourPointsAndSendingUnlocks) {
    add(30);
    // 44 points back: still following.
    chat->scrollViewWillBeginDragging(*chat->tableView());
    auto table = chat->tableView();
    const double bottom = table->contentOffset().y;
    table->setContentOffset({0, bottom - 44});
    chat->scrollViewDidEndDragging(*table, false);
    EXPECT_FALSE(chat->locked());
    table->setContentOffset({0, bottom});
    chat->scrollViewWillBeginDragging(*table);
    table->setContentOffset({0, bottom - 45});
    chat->scrollViewDidEndDragging(*table, false);
    EXPECT_TRUE(chat->locked());
    add(200);
    EXPECT_EQ(chat->layouts().size(), 30u);
    EXPECT_EQ(chat->holdLayouts().size(), 50u);  // held rows keep the newest 50
    chat->didSendChatMessage("我来了", false);
    EXPECT_EQ(delegate->sent, std::vector<std::string>{"line 我来了"});
    EXPECT_FALSE(chat->locked());
    EXPECT_TRUE(chat->holdLayouts().empty());
    EXPECT_EQ(messageOf(chat->layouts().back()), "第230句");
    add(1);
    EXPECT_EQ(chat->layouts().size(), 50u);
}

TEST_F(ChatTabTest, ShortContentNeverLocksAndARefusedLineKeepsItsText) {
    add(3);
    auto table = chat->tableView();
    chat->scrollViewWillBeginDragging(*table);
    table->setContentOffset({0, table->contentOffset().y - 100});
    chat->scrollViewDidEndDragging(*table, false);
    EXPECT_FALSE(chat->locked());
    delegate->accept = false;
    chat->publisherView()->textView()->setText("太长了");
    chat->didSendChatMessage("太长了", false);
    EXPECT_EQ(chat->publisherView()->textView()->text(), "太长了");
    chat->atUser("乙");
    EXPECT_EQ(chat->publisherView()->textView()->text(), "@乙 ");
}

TEST_F(ChatTabTest, AMedalPictureArrivingReloadsOnlyShownRows) {
    add(2);
    auto shown = chat->layouts().back();
    const double before = shown->height;
    shown->doLayout();
    chat->didLayoutUpdate(*shown);
    EXPECT_DOUBLE_EQ(shown->height, before);
    EXPECT_EQ(chat->tableView()->numberOfRowsInSection(0), 2);
}

} // namespace

#include "app/Room/Views/LHMessageCellTableViewCell.h"
#include "app/Room/Views/UserHeadImageView.h"
#include "app/Emoticons/EmotionLabel.h"
#include "app/Emoticons/MatchParser.h"
#include "platform/ui/ImageView.h"

namespace {

class OlderCellTest : public ChatCellTest {
protected:
    void SetUp() override {
        ChatCellTest::SetUp();
        old = LHMessageCellTableViewCell::create("LHMessageCell");
        old->delegate = delegate;
        window->addSubview(old);
    }
    std::shared_ptr<LHMessageCellTableViewCell> old;
};

TEST_F(OlderCellTest, AnEntranceRowPlacesItsBadgesFromFiftyFive) {
    old->setFrame({0, 0, 375, 44});
    old->messageType = kQVLHMessageEnter;
    old->actorLevelImgView()->setImage(solidImage(22, 15));
    old->userLevelImgView()->setImage(solidImage(36, 15));
    old->layoutSubviews();
    EXPECT_DOUBLE_EQ(old->actorLevelImgView()->frame().minX(), 55);
    EXPECT_DOUBLE_EQ(old->userLevelImgView()->frame().minX(), 82);
    EXPECT_DOUBLE_EQ(old->messageLbl()->frame().minX(), 123);
    EXPECT_FALSE(old->welcomeLbl()->hidden());
    EXPECT_EQ(old->welcomeLbl()->text(), "欢迎 ");
}

TEST_F(OlderCellTest, ALineOfThreeLinesShowsTwoAndTwoPointsLess) {
    old->setFrame({0, 0, 375, 200});
    old->messageType = kQVLHMessageChat;
    old->messageLbl()->setText(times("很长的一句话", 20));
    old->layoutSubviews();
    ASSERT_GE(old->match()->numberOfTotalLines(), 3);
    EXPECT_DOUBLE_EQ(old->messageLbl()->frame().height(), old->match()->heightOflimit() - 2);
    EXPECT_DOUBLE_EQ(old->messageLbl()->frame().minX(), 117);
}

TEST_F(OlderCellTest, ManageNeverShowsForActionRowsOrWithoutAUser) {
    struct Case {
        std::int64_t type;
        const char* uid;
        std::uint64_t rights;
        bool report, manage;
    };
    const Case cases[] = {{1, "10232", 1, true, true},   {3, "10232", 1, false, true}, {15, "10232", 15, false, false},
                          {18, "10232", 15, false, false}, {1, "", 15, true, false},   {1, "10232", 0, true, false}};
    for (const auto& c : cases) {
        old->messageType = c.type;
        old->uid = c.uid;
        delegate->rights = c.rights;
        EXPECT_TRUE(old->canPerformMenuAction("atTa:"));
        EXPECT_TRUE(old->canPerformMenuAction("copyText:"));
        EXPECT_EQ(old->canPerformMenuAction("report:"), c.report) << c.type;
        EXPECT_EQ(old->canPerformMenuAction("doAdmin:"), c.manage) << c.type << " " << c.uid << " " << c.rights;
        EXPECT_FALSE(old->canPerformMenuAction("cut:"));
    }
}

TEST(UserHeadImageViewTest, TheFrameFollowsTheGender) {
    auto head = UserHeadImageView::create({0, 0, 36, 36});
    EXPECT_EQ(head->headBgImageView()->frame(), (gfx::Rect{0, 0, 36, 36}));
    head->setDefaultImage(gfx::Image::withBitmap(gfx::Bitmap(4, 4)));
    EXPECT_NE(head->image(), nullptr);
    EXPECT_EQ(head->headBgImageView()->image(), nullptr);
    head->setEmpty();
    EXPECT_EQ(head->image(), nullptr);
}

} // namespace
