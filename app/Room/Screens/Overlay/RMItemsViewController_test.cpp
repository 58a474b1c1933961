#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Room/GiftEffect/RMEffectView.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Bitmap.h"
#include "platform/webimage/ImageLoadRegistry.h"
#include "platform/webimage/ImageManager.h"
#include "app/Room/GiftEffect/RMSpecialDorpGift.h"
#include "app/Room/GiftEffect/RMGiftDropInfo.h"
#include "app/Room/GiftEffect/RMFlowingGiftDropManager.h"
#include "app/Room/GiftEffect/RMFlowingEffectView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LiveHouse/Activity/QVActivityManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Settings/QVFeedback.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/RMGiftView.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Screens/Overlay/RMBottomToolbar.h"
#include "app/Room/Screens/Overlay/RMItemsLiveFunctionDelegate.h"
#include "app/Room/Screens/Overlay/RMItemsRedPackHost.h"
#include "app/Room/Screens/Overlay/RMItemsSlot.h"
#include "app/Room/Screens/Overlay/RMRoomInfoBar.h"
#include "app/Room/Screens/Overlay/RMRoomInputToolbar.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/RMChatGiftView.h"
#include "app/Room/Views/RMChatMessageLayout.h"
#include "app/Room/Views/RMChatMessageView.h"
#include "app/Room/Views/RMChatMessageViewCell.h"
#include "app/Room/Views/RMChatView.h"
#include "app/Room/Views/RMNewMassageHintView.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "platform/base/String.h"
#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/Star/StarInfoObject.h"
#include "app/Room/Views/RMStarView.h"
#include "app/Tools/QVTimerCounter.h"
#include "app/Tools/QVWebImageView.h"
#include "app/UserCards/QVUserCardsViewControllerV2.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

constexpr std::int64_t kItemsNowMs = 1'700'000'000'000;

// What the overlay asked of its room and the navigator.
struct ItemsCalls {
    std::vector<std::string> calls;
};

class ItemsTestNavigator : public QVAppNavigator {
public:
    explicit ItemsTestNavigator(ItemsCalls& calls) : calls_(calls) {}
    void navToUserPage(const std::string& userId) override { calls_.calls.push_back("user " + userId); }
    void navToWebURL(const std::string& url, std::int64_t type) override {
        calls_.calls.push_back("web " + url + " " + std::to_string(type));
    }

private:
    ItemsCalls& calls_;
};

class ItemsTestDelegate : public RMItemsLiveFunctionDelegate {
public:
    explicit ItemsTestDelegate(ItemsCalls& calls) : calls_(calls) {}
    void rmItemsDidTapClose(RMItemsViewController&) override { calls_.calls.push_back("close"); }
    void rmItemsEndLive(RMItemsViewController&) override { calls_.calls.push_back("end live"); }
    void rmItemsFlipCamera(RMItemsViewController&) override { calls_.calls.push_back("flip"); }
    void rmItemsSwitchBeauty(RMItemsViewController&) override { calls_.calls.push_back("beauty"); }

private:
    ItemsCalls& calls_;
};

// A host that records the red packets the chat hands it.
class ItemsRecordingHost : public RMItemsRedPackHost {
public:
    void insertRedPackWithObject(const std::shared_ptr<RMPLURedPackModel>& redPack) override { inserted.push_back(redPack); }
    std::vector<std::shared_ptr<RMPLURedPackModel>> inserted;
};

// A host that says an envelope is on screen.
class ItemsEnvelopeHost : public RMItemsRedPackHost {
public:
    bool isDisplayingRedEnvelope() const override { return showing; }
    bool showing = true;
};

std::shared_ptr<RoomObject> itemsRoom(const std::string& roomId, bool followed) {
    const std::string json = R"({"room":{"id":")" + roomId + R"(","type":8},"anchor":{"id":"10004","nickName":"手机主播小叶"},)"
                             R"("user":{"id":"10231","attention":)" + (followed ? "true" : "false") +
                             R"(},"screen":{"onlineNum":1520}})";
    return RoomObject::initWithDic(base::Json::parse(json).value());
}

void itemsAlertButtons(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::Button>>& out) {
    if (!view || view->hidden()) return;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) out.push_back(button);
    for (const auto& sub : view->subviews()) itemsAlertButtons(sub, out);
}

