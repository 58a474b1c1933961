#include "app/Shell/QVAppShellNavigator.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/Discover/QVDiscoverViewController.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/HomeSource/HomeBaseViewController.h"
#include "app/HomeSource/QVHomeFollowViewController.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/Me/QVMeHomeViewController.h"
#include "app/MessageBox/QVMsgBoxViewController.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/ViewDealWithError.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/Screens/RMRoomViewController.h"
#include "app/Shell/HomeTabBarViewController.h"
#include "app/Shell/QVRateAppManager.h"
#include "app/Shell/RootNavigationViewController.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringURLString.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Web/WebViewController.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace {

QVAppShellNavigator::LoginScreenFactory& shellNavigatorLoginFactory() {
    static QVAppShellNavigator::LoginScreenFactory factory;
    return factory;
}

// Room types this navigator opens: show room, phone broadcast, live house.
bool shellNavigatorKnownRoomType(std::uint64_t type) { return type == 0 || type == 8 || type == 3; }

std::int64_t shellNavigatorRoomNumber(const std::string& roomId) {
    auto number = QVNumberFromValue(base::String::make(roomId));
    return number ? number->longLongValue() : 0;
}

} // namespace

void QVAppShellNavigator::setLoginScreenFactory(LoginScreenFactory factory) {
    shellNavigatorLoginFactory() = std::move(factory);
}

QVAppShellNavigator::QVAppShellNavigator() = default;
QVAppShellNavigator::~QVAppShellNavigator() = default;

std::shared_ptr<QVAppShellNavigator> QVAppShellNavigator::create() {
    auto navigator = std::make_shared<QVAppShellNavigator>();
    std::weak_ptr<QVAppShellNavigator> weak = navigator;
    navigator->signOutObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVAppPersistence::kSignOutNotification), nullptr, [weak](const base::Notification&) {
            // The rooms go before the screens that hold them.
            RMRoomViewController::destoryAllRoomWithout(nullptr);
            if (auto self = weak.lock()) self->openLoginViewController();
        });
    return navigator;
}

std::shared_ptr<ui::Window> QVAppShellNavigator::window() const {
    if (auto window = window_.lock()) return window;
    return QVApp::sharedApp().appWindow();
}

std::shared_ptr<HomeTabBarViewController> QVAppShellNavigator::homeTabBar() const {
    return std::dynamic_pointer_cast<HomeTabBarViewController>(homeTabBarController());
}

void QVAppShellNavigator::installRoot(const std::shared_ptr<ui::ViewController>& root) {
    if (auto w = window()) w->setRootViewController(root);
}

// ---- roots -------------------------------------------------------------------

bool QVAppShellNavigator::applicationDidFinishLaunchingWithOptions(const std::shared_ptr<base::Dictionary>&) {
    auto token = QVAccessToken::currentAccessToken();
    auto profile = QVProfile::currentProfile();
    if (token && profile && token->userID() && token->userID()->length() > 1) {
        openDefaultMainViewController();
        QVRateAppManager::sharedManager()->checkRateTheApp();
    } else {
        openLoginViewController();
    }
    return true;
}

void QVAppShellNavigator::openDefaultMainViewController() {
    auto w = window();
    auto tabBar = homeTabBar();
    if (tabBar && w && w->rootViewController() == tabBar) return;
    if (!tabBar) {
        tabBar = HomeTabBarViewController::create();
        std::vector<std::shared_ptr<ui::ViewController>> roots = {
            std::make_shared<QVHomeFollowViewController>(), std::make_shared<QVDiscoverViewController>(),
            std::make_shared<ui::ViewController>(), std::make_shared<QVMsgBoxViewController>(),
            std::make_shared<QVMeHomeViewController>()};
        std::vector<std::shared_ptr<ui::ViewController>> wrappers;
        for (const auto& root : roots) {
            auto wrapper = RootNavigationViewController::navigationViewControllerWithRoot(root);
            // Each root supplies its tab item.
            const auto& item = root->tabBarItem();
            tabBar->renderItem(item, item->image(), item->selectedImage());
            wrapper->setTabBarItem(item);
            wrappers.push_back(wrapper);
        }
        wrappers[2]->tabBarItem()->setEnabled(false);
        tabBar->setViewControllers(wrappers);
        tabBar->setHomeDelegate(shared_from_this());
        tabBar->setSelectedIndex(1);
        setHomeTabBarController(tabBar);
        setLoginNavigationController(nullptr);
    }
    installRoot(tabBar);
    setCurrentContentNav(std::dynamic_pointer_cast<ui::NavigationController>(tabBar->selectedViewController()));
    if (base::UserDefaults::standard().integerForKey(kShareBindingCountKey) == 0) requestShareBinding();
}

