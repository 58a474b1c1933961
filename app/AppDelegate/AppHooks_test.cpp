#include "app/AppDelegate/AppHooks.h"

#include <gtest/gtest.h>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"
#include "app/FansGroup/Publish/QVImagePreViewViewController.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginScreens/QVLoginViewController.h"
#include "app/Me/Screens/QVMeUserLists.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Settings/QVFeedback.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Settings/QVFeedbackViewControllerV2.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Json.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/QVAppShellNavigator.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Web/QVSharePanelWebPresenter.h"
#include "app/Web/WebLinkRouter.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

TEST(AppHooks, RoomLinksOfWebPagesReachTheNavigator) {
    auto navigator = std::make_shared<RecordingAppNavigator>();
    QVApp::sharedApp().setNavigator(navigator);
    installAppHooks();
    WebLinkRouter::open("qv://room/123?rt=8");
    base::RunLoop::main().runPending();
    EXPECT_EQ(navigator->calls(), (std::vector<RecordingAppNavigator::Call>{{"navToRoom", {"123", "8", ""}}}));
    QVApp::sharedApp().setNavigator(nullptr);
}

TEST(AppHooks, TheWebScreensShareSeamShowsTheSharePanel) {
    installAppHooks();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVSharePanelWebPresenter>(QVWebSharePresenter::shared()));
    QVWebSharePresenter::install(nullptr);
}

TEST(AppHooks, TheShellsLoginRootIsTheLoginScreenTellingTheNavigator) {
    installAppHooks();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto navigator = QVAppShellNavigator::create();
    navigator->setWindow(window);
    navigator->openLoginViewController();
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    ASSERT_TRUE(root);
    auto login = std::dynamic_pointer_cast<QVLoginViewController>(root->topViewController());
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->delegate());
    // A finished sign-in reaches the navigator, which swaps the root for the tab bar.
    login->delegate()->loginViewControllerDidFinishingSignIn(*login);
    EXPECT_NE(window->rootViewController(), root);
    EXPECT_TRUE(navigator->homeTabBar());
    window->setHidden(true);
    QVAppShellNavigator::setLoginScreenFactory({});
}

namespace {
class TurningScreen : public ui::ViewController {
public:
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::OrientationMask::AllButUpsideDown;
    }
};
} // namespace

TEST(AppHooks, StartUpMakesNavigationControllersPortraitOnlyAndEnlargesButtons) {
    // As a link that left the category's object file out would leave them.
    ui::NavigationController::classHooks() = {};
    ui::Button::setPointInsideHook({});
    installAppHooks();
    auto nav = ui::NavigationController::create(std::make_shared<TurningScreen>());
    EXPECT_EQ(nav->supportedInterfaceOrientations(), ui::OrientationMask::Portrait);
    EXPECT_FALSE(nav->shouldAutorotate());
    EXPECT_EQ(nav->childViewControllerForStatusBarStyle(), nav->topViewController());
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 40, 40});
    setEnlargeEdge(*button, 10);
    EXPECT_TRUE(button->pointInside({-5, -5}));
}

namespace {
// A room's overlay on the room's navigation stack, with the start-up hooks installed.
struct ReportingRoom {
    explicit ReportingRoom(std::uint64_t type, const std::string& roomId) {
        installAppHooks();
        window->makeKeyAndVisible();
        window->setRootViewController(nav);
        items = RMItemsViewController::initWithRoomType(type, false, roomId);
        room->addChildViewController(items);
        room->view()->addSubview(items->view());
    }
    ~ReportingRoom() {
        items->setRoom(nullptr);
        window->setHidden(true);
        RMItemsViewController::setReportScreenFactory(nullptr);
        RMItemsViewController::setAnchorReportScreenFactory(nullptr);
    }
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> room = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = ui::NavigationController::create(room);
    std::shared_ptr<RMItemsViewController> items;
};
} // namespace

TEST(AppHooks, TheRoomOverlaysReportIsTheFeedbackScreenInReportMode) {
    ReportingRoom show(0, "20001");
    show.items->showReport();
    auto report = std::dynamic_pointer_cast<QVFeedbackViewController>(show.nav->viewControllers().back());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->type(), 1);
    EXPECT_NE(report->showText().find("举报:20001频道"), std::string::npos);
    EXPECT_EQ(report->postText().rfind("举报频道20001 \n时间:", 0), 0u);
}

TEST(AppHooks, APhoneBroadcastsReportIsTheAnchorReportScreen) {
    ReportingRoom phone(8, "20004");
    phone.items->setRoom(RoomObject::initWithDic(
        base::Json::parse(R"({"room":{"id":"20004","type":8},"anchor":{"id":"10004","nickName":"手机主播小叶"}})").value()));
    phone.items->showReport();
    auto report = std::dynamic_pointer_cast<QVFeedbackViewControllerV2>(phone.nav->viewControllers().back());
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->feedback() && report->feedback()->toUser);
    EXPECT_EQ(report->feedback()->toUser->ID, "10004");
    EXPECT_EQ(report->feedback()->room, phone.items->room()->roomInfoObject);
}