// The buttons the alert window shows, in view order.
std::vector<std::shared_ptr<ui::Button>> itemsAlertButtons() {
    std::vector<std::shared_ptr<ui::Button>> buttons;
    itemsAlertButtons(ui::AlertCenter::shared().window(), buttons);
    return buttons;
}

void itemsTap(const std::shared_ptr<ui::Button>& button) {
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

class RMItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_->setWallTime(base::WallTime(std::chrono::milliseconds(kItemsNowMs)));
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        QVApp::sharedApp().setNavigator(std::make_shared<ItemsTestNavigator>(calls_));
        delegate_ = std::make_shared<ItemsTestDelegate>(calls_);
    }
    void TearDown() override {
        ui::AlertCenter::shared().reset();
        QVApp::sharedApp().setNavigator(nullptr);
        window_->setHidden(true);
    }
    std::shared_ptr<RMItemsViewController> overlay(std::uint64_t type, bool isRecord = false) {
        auto items = RMItemsViewController::initWithRoomType(type, isRecord, "20004");
        items->setDelegate(delegate_);
        window_->setRootViewController(items);
        items->loadViewIfNeeded();
        window_->layoutIfNeeded();
        return items;
    }
    void frames(int count) { ui::testing::Finger::wait(clock_, count); }

    base::testing::ScopedDataRoot root_;
    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    ItemsCalls calls_;
    std::shared_ptr<ItemsTestDelegate> delegate_;
};

TEST_F(RMItemsTest, EmptySlotsShowNothingAndLetTouchesThrough) {
    auto items = overlay(8);
    const std::vector<std::shared_ptr<RMItemsSlot>> slots = {
        items->likeLayerSlot(), items->dropPopupSlot(), items->bottomToolbar()->redPackSlot()};
    // The effect slot holds the room's effect layer, which takes no touch.
    ASSERT_TRUE(items->effectLayer());
    EXPECT_EQ(items->effectSlot()->content(), items->effectLayer());
    EXPECT_FALSE(items->effectLayer()->userInteractionEnabled());
    for (const auto& slot : slots) {
        ASSERT_TRUE(slot);
        EXPECT_TRUE(slot->isEmpty()) << slot->name();
        EXPECT_TRUE(slot->subviews().empty()) << slot->name();
        EXPECT_FALSE(slot->userInteractionEnabled()) << slot->name();
    }
    // The full-screen slots lie over the bars, yet the bars get the touch.
    const gfx::Rect chatFrame = items->bottomToolbar()->chatButton()->convertRectToView(
        items->bottomToolbar()->chatButton()->bounds(), window_.get());
    gfx::Point inside{chatFrame.minX() + chatFrame.width() / 2, chatFrame.minY() + chatFrame.height() / 2};
    EXPECT_EQ(window_->hitTest(inside), items->bottomToolbar()->chatButton());
    // The gift slot holds the gift panels, which let touches through while they are away.
    EXPECT_FALSE(items->giftPanelSlot()->isEmpty());
    ASSERT_TRUE(items->giftView());

    // Filled, the slot's content takes the touch, never the slot itself.
    auto content = ui::View::create();
    content->setUserInteractionEnabled(true);
    items->dropPopupSlot()->setContent(content);
    items->dropPopupSlot()->layoutIfNeeded();
    EXPECT_EQ(window_->hitTest(inside), content);
    items->dropPopupSlot()->setContent(nullptr);
    EXPECT_EQ(window_->hitTest(inside), items->bottomToolbar()->chatButton());
}

TEST_F(RMItemsTest, APhoneRoomsStarSlotHoldsTheStarButtonAndWithoutStarsSaysWhenTheNextComes) {
    auto phone = overlay(8);
    const auto& slot = phone->bottomToolbar()->starSlot();
    ASSERT_TRUE(slot);
    ASSERT_TRUE(phone->starView());
    EXPECT_EQ(slot->content(), phone->starView());
    window_->layoutIfNeeded();
    EXPECT_FALSE(phone->starView()->enabled());  // until the room's stars are known
    EXPECT_FALSE(overlay(0)->starView());
    // No star in hand: today's pool decides the answer, the ring the seconds.
    auto status = StarInfoObject::initWithDic(nullptr);
    status->starAvail = 0, status->todayGain = 10, status->starTodayMax = 10, status->starGap = 180;
    phone->starView()->starManager()->didReceiveStatus(status);
    EXPECT_TRUE(phone->starView()->enabled());
    phone->sendStars(1);
    EXPECT_EQ(phone->lastMessage(), "今天的小星星已经用光啦");
    status->todayGain = 4, status->needSeconds = 90;
    phone->starView()->starManager()->didReceiveStatus(status);
    frames(10);
    phone->sendStars(1);
    EXPECT_EQ(phone->lastMessage(), "89秒后获得下一颗星星");
}