void QVAppShellNavigator::requestShareBinding() {
    std::weak_ptr<QVAppShellNavigator> weak = shared_from_this();
    HomeRequestManager::sendShareBindingRequestWithHandler(
        [weak](const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) return;
            auto& defaults = base::UserDefaults::standard();
            const auto countBefore = defaults.integerForKey(kShareBindingCountKey);
            auto reply = base::as<base::Dictionary>(data);
            auto roomText = reply ? stringForKey(*reply, "roomId") : nullptr;
            std::string roomId = roomText ? roomText->utf8() : std::string();
            if (!roomId.empty() && shellNavigatorRoomNumber(roomId) > 0 && RMRoomViewController::allRoom().empty()) {
                if (auto self = weak.lock()) self->navToRoomWithRoomID(roomId);
            }
            defaults.setInteger(countBefore + 1, kShareBindingCountKey);
        });
}

void QVAppShellNavigator::openLoginViewController() {
    auto w = window();
    auto loginNav = loginNavigationController();
    if (loginNav && w && w->rootViewController() == loginNav) return;
    if (auto tabBar = homeTabBar()) tabBar->recoveryInitialization();
    if (!loginNav) {
        std::shared_ptr<ui::ViewController> login;
        if (const auto& factory = shellNavigatorLoginFactory()) login = factory(shared_from_this());
        if (!login) {
            login = std::make_shared<BaseViewController>();
            login->setTitle("登录");
        }
        loginNav = ui::NavigationController::create(login);
        setLoginNavigationController(loginNav);
        setHomeTabBarController(nullptr);
        setCurrentContentNav(nullptr);
    }
    installRoot(loginNav);
}

void QVAppShellNavigator::presentLoginScreen() {
    if (presentedLogin_.lock()) return;
    auto top = _currentTopNavController();
    if (!top) return;
    std::shared_ptr<ui::ViewController> presenter = top;
    while (auto next = presenter->presentedViewController()) presenter = next;
    std::shared_ptr<ui::ViewController> login;
    if (const auto& factory = shellNavigatorLoginFactory()) login = factory(shared_from_this());
    if (!login) {
        login = std::make_shared<BaseViewController>();
        login->setTitle("登录");
    }
    auto nav = ui::NavigationController::create(login);
    presentedLogin_ = nav;
    presenter->presentViewController(nav, true);
}

// A sign-in over a screen closes over it; the root one brings the tabs.
void QVAppShellNavigator::loginViewControllerDidFinishingSignIn(ui::ViewController& login) {
    auto presented = presentedLogin_.lock();
    if (presented && login.navigationController() == presented) {
        presentedLogin_.reset();
        if (auto presenter = presented->presentingViewController()) presenter->dismissViewController(true);
        return;
    }
    openDefaultMainViewController();
}
void QVAppShellNavigator::loginViewControllerDidFinishingSignUp(ui::ViewController& login) {
    loginViewControllerDidFinishingSignIn(login);
}

// ---- tabs --------------------------------------------------------------------

void QVAppShellNavigator::didSelectViewController(ui::TabBarController& tabBar, ui::ViewController& selected) {
    auto current = currentContentNav();
    if (current && current.get() == &selected) {
        const auto& stack = current->viewControllers();
        auto first = stack.empty() ? nullptr : stack.front();
        if (auto home = std::dynamic_pointer_cast<HomeBaseViewController>(first))
            home->headerBeginRefreshing();
        else if (auto me = std::dynamic_pointer_cast<QVMeHomeViewController>(first))
            me->refreshAction();
    }
    setCurrentContentNav(std::dynamic_pointer_cast<ui::NavigationController>(selected.self()));
    static constexpr const char* kTabEvents[] = {"v30_attention_click_tab", "enter_find_page", "v30_message_click_tab",
                                                 "enter_follow_page"};
    if (auto index = tabBar.selectedIndex(); index && *index < std::size(kTabEvents))
        QVAnalytics::shared().logEvent(kTabEvents[*index]);
    base::NotificationCenter::defaultCenter().postOnMainThread("OpenCheckInNotification");
}

