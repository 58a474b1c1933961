#include "app/LaunchScreen/AppDelegateQVLaunchScreen.h"

#include <string_view>

#include "app/LaunchScreen/QVLAdView.h"
#include "app/LaunchScreen/QVLGuideAsset.h"
#include "app/LaunchScreen/QVLPlayerView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/ViewDealWithError.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/Player/QVFlvPlayer.h"
#include "platform/base/Bundle.h"
#include "platform/base/URL.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr std::string_view kLaunchRoomLinkPrefix = "qv://room/";

std::weak_ptr<QVLaunchController> launchControllerOf(QVLaunchController& controller) {
    return controller.shared_from_this();
}

} // namespace

std::shared_ptr<ui::View> AppDelegateQVLaunchScreen::launchingFromContainer(QVLaunchController&) {
    return window_.lock();
}

std::optional<bool> AppDelegateQVLaunchScreen::shouldDisplayGuideWithOptions(QVLaunchController&,
                                                                             const base::Dictionary*) {
    if (UserGlobalSetting::isFirstOpened()) return false;
    UserGlobalSetting::setIsFirstOpened(true);
    return true;
}

std::shared_ptr<ui::View> AppDelegateQVLaunchScreen::guideViewWithAssets(
    QVLaunchController& controller, const std::vector<std::shared_ptr<QVLGuideAsset>>& assets) {
    if (assets.empty()) return nullptr;
    auto file = base::Bundle::main()->pathForResource(assets.front()->filename(), "mp4");
    if (!file) return nullptr;
    auto view = QVLPlayerView::create(ui::Screen::main().bounds());
    view->setVideoFillMode(ui::ContentMode::ScaleAspectFill);
    view->setPlayer(QVFlvPlayer::playerWithPlayerUrl(file->string()));
    auto weakController = launchControllerOf(controller);
    view->setClickedStartBlock([weakController](QVLPlayerView&) {
        if (auto strong = weakController.lock()) strong->finishLaunching();
    });
    return view;
}

std::shared_ptr<ui::View> AppDelegateQVLaunchScreen::adViewWithAssets(
    QVLaunchController& controller, const std::vector<std::shared_ptr<QVLAdAsset>>& assets) {
    auto view = QVLAdView::create(ui::Screen::main().bounds(), assets.empty() ? nullptr : assets.front());
    auto weakController = launchControllerOf(controller);
    view->clickedCoverBlock = [weakController](QVLAdView&, const std::shared_ptr<QVLAdAsset>&) {
        if (auto strong = weakController.lock()) strong->finishLaunching();
    };
    view->timeOutBlock = [weakController](QVLAdView&) {
        if (auto strong = weakController.lock()) strong->finishLaunching();
    };
    return view;
}

void AppDelegateQVLaunchScreen::didFinishLaunchingWithOptions(QVLaunchController&,
                                                              const std::shared_ptr<base::MutableDictionary>& options) {
    auto link = options ? options->objectForKeyAs<base::URL>(kQVLaunchOptionsLinkKey) : nullptr;
    if (!link) return;
    const std::string& text = link->absoluteString();
    auto navigator = QVApp::sharedApp().navigator();
    if (text.rfind(kLaunchRoomLinkPrefix, 0) != 0) {
        if (navigator) navigator->navToWebURL(text, 0);
        return;
    }
    if (text.size() == kLaunchRoomLinkPrefix.size()) return;
    const std::string roomId = text.substr(kLaunchRoomLinkPrefix.size());
    auto window = window_.lock();
    std::shared_ptr<ui::ProgressHUD> hud = window ? ui::ProgressHUD::showHUDAddedTo(window, true) : nullptr;
    std::weak_ptr<ui::Window> weakWindow = window_;
    LiveHouseRequestManager::getShowStatus(
        roomId,
        [hud, roomId](const std::shared_ptr<ShowStatusInfo>& info) {
            if (hud) hud->hide(true);
            if (auto navigator = QVApp::sharedApp().navigator()) {
                navigator->navToRoom(roomId, info ? std::int64_t(info->roomType) : 0, std::nullopt);
            }
        },
        [hud, weakWindow](const base::Error& error) {
            if (hud) hud->hide(true);
            if (auto window = weakWindow.lock()) dealWithError(window, &error);
        });
}