TEST_F(RMItemsTest, GlobalSwitchesHideTheRedPacketSlotAndTheGiftButton) {
    struct Case {
        bool liveRedpack, liveGift;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        UserGlobalSetting::setAppGlobalSwitchMsgLiveRedpack(c.liveRedpack, c.liveGift, nullptr, nullptr, nullptr,
                                                            nullptr, nullptr, nullptr, nullptr);
        for (std::uint64_t type : {0u, 8u}) {
            auto items = overlay(type);
            EXPECT_EQ(items->bottomToolbar()->redPackSlot()->hidden(), c.liveRedpack) << type;
            EXPECT_EQ(items->bottomToolbar()->giftButton()->hidden(), c.liveGift) << type;
            EXPECT_FALSE(items->bottomToolbar()->shareButton()->hidden()) << type;
        }
    }
}

TEST_F(RMItemsTest, BarsByRoomKindAndTheirTapsReachTheRoom) {
    auto show = overlay(0);
    EXPECT_FALSE(show->bottomToolbar()->likeButton());
    EXPECT_FALSE(show->bottomToolbar()->starSlot());
    EXPECT_TRUE(show->inputToolbar()->hornSwitch());
    EXPECT_FALSE(show->bottomToolbar()->flipButton());

    auto phone = overlay(8);
    EXPECT_TRUE(phone->bottomToolbar()->likeButton());
    EXPECT_TRUE(phone->bottomToolbar()->starSlot());
    EXPECT_FALSE(phone->inputToolbar()->hornSwitch());
    itemsTap(phone->infoBar()->closeButton());

    auto anchor = overlay(8, true);
    const auto& bar = anchor->bottomToolbar();
    EXPECT_FALSE(bar->giftButton());
    EXPECT_FALSE(bar->likeButton());
    EXPECT_EQ(bar->endLiveButton()->currentTitle(), "结束直播");
    itemsTap(bar->flipButton());
    itemsTap(bar->beautyButton());
    itemsTap(bar->endLiveButton());
    itemsTap(anchor->infoBar()->closeButton());
    EXPECT_EQ(calls_.calls, (std::vector<std::string>{"close", "flip", "beauty", "end live", "end live"}));
}

TEST_F(RMItemsTest, InformationBarShowsTheAnchorCountAndFollowState) {
    auto items = overlay(8);
    EXPECT_TRUE(items->infoBar()->followButton()->hidden());  // no room yet
    items->setRoom(itemsRoom("20004", false));
    EXPECT_EQ(items->infoBar()->nameLabel()->text(), "手机主播小叶");
    EXPECT_EQ(items->infoBar()->countLabel()->text(), "1520");
    EXPECT_FALSE(items->infoBar()->followButton()->hidden());
    EXPECT_EQ(items->infoBar()->followButton()->currentTitle(), "关注");
    // The count follows the room bus.
    RMMessageManager::sendMessage(
        RMMessage::messageWithName(kRMMessageUserCountChanged, items->room(), base::Number::make(123456LL)));
    EXPECT_EQ(items->infoBar()->countLabel()->text(), "12.3万");
    RMMessageManager::sendMessage(RMMessage::messageWithName(kRMMessageUserCountChanged, items->room(), base::Number::make(1521LL)));
    EXPECT_EQ(items->infoBar()->countLabel()->text(), "1521");
    items->setRoom(nullptr);

    auto followed = overlay(8);
    followed->setRoom(itemsRoom("20004", true));
    EXPECT_TRUE(followed->infoBar()->followButton()->hidden());
    followed->setRoom(nullptr);
    auto anchor = overlay(8, true);
    anchor->setRoom(itemsRoom("20004", false));
    EXPECT_TRUE(anchor->infoBar()->followButton()->hidden());
    anchor->setRoom(nullptr);

    // The avatar opens the anchor's card over the room (none without a room).
    itemsTap(std::dynamic_pointer_cast<ui::Button>(items->infoBar()->avatarView()->superview()->subviews().at(1)));
    EXPECT_FALSE(items->presentedViewController());
    items->setRoom(itemsRoom("20004", false));
    itemsTap(std::dynamic_pointer_cast<ui::Button>(items->infoBar()->avatarView()->superview()->subviews().at(1)));
    auto card = std::dynamic_pointer_cast<QVUserCardsViewControllerV2>(items->presentedViewController());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->type(), "PeopleLiveCardInfo");
    EXPECT_EQ(card->userID(), "10004");
    EXPECT_EQ(card->roomID(), "20004");
    EXPECT_EQ(card->roomAuthorID(), "10004");
    EXPECT_EQ(userCardsViewController(*items), card);
    EXPECT_TRUE(calls_.calls.empty());
    // Its close block takes it down again.
    card->clickedCloseBlock(card->view());
    frames(30);
    EXPECT_FALSE(items->presentedViewController());
    EXPECT_FALSE(userCardsViewController(*items));
    items->setRoom(nullptr);
}