void QVAppShellNavigator::switchToHomeTab(std::int64_t index) {
    std::weak_ptr<QVAppShellNavigator> weak = shared_from_this();
    _destoryAllRoomControllersWithout(nullptr, [weak, index] {
        auto self = weak.lock();
        auto tabBar = self ? self->homeTabBar() : nullptr;
        if (!tabBar || index < 0 || static_cast<std::size_t>(index) >= tabBar->viewControllers().size()) return;
        auto previous = self->currentContentNav();
        tabBar->setSelectedIndex(static_cast<std::size_t>(index));
        if (previous) previous->popToRootViewController(true);
        self->setCurrentContentNav(std::dynamic_pointer_cast<ui::NavigationController>(tabBar->selectedViewController()));
    });
}

void QVAppShellNavigator::_destoryAllRoomControllersWithout(const std::shared_ptr<RMRoomViewController>& keep,
                                                            std::function<void()> completion) {
    // Destroyed (and unstacked) first: a room freed by its stack could no
    // longer reach its own hooks.
    RMRoomViewController::destoryAllRoomWithout(keep);
    auto tabBar = homeTabBar();
    if (tabBar) {
        for (const auto& controller : tabBar->viewControllers()) {
            auto nav = std::dynamic_pointer_cast<ui::NavigationController>(controller);
            if (!nav) continue;
            if (std::dynamic_pointer_cast<RMRoomViewController>(nav->topViewController())) {
                if (nav->viewControllers().size() > 1) nav->popViewController(false);
                continue;
            }
            auto stack = nav->viewControllers();
            std::vector<std::shared_ptr<ui::ViewController>> kept;
            for (const auto& screen : stack)
                if (!std::dynamic_pointer_cast<RMRoomViewController>(screen)) kept.push_back(screen);
            if (kept.size() != stack.size() && !kept.empty()) nav->setViewControllers(std::move(kept), false);
        }
    }
    if (tabBar && std::dynamic_pointer_cast<ui::NavigationController>(tabBar->presentedViewController())) {
        tabBar->dismissViewController(false, [keep, completion = std::move(completion)]() mutable {
            // The presented room is gone; the registry closes the others too before the caller goes on.
            RMRoomViewController::destoryAllRoomWithout(keep);
            base::DispatchQueue::main().after(std::chrono::milliseconds(10), [completion = std::move(completion)] {
                if (completion) completion();
            });
        });
        return;
    }
    RMRoomViewController::destoryAllRoomWithout(keep);
    if (completion) completion();
}

// ---- rooms, pages, web pages, go-live ------------------------------------------

std::shared_ptr<ui::NavigationController> QVAppShellNavigator::_currentTopNavController() const {
    auto tabBar = homeTabBar();
    if (!tabBar) return nullptr;
    if (auto presented = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->presentedViewController()))
        return presented;
    return std::dynamic_pointer_cast<ui::NavigationController>(tabBar->selectedViewController());
}

std::function<void()> QVAppShellNavigator::_fullScreenHUDForNav() {
    auto w = window();
    if (!w) return [] {};
    auto hud = ui::ProgressHUD::create(w);
    w->addSubview(hud);
    hud->setBlocksTouches(true);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    return [hud] { hud->hide(true); };
}

void QVAppShellNavigator::showMessage(const std::string& text, const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    auto hud = ui::ProgressHUD::create(view);
    view->addSubview(hud);
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->setMargin(10);
    hud->setYOffset(ui::Screen::main().bounds().size.height <= 480 ? -80 : 0);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    hud->hide(true, 1.0);
}

void QVAppShellNavigator::navToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) {
    if (!controller) return;
    base::NotificationCenter::defaultCenter().post("AppDismissFullScreenPopoverNotification");
    if (auto room = std::dynamic_pointer_cast<RMRoomViewController>(controller)) {
        std::weak_ptr<QVAppShellNavigator> weak = shared_from_this();
        _destoryAllRoomControllersWithout(room, [weak, room, animated] {
            auto self = weak.lock();
            if (auto nav = self ? self->_currentTopNavController() : nullptr) nav->pushViewController(room, animated);
        });
        return;
    }
    if (auto nav = _currentTopNavController()) nav->pushViewController(controller, animated);
}

void QVAppShellNavigator::jumpToRecharge() {
    navToViewController(std::make_shared<InAppPurchasesViewController>(), true);
}