TEST(AppHooks, AnInvalidTokenSignsOutThroughTheLoginManager) {
    base::testing::ScopedDataRoot root;
    // The request layer alone does nothing: the account layer's handler comes with start-up.
    baseRequestEnvironment().logOut = {};
    EXPECT_FALSE(defaultBaseRequestEnvironment().logOut);
    installAppHooks();
    ASSERT_TRUE(baseRequestEnvironment().logOut);
    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::create(base::String::make("10102"), base::String::make("0"), base::String::make("token"),
                              base::String::make("secret"), nullptr, base::Date::distantFuture(), base::Date::now()),
        false);
    int signOuts = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVLoginSignOutCompletionNotification), nullptr, [&](const base::Notification&) { ++signOuts; });
    baseRequestEnvironment().logOut();
    base::RunLoop::main().runPending();
    EXPECT_EQ(signOuts, 1);
    EXPECT_FALSE(QVAccessToken::currentAccessToken());
    baseRequestEnvironment().logOut = {};
}

TEST(AppHooks, ALiveHouseAllowsLandscapeOnlyWhileItShows) {
    installAppHooks();
    auto delegate = std::make_shared<AppDelegate>();
    AppDelegate::setCurrent(delegate);
    auto room = std::make_shared<RMLivehouseViewController>();
    room->viewWillAppear(false);
    EXPECT_EQ(delegate->supportedInterfaceOrientationsForWindow(), ui::OrientationMask::AllButUpsideDown);
    room->viewWillDisappear(false);
    EXPECT_EQ(delegate->supportedInterfaceOrientationsForWindow(), ui::OrientationMask::Portrait);
    AppDelegate::setCurrent(nullptr);
    RMLivehouseViewController::setFullScreenAllowance({});
}

TEST(AppHooks, APictureTappedInThePickersMultipleSelectionOpensThePreviewInSelectMode) {
    QVPhotoListView::setPreviewPresenter({});
    installAppHooks();
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto screen = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(screen);
    window->setRootViewController(nav);
    auto grid = QVPhotoListView::create(screen->view()->bounds());
    screen->view()->addSubview(grid);
    grid->setIsMultipleSelected(true);
    gfx::Bitmap bitmap(40, 30);
    bitmap.fill(gfx::Color(0.5, 0.5, 0.5));
    auto photo = QVALAsset::initWithFromCameraImage(gfx::Image::withBitmap(std::move(bitmap)));
    grid->assets() = {gfx::Image::withBitmap(gfx::Bitmap(1, 1)), photo};
    grid->selectAssets() = {photo};
    grid->selectItem(1);
    auto preview = std::dynamic_pointer_cast<QVImagePreViewViewController>(nav->topViewController());
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->canDelete());
    EXPECT_EQ(preview->selectDelegate(), std::static_pointer_cast<QVAssetSelectProtocol>(grid));
    EXPECT_EQ(preview->assetsArray(), (std::vector<std::shared_ptr<QVALAsset>>{photo}));
    EXPECT_EQ(preview->beginIndex(), 0);
    EXPECT_EQ(preview->maxSelectCount(), grid->maxMunNumberOfSelection());
    EXPECT_EQ(preview->selectedCount(), 1);
    window->setHidden(true);
}

TEST(AppHooks, APictureTappedInTheComposersGridOpensThePreviewInDeleteMode) {
    QVFansGroupPublishViewController::setPreviewPresenter({});
    installAppHooks();
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto composer = QVFansGroupPublishViewController::create();
    auto nav = ui::NavigationController::create(composer);
    window->setRootViewController(nav);
    composer->view();
    std::vector<std::shared_ptr<QVALAsset>> pictures;
    for (int i = 0; i < 3; ++i) {
        gfx::Bitmap bitmap(40 + i, 30);
        bitmap.fill(gfx::Color(0.5, 0.5, 0.5));
        pictures.push_back(QVALAsset::initWithFromCameraImage(gfx::Image::withBitmap(std::move(bitmap))));
    }
    composer->setAssetsArray(pictures);
    composer->selectGridItem(2);
    auto preview = std::dynamic_pointer_cast<QVImagePreViewViewController>(nav->topViewController());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->canDelete());
    EXPECT_EQ(preview->selectDelegate(), std::static_pointer_cast<QVAssetSelectProtocol>(composer));
    EXPECT_EQ(preview->assetsArray(), pictures);
    EXPECT_EQ(preview->beginIndex(), 1);
    EXPECT_EQ(preview->maxSelectCount(), 9);
    EXPECT_EQ(preview->selectedCount(), 3);
    window->setHidden(true);
}

TEST(AppHooks, APersonalPagesCountsOpenTheFollowAndFansListsOfItsSubject) {
    installAppHooks();
    auto page = std::make_shared<QVPersonalPageViewController>();
    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = std::string("10201");
    auto& follows = QVPersonalPageViewController::attentionListFactory();
    auto& fans = QVPersonalPageViewController::fansListFactory();
    ASSERT_TRUE(follows && fans);
    auto followList = std::dynamic_pointer_cast<QVMeAttentionViewController>(follows(*page, info, nullptr));
    auto fansList = std::dynamic_pointer_cast<QVMeFansViewController>(fans(*page, info, nullptr));
    ASSERT_TRUE(followList && fansList);
    EXPECT_EQ(followList->enterInfo(), info);
    EXPECT_EQ(fansList->enterInfo(), info);
}