TEST_F(RMItemsTest, ChatLinesOverFiftyShowTheLimitAndAtTaAppendsTheName) {
    auto items = overlay(0);
    std::string line;
    for (int i = 0; i < 51; ++i) line += "好";
    itemsTap(items->bottomToolbar()->chatButton());
    EXPECT_TRUE(items->inputToolbar()->isInputting());
    EXPECT_FALSE(items->inputToolbar()->hidden());
    items->inputToolbar()->textField()->setText(line);
    itemsTap(items->inputToolbar()->sendButton());
    EXPECT_EQ(items->lastMessage(), "留言不能超过50个字");
    auto huds = ui::ProgressHUD::allHUDsForView(*items->view());
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_EQ(huds.front()->labelText(), "留言不能超过50个字");
    // The refused line stays for the viewer to shorten.
    EXPECT_EQ(items->inputToolbar()->textField()->text(), line);

    items->hideInputToolbar();
    EXPECT_TRUE(items->inputToolbar()->hidden());
    items->atUser("10231", "看客老王");
    EXPECT_FALSE(items->inputToolbar()->hidden());
    EXPECT_EQ(items->inputToolbar()->textField()->text(), line + "@看客老王 ");
    items->inputToolbar()->textField()->setText("");
    items->atUser("10232", "100%@");  // a name is text, never a format
    EXPECT_EQ(items->inputToolbar()->textField()->text(), "@100%@ ");
}