void QVAppShellNavigator::navToRoom(const std::string& roomId, std::int64_t type,
                                    const std::optional<std::string>& cover) {
    if (!RMRoomViewController::isDecimalRoomID(roomId)) {
        // A room that can never load would leave an empty black screen.
        spdlog::warn("navigator: refused room id \"{}\": no room number", roomId.substr(0, 32));
        return;
    }
    if (type < 0 || !shellNavigatorKnownRoomType(static_cast<std::uint64_t>(type))) {
        navToRoomWithRoomID(roomId, cover);
        return;
    }
    auto nav = _currentTopNavController();
    if (auto top = nav ? std::dynamic_pointer_cast<RMRoomViewController>(nav->topViewController()) : nullptr;
        top && top->roomID() == roomId)
        return;
    auto room = RMRoomViewController::controllerWithRoomID(roomId, static_cast<std::uint64_t>(type));
    if (!room) return;
    room->setCoverURL(cover);
    navToViewController(room, true);
}

void QVAppShellNavigator::navToRoomWithRoomID(const std::string& roomId, const std::optional<std::string>& cover,
                                              bool jumpToUserPageIfNotShowing) {
    if (!RMRoomViewController::isDecimalRoomID(roomId) || shellNavigatorRoomNumber(roomId) == 0) {
        spdlog::warn("navigator: refused room id \"{}\": no room number", roomId.substr(0, 32));
        return;
    }
    std::weak_ptr<QVAppShellNavigator> weak = shared_from_this();
    std::weak_ptr<ui::NavigationController> weakNav = _currentTopNavController();
    // Every path calls it, also when the remembered stack is gone.
    auto hideHud = _fullScreenHUDForNav();
    LiveHouseRequestManager::getShowStatus(
        roomId,
        [weak, weakNav, hideHud, roomId, cover, jumpToUserPageIfNotShowing](const std::shared_ptr<ShowStatusInfo>& status) {
            auto self = weak.lock();
            auto nav = weakNav.lock();
            if (!self || !nav || !status) {
                hideHud();
                return;
            }
            if (status->isKickedOut) {
                hideHud();
                self->showMessage(status->kickOutMsg ? status->kickOutMsg->utf8() : std::string(), nav->view());
                return;
            }
            if (!shellNavigatorKnownRoomType(status->roomType)) {
                hideHud();
                self->showMessage("未知的房间类型", nav->view());
                return;
            }
            const auto type = static_cast<std::int64_t>(status->roomType);
            if (!jumpToUserPageIfNotShowing || status->isShow) {
                hideHud();
                self->navToRoom(roomId, type, cover);
                return;
            }
            LiveHouseRequestManager::getAnchorIDWithRoomID(
                roomId,
                [weak, hideHud, roomId, type, cover](const std::optional<std::string>& anchorId) {
                    hideHud();
                    auto self = weak.lock();
                    if (!self) return;
                    if (anchorId && !anchorId->empty())
                        self->navToUserPage(*anchorId);
                    else
                        self->navToRoom(roomId, type, cover);
                },
                [weak, hideHud, roomId, type, cover](const base::Error&) {
                    hideHud();
                    if (auto self = weak.lock()) self->navToRoom(roomId, type, cover);
                });
        },
        [weak, weakNav, hideHud](const base::Error& error) {
            hideHud();
            auto self = weak.lock();
            auto nav = weakNav.lock();
            if (self && nav) self->showMessage(titleForError(error), nav->view());
        });
}

void QVAppShellNavigator::navToRoomWithAnchorID(const std::string& anchorId, const std::optional<std::string>& cover,
                                                bool jumpToUserPageIfNotShowing) {
    if (anchorId.empty()) return;
    std::weak_ptr<QVAppShellNavigator> weak = shared_from_this();
    std::weak_ptr<ui::NavigationController> weakNav = _currentTopNavController();
    // Every path calls it, also when the remembered stack is gone.
    auto hideHud = _fullScreenHUDForNav();
    QVFansGroupRequestManager::getEnterInfo(
        anchorId,
        [weak, hideHud, cover, jumpToUserPageIfNotShowing](const std::shared_ptr<QVFGEnterInfo>& info) {
            hideHud();
            auto self = weak.lock();
            if (!self) return;
            self->navToRoomWithRoomID(info && info->roomId ? *info->roomId : std::string(), cover,
                                      jumpToUserPageIfNotShowing);
        },
        [weak, weakNav, hideHud](const base::Error& error) {
            hideHud();
            auto self = weak.lock();
            auto nav = weakNav.lock();
            if (self && nav) self->showMessage(titleForError(error), nav->view());
        });
}

void QVAppShellNavigator::navToUserPage(const std::string& userId) {
    if (userId.empty()) return;
    std::weak_ptr<QVAppShellNavigator> weak = shared_from_this();
    std::weak_ptr<ui::NavigationController> weakNav = _currentTopNavController();
    // Every path calls it, also when the remembered stack is gone.
    auto hideHud = _fullScreenHUDForNav();
    QVFansGroupRequestManager::getEnterInfo(
        userId,
        [weak, hideHud](const std::shared_ptr<QVFGEnterInfo>& info) {
            hideHud();
            auto self = weak.lock();
            if (!self) return;
            auto page = std::make_shared<QVPersonalPageViewController>();
            page->setEnterInfo(info);
            if (auto nav = self->currentContentNav()) nav->pushViewController(page, true);
        },
        [weak, weakNav, hideHud](const base::Error& error) {
            hideHud();
            auto self = weak.lock();
            auto nav = weakNav.lock();
            if (self && nav) self->showMessage(titleForError(error), nav->view());
        });
}

void QVAppShellNavigator::navToWebURL(const std::string& url, std::int64_t type) {
    if (stringIsNull(url)) return;
    auto web = WebViewController::initWithURLString(url);
    if (!web) return;
    if (type == 1) web->setRealUrl(web->realUrl() + "&auto_reload=1");
    if (auto nav = _currentTopNavController()) nav->pushViewController(web, true);
}

void QVAppShellNavigator::presentToWebURL(const std::string& url) {
    if (stringIsNull(url)) return;
    auto web = WebViewController::initWithURLString(url);
    if (!web) return;
    web->setIspresented(true);
    auto wrapper = RootNavigationViewController::navigationViewControllerWithRoot(web);
    auto nav = currentContentNav();
    if (!nav) return;
    // What the tab stack shows over itself is presented by the tab bar.
    std::shared_ptr<ui::ViewController> presenter = homeTabBar();
    if (!presenter) presenter = nav;
    if (presenter->presentedViewController()) presenter->dismissViewController(false);
    nav->presentViewController(wrapper, true);
}

void QVAppShellNavigator::navToPublisher(bool isDynamic) {
    auto tabBar = homeTabBar();
    if (!tabBar) return;
    spdlog::info("go-live: asking for permission");
    showChrysanthemumHUD(tabBar->view(), true);
    std::weak_ptr<QVAppShellNavigator> weak = shared_from_this();
    const std::int64_t streamType = isDynamic ? 1 : 0;
    HomeRequestManager::sendCheckLive(
        [weak, streamType](const base::ObjectPtr& data) {
            auto self = weak.lock();
            if (!self) return;
            auto context = base::MutableDictionary::make();
            auto details = base::as<base::Dictionary>(data);
            if (details && details->objectForKey("PL_INVAIL_PIC")) context->setObjectForKey(base::Number::yes(), "editPhoto");
            context->setObjectForKey(base::Number::make(static_cast<long long>(streamType)), "RMStreamType");
            self->_destoryAllRoomControllersWithout(nullptr, [weak, context] {
                auto self = weak.lock();
                auto tabBar = self ? self->homeTabBar() : nullptr;
                if (!tabBar) return;
                auto profile = QVProfile::currentProfile();
                const std::uint64_t type = profile && profile->isAuthor ? 0 : 8;
                auto room = RMRoomViewController::controllerWithRoomID(
                    std::nullopt, type, base::Dictionary::make({{kRMRoomLiveStreamKey, context}}));
                if (!room) {
                    removeAllHUDViews(*tabBar->view(), true);
                    return;
                }
                auto wrapper = RootNavigationViewController::navigationViewControllerWithRoot(room);
                wrapper->setNavigationBarHidden(true, false);
                std::weak_ptr<HomeTabBarViewController> weakTabBar = tabBar;
                tabBar->presentViewController(wrapper, true, [weakTabBar] {
                    if (auto tabBar = weakTabBar.lock()) removeAllHUDViews(*tabBar->view(), true);
                });
            });
        },
        [weak](const base::Error& error) {
            spdlog::info("go-live: refused ({})", titleForError(error));
            auto self = weak.lock();
            auto tabBar = self ? self->homeTabBar() : nullptr;
            if (!tabBar) return;
            removeAllHUDViews(*tabBar->view(), true);
            dealWithError(tabBar->view(), &error);
        });
}