TEST_F(RMItemsTest, TheActivityImageShowsInShowRoomsOnlyAndOpensItsPage) {
    gfx::Bitmap picture(8, 8);
    picture.fill(gfx::Color{1, 0, 0});
    webimage::ImageManager::shared().memoryCache().setImage("http://img.example/a.png",
                                                           gfx::Image::withBitmap(std::move(picture)));
    QVActivityManager::writeFile(base::as<base::Array>(
        base::Json::parse(R"([{"midUrl":"http://img.example/a.png","name":"all","start":0,"end":)" +
                          std::to_string(kItemsNowMs + 1000) + R"(,"link":"http://act.example/p","adPattern":0}])")
            .value()));
    struct Case {
        std::uint64_t type;
        bool isRecord;
        bool shows;
    } cases[] = {{0, false, true}, {8, false, false}, {0, true, false}};
    for (const auto& c : cases) {
        auto items = overlay(c.type, c.isRecord);
        items->showTodaysActivity();
        EXPECT_EQ(!items->activityImageView()->hidden(), c.shows) << c.type;
        EXPECT_EQ(items->activity() != nullptr, c.shows) << c.type;
        if (!c.shows) continue;
        EXPECT_EQ(items->activityImageView()->imageURL(), "http://img.example/a.png");
        itemsTap(std::dynamic_pointer_cast<ui::Button>(items->activityImageView()->subviews().back()));
    }
    EXPECT_EQ(calls_.calls, (std::vector<std::string>{"web http://act.example/p 0"}));
}

// An activity whose picture never loads leaves no invisible spot over the
// video: the view stays hidden, so a tap there reaches what lies below.
TEST_F(RMItemsTest, AnActivityShowsOnlyOnceItsPictureHasLoaded) {
    const std::string dead = "http://127.0.0.1:1/activity-dead.png";
    QVActivityManager::writeFile(base::as<base::Array>(
        base::Json::parse(R"([{"midUrl":")" + dead + R"(","start":0,"end":)" + std::to_string(kItemsNowMs + 1000) +
                          R"(,"link":"http://act.example/dead","adPattern":0}])")
            .value()));
    auto items = overlay(0);
    items->showTodaysActivity();
    ASSERT_TRUE(items->activity());
    const auto& spot = items->activityImageView();
    const gfx::Rect frame = spot->convertRectToView(spot->bounds(), window_.get());
    const gfx::Point middle{frame.minX() + frame.width() / 2, frame.minY() + frame.height() / 2};
    auto checkNothingThere = [&](const char* when) {
        EXPECT_TRUE(spot->hidden()) << when;
        for (auto hit = window_->hitTest(middle); hit; hit = hit->superview())
            EXPECT_NE(hit, spot) << when;
    };
    checkNothingThere("while loading");
    ASSERT_TRUE(webimage::imageLoad(*spot, webimage::kImageViewImageLoadKey));
    ASSERT_TRUE(base::RunLoop::main().runUntil(
        [&] { return !webimage::imageLoad(*spot, webimage::kImageViewImageLoadKey); }, std::chrono::seconds(20)));
    // What the failure queued for the view runs before the look.
    for (int pass = 0; pass < 1000 && base::RunLoop::main().runPending() > 0; ++pass) {
    }
    checkNothingThere("after the load failed");
    EXPECT_TRUE(calls_.calls.empty());
}

TEST_F(RMItemsTest, ActivityLinksOfOtherSchemesOpenNothing) {
    QVActivityManager::writeFile(base::as<base::Array>(
        base::Json::parse(R"([{"midUrl":"http://img.example/a.png","start":0,"end":)" + std::to_string(kItemsNowMs) +
                          R"(,"link":"file:///etc/passwd","adPattern":1}])")
            .value()));
    auto items = overlay(0);
    items->showTodaysActivity();
    ASSERT_TRUE(items->activity());
    items->openActivity();
    EXPECT_TRUE(calls_.calls.empty());
}

TEST_F(RMItemsTest, LikesGatherOnlyWithARoomAndTheSpotGoesAtTheFirstLike) {
    auto items = overlay(8);
    const auto& like = items->bottomToolbar()->likeButton();
    EXPECT_FALSE(items->bottomToolbar()->likeSpot()->hidden());
    itemsTap(like);  // no room yet: nothing gathers
    EXPECT_EQ(items->likeCounter()->count(), 0u);
    EXPECT_TRUE(items->bottomToolbar()->likeSpot()->hidden());
    EXPECT_TRUE(UserGlobalSetting::hadFirstFlowing());

    items->setRoom(itemsRoom("20004", true));
    EXPECT_TRUE(items->likeCounter()->enabled());
    EXPECT_DOUBLE_EQ(items->likeCounter()->timeInterval(), 2.0);
    for (int i = 0; i < 3; ++i) itemsTap(like);
    EXPECT_EQ(items->likeCounter()->count(), 3u);
    // Without the bus's room the send is refused; what gathered is spent anyway.
    clock_.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(items->likeCounter()->count(), 0u);
    items->setRoom(nullptr);
    EXPECT_FALSE(items->likeCounter()->enabled());

    // A later overlay starts without the spot.
    EXPECT_TRUE(overlay(8)->bottomToolbar()->likeSpot()->hidden());
}

TEST_F(RMItemsTest, LikeTapsShowHeartsAtOnceAndACollectedDropFloatsItsPicture) {
    auto items = overlay(8);
    items->setRoom(itemsRoom("20004", true));
    ASSERT_TRUE(items->likeLayer());
    EXPECT_EQ(items->likeLayerSlot()->content(), items->likeLayer());
    EXPECT_TRUE(items->likeLayer()->enabledReciveMessage());
    EXPECT_TRUE(items->effectLayer()->enabledReciveMessage());
    std::vector<std::string> hearts;
    items->likeLayer()->heartReleased = [&](const std::string& key) { hearts.push_back(key); };
    const auto& like = items->bottomToolbar()->likeButton();
    for (int i = 0; i < 3; ++i) itemsTap(like);
    frames(30);
    EXPECT_EQ(hearts, std::vector<std::string>(3, "play_pic_praise_orange"));
    EXPECT_EQ(items->likeCounter()->count(), 3u);

    // A waiting drop: the next tap floats its picture instead of a heart.
    gfx::Bitmap bitmap(8, 8);
    bitmap.fill(gfx::Color{0, 1, 0});
    auto flowing = gfx::Image::withBitmap(std::move(bitmap));
    webimage::ImageManager::shared().memoryCache().setImage("http://drops.test/f.png", flowing);
    webimage::ImageManager::shared().memoryCache().setImage("http://drops.test/p.png", flowing);
    auto& drops = RMFlowingGiftDropManager::sharedManager();
    drops.takeDrop(RMGiftDropInfo::initWithDic(
        base::Json::parse(R"({"id":5,"type":2,"pu":"http://drops.test/f.png","wu":"http://drops.test/p.png","c":"中奖了"})")
            .value()));
    ASSERT_TRUE(drops.giftDroped());
    const auto before = items->likeLayer()->flowingView()->heartCount();
    itemsTap(like);
    EXPECT_FALSE(drops.giftDroped());
    EXPECT_EQ(items->likeLayer()->flowingView()->heartCount(), before + 1);
    EXPECT_EQ(items->likeCounter()->count(), 3u);  // the tap's like went with the claim
    frames(10);
    EXPECT_EQ(hearts.size(), 3u);
    EXPECT_TRUE(items->dropPopupSlot()->isEmpty());
    clock_.advance(std::chrono::milliseconds(2100));
    ASSERT_FALSE(items->dropPopupSlot()->isEmpty());
    EXPECT_EQ(items->dropPopup()->giftDescription()->text(), "中奖了");
    items->dropPopup()->close();
    frames(30);
    EXPECT_TRUE(items->dropPopupSlot()->isEmpty());
    items->setRoom(nullptr);
    EXPECT_FALSE(items->likeLayer()->enabledReciveMessage());
    EXPECT_FALSE(items->effectLayer()->enabledReciveMessage());
}

TEST_F(RMItemsTest, HorizontalSwipeClearsAndRestoresButWaitsForAnEnvelope) {
    auto items = overlay(8);
    items->setRoom(itemsRoom("20004", true));
    const auto& bar = items->infoBar();
    auto barX = [&] { return bar->convertRectToView(bar->bounds(), window_.get()).minX(); };
    const double shown = barX();
    ui::testing::Finger finger(*window_, clock_);
    finger.flick({100, 300}, {300, 300}, 6);
    frames(40);
    EXPECT_TRUE(items->isScreenCleared());
    EXPECT_GE(barX(), 375);
    finger.flick({300, 300}, {100, 300}, 6);
    frames(40);
    EXPECT_FALSE(items->isScreenCleared());
    EXPECT_DOUBLE_EQ(barX(), shown);

    auto host = std::make_shared<ItemsEnvelopeHost>();
    items->setRedPackHost(host);
    finger.flick({100, 300}, {300, 300}, 6);
    frames(40);
    EXPECT_FALSE(items->isScreenCleared());
    host->showing = false;
    items->didSwipeHorizontally();
    EXPECT_TRUE(items->isScreenCleared());
    items->setRoom(nullptr);
}

// The open gift panel keeps the swipes made on its header: the room's overlay
// behind it is not cleared.
TEST_F(RMItemsTest, AnOpenGiftPanelKeepsTheSwipesMadeOnIt) {
    auto items = overlay(8);
    items->setRoom(itemsRoom("20004", true));
    auto manager = items->giftView()->giftViewManager();
    manager->openPresentBox();
    frames(60);
    auto panel = manager->verticalView();
    ASSERT_TRUE(panel->isShow());
    const auto top = panel->convertRectToView(panel->bounds(), window_.get());
    ui::testing::Finger finger(*window_, clock_);
    // Its header, left and right.
    for (double y : {top.minY() + 8, top.minY() + 30}) {
        finger.flick({80, y}, {300, y}, 6);
        frames(40);
        EXPECT_FALSE(items->isScreenCleared()) << y;
        finger.flick({300, y}, {80, y}, 6);
        frames(40);
        EXPECT_FALSE(items->isScreenCleared()) << y;
    }
    EXPECT_TRUE(panel->isShow());
    items->setRoom(nullptr);
}

TEST_F(RMItemsTest, TheMoreMenuReportsTheRoomOnTheRoomsStack) {
    auto profile = QVProfile::initWithUserID("10101");
    profile->username = base::String::make("看客老王");
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    std::string shown, posted;
    std::shared_ptr<QVFeedback> report;
    RMItemsViewController::setReportScreenFactory([&](const std::string& showText, const std::string& postText) {
        shown = showText, posted = postText;
        return std::make_shared<ui::ViewController>();
    });
    RMItemsViewController::setAnchorReportScreenFactory([&](std::shared_ptr<QVFeedback> built) {
        report = std::move(built);
        return std::make_shared<ui::ViewController>();
    });
    // A phone broadcast reports its anchor; a show room keeps the text report.
    for (std::uint64_t type : {8u, 0u}) {
        shown.clear(), posted.clear(), report.reset();
        auto room = std::make_shared<ui::ViewController>();
        auto nav = ui::NavigationController::create(room);
        window_->setRootViewController(nav);
        auto items = RMItemsViewController::initWithRoomType(type, false, "20004");
        room->addChildViewController(items);
        room->view()->addSubview(items->view());
        items->didMoveToParentViewController(room);
        items->setRoom(itemsRoom("20004", false));

        items->showMoreMenu();
        frames(30);
        // A phone broadcast's community page first, then the honor roll and "举报".
        std::vector<std::string> titles;
        std::shared_ptr<ui::Button> button;
        for (const auto& candidate : itemsAlertButtons()) {
            titles.push_back(candidate->currentTitle());
            if (candidate->currentTitle() == "举报") button = candidate;
        }
        EXPECT_EQ(titles, type == 8 ? (std::vector<std::string>{"社团", "排行榜", "举报", "取消"})
                                    : (std::vector<std::string>{"排行榜", "举报", "取消"}));
        itemsTap(button);
        frames(40);
        ASSERT_EQ(nav->viewControllers().size(), 2u) << type;
        if (type == 8) {
            ASSERT_TRUE(report);
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(report->room, items->room()->roomInfoObject);
            ASSERT_TRUE(report->toUser && report->fromUser);
            EXPECT_EQ(report->toUser->ID, "10004");
            EXPECT_EQ(report->toUser->nickname, "手机主播小叶");
            EXPECT_EQ(report->fromUser->ID, "10101");
            EXPECT_EQ(report->fromUser->nickname, "看客老王");
            ASSERT_EQ(report->reasons.size(), 1u);
            EXPECT_EQ(report->reasons[0]->option(), 1u);
            // The snapshot is of the whole room view.
            ASSERT_EQ(report->assets.size(), 1u);
            ASSERT_TRUE(report->assets[0]->previewImage);
            EXPECT_EQ(report->assets[0]->previewImage->size(), room->view()->bounds().size);
        } else {
            EXPECT_FALSE(report);
            EXPECT_NE(shown.find("举报:20004频道"), std::string::npos) << shown;
            EXPECT_EQ(posted.rfind("举报频道20004 \n时间:", 0), 0u) << posted;
        }
        items->setRoom(nullptr);
    }
    RMItemsViewController::setReportScreenFactory(nullptr);
    RMItemsViewController::setAnchorReportScreenFactory(nullptr);
    QVProfile::setCurrentProfile(nullptr);
}

} // namespace

namespace {

TEST_F(RMItemsTest, TheChatAreaFillsTheChatSlotAboveTheToolbarAndReachesTheOverlay) {
    for (std::uint64_t type : {0u, 8u}) {
        auto items = overlay(type);
        const auto& chat = items->chatView();
        ASSERT_TRUE(chat) << type;
        EXPECT_EQ(items->chatSlot()->content(), chat);
        const gfx::Rect inRoot = chat->convertRectToView(chat->bounds(), items->view().get());
        EXPECT_DOUBLE_EQ(inRoot.maxY(), items->view()->bounds().height() - RMItemsViewController::kChatBottomGap);
        EXPECT_DOUBLE_EQ(inRoot.height(), type == 0 ? 277 : 227);
        EXPECT_EQ(chat->danmakuView() != nullptr, type == 0);
        // The list's hint lives in the overlay's root view.
        EXPECT_EQ(chat->messageView()->hitButton()->superview(), items->view());
    }
}

TEST_F(RMItemsTest, WhileTypingTheChatAreaStaysReadableAboveTheInputBar) {
    for (std::uint64_t type : {0u, 8u}) {
        auto items = overlay(type);
        const auto& chat = items->chatView();
        const auto& bar = items->inputToolbar();
        const double resting = chat->convertRectToView(chat->bounds(), nullptr).maxY();
        itemsTap(items->bottomToolbar()->chatButton());
        frames(40);
        ASSERT_TRUE(ui::Keyboard::shared().isVisible()) << type;
        const gfx::Rect keys = ui::Keyboard::shared().frame();
        const gfx::Rect barFrame = bar->convertRectToView(bar->bounds(), nullptr);
        const gfx::Rect list = chat->messageView()->convertRectToView(chat->messageView()->bounds(), nullptr);
        EXPECT_LE(barFrame.maxY(), keys.minY() + 0.5) << type;
        // The whole chat list shows between the top of the screen and the bar.
        EXPECT_LE(list.maxY(), barFrame.minY()) << type;
        EXPECT_GE(list.minY(), 0) << type;
        items->hideInputToolbar();
        frames(40);
        EXPECT_DOUBLE_EQ(chat->convertRectToView(chat->bounds(), nullptr).maxY(), resting) << type;
    }
}

TEST_F(RMItemsTest, ChatRowsComeWithTheRoomAndTheirBlocksReachTheOverlaysParts) {
    auto items = overlay(8);
    auto host = std::make_shared<ItemsRecordingHost>();
    items->setRedPackHost(host);
    auto room = itemsRoom("20004", false);
    items->setRoom(room);
    auto& list = *items->chatView()->messageView();
    EXPECT_TRUE(list.enabledReciveMessage());
    // The red-packet manager's rows come in through the overlay.
    auto body = base::Json::parse(R"({"id":"r9","aui":"777","aun":"红包主","ac":500})").value();
    auto object = std::make_shared<RMMessageBaseObject>();
    object->redEnvelope = std::make_shared<RMPLURedPackModel>();
    object->redEnvelope->userNick = base::String::make("红包主");
    object->redEnvelope->userId = base::String::make("777");
    auto packet = RMMessage::messageWithName(kRMMessageCommingPLURedpack, room, object);
    items->addChatMessage(packet);
    ASSERT_EQ(list.layouts().size(), 1u);
    frames(30);
    // A tap on the envelope hands the packet to the red-packet host.
    window_->layoutIfNeeded();
    auto cells = list.tableView()->visibleCells();
    ASSERT_EQ(cells.size(), 1u);
    auto cell = std::dynamic_pointer_cast<RMChatMessageViewCell>(cells[0]);
    ASSERT_TRUE(cell);
    const gfx::Rect envelope = list.layouts()[0]->text->attachmentRects().back();
    const gfx::Point at = cell->label()->convertPointToView({envelope.midX(), envelope.midY()}, nullptr);
    ui::testing::Finger finger(*window_, clock_);
    finger.down(at);
    finger.up();
    frames(10);
    ASSERT_EQ(host->inserted.size(), 1u);
    EXPECT_EQ(host->inserted[0], object->redEnvelope);
    // "@Ta" opens the input toolbar with the name; a cleared screen takes no gifts.
    list.didAtUser("777", "红包主");
    EXPECT_TRUE(items->inputToolbar()->isInputting());
    items->didSwipeHorizontally();
    EXPECT_FALSE(items->chatView()->giftView()->enableGiftDisplay());
    items->didSwipeHorizontally();
    EXPECT_TRUE(items->chatView()->giftView()->enableGiftDisplay());
    // Closing the room stops the chat hearing it.
    items->setRoom(nullptr);
    EXPECT_FALSE(list.enabledReciveMessage());
}

} // namespace
