#include "app/AppDelegate/AppHooks.h"

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/Broadcast/QVLiveStreamingSession.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"
#include "app/FansGroup/Publish/QVImagePreViewViewController.h"
#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/LoginScreens/QVLoginViewController.h"
#include "app/Me/Screens/QVMeUserLists.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/QVRouter.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Views/QVLHChatViewCell.h"
#include "app/Shell/APNSManager.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/AppStartup.h"
#include "app/Shell/QVAppShellNavigator.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Settings/AboutQuenVarViewController.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Settings/QVFeedbackViewControllerV2.h"
#include "app/Settings/UserSettingViewController.h"
#include "app/Me/QVMeHomeViewController.h"
#include "app/Shell/QVRateAppManager.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "app/Web/QVSharePanelWebPresenter.h"
#include "app/Web/WebLinkRouter.h"
#include "app/Room/Message/RoomSocketHandlers.h"
#include "platform/base/AttachedValues.h"
#include "platform/base/URL.h"

namespace {

// The login screen tells the navigator when a sign-in or sign-up is done; the
// screen keeps this go-between alive, the navigator is held weakly.
class AppHooksLoginForwarder : public base::Object, public QVLoginViewControllerDelegate {
public:
    explicit AppHooksLoginForwarder(std::weak_ptr<QVAppShellNavigator> navigator) : navigator_(std::move(navigator)) {}
    void loginViewControllerDidFinishingSignIn(QVLoginViewController& screen) override {
        if (auto navigator = navigator_.lock()) navigator->loginViewControllerDidFinishingSignIn(screen);
    }
    void loginViewControllerDidFinishingSignUp(QVLoginViewController& screen) override {
        if (auto navigator = navigator_.lock()) navigator->loginViewControllerDidFinishingSignUp(screen);
    }

private:
    std::weak_ptr<QVAppShellNavigator> navigator_;
};

const char kAppHooksLoginForwarderKey = 0;

// A personal page's list screen of `List` made for the page's subject.
template <class List>
QVPersonalPageViewController::ScreenFactory subjectListFactory() {
    return [](QVPersonalPageViewController&, const std::shared_ptr<QVFGEnterInfo>& info,
              const std::shared_ptr<gfx::Image>&) -> std::shared_ptr<ui::ViewController> {
        auto list = std::make_shared<List>();
        list->setEnterInfo(info);
        return list;
    };
}

} // namespace

void installAppHooks() {
    // Here rather than from a static object: a static library's object file
    // that nothing names is left out of the link, and its hooks with it.
    installNavigationControllerQVAddHooks();
    installRoomSocketHandlers();
    installButtonEnlargeEdgeHook();
    QVLoginManagerV3::installInvalidTokenSignOut();
    WebLinkRouter::install([](const std::string& url) { QVRouter::openURL(url); });
    QVWebSharePresenter::install(std::make_shared<QVSharePanelWebPresenter>());
    QVMeHomeViewController::setSettingsFactory([] { return std::make_shared<UserSettingViewController>(); });
    AboutQuenVarViewController::setPushTokenSource([] { return APNSManager::shareInstance()->deviceId(); });
    QVRateAppManager::setFeedbackScreenFactory(
        [](std::int64_t) -> std::shared_ptr<ui::ViewController> { return QVFeedbackViewController::create(); });
    RMItemsViewController::setReportScreenFactory(
        [](const std::string& showText, const std::string& postText) -> std::shared_ptr<ui::ViewController> {
            auto report = QVFeedbackViewController::create();
            report->setType(1);
            report->setShowText(showText);
            report->setPostText(postText);
            return report;
        });
    // A phone broadcast's anchor report.
    RMItemsViewController::setAnchorReportScreenFactory(
        [](std::shared_ptr<QVFeedback> report) -> std::shared_ptr<ui::ViewController> {
            return QVFeedbackViewControllerV2::initWithFeedback(std::move(report));
        });
    QVLiveStreamingSession::setNetworkBannerPresenter(
        [](const gfx::Color& background, const std::string& content, int level) {
            auto& bars = QVNotificationDisplayManager::sharedManager();
            bars.setBackgroundColor(background);
            bars.showNotificationWithContentDisplayLevel(content, level);
        });
    // A personal page's follows and fans counts open those lists for its subject.
    QVPersonalPageViewController::attentionListFactory() = subjectListFactory<QVMeAttentionViewController>();
    QVPersonalPageViewController::fansListFactory() = subjectListFactory<QVMeFansViewController>();
    QVAppShellNavigator::setLoginScreenFactory(
        [](const std::shared_ptr<QVAppShellNavigator>& navigator) -> std::shared_ptr<ui::ViewController> {
            auto login = std::make_shared<QVLoginViewController>();
            auto forwarder = std::make_shared<AppHooksLoginForwarder>(navigator);
            base::setAttachedValue(*login, &kAppHooksLoginForwarderKey, forwarder);
            login->setDelegate(forwarder);
            return login;
        });
    AppStartup::setGiftCatalogue(
        {[](std::function<void(const std::string&)> answered, std::function<void()> failed) {
             GiftCacheManager::shareInstance().getGiftSign(
                 [answered](const std::string& sign) { answered(sign); },
                 [failed](const base::Error&) { failed(); });
         },
         [] { GiftCacheManager::shareInstance().getGiftConfigure([](const base::ObjectPtr&) {}, [](const base::Error&) {}); }});
    AppDelegate::setLevelImageCheck([] { LevelImageManager::checkUpdateLevelImage(); });
    RMLivehouseViewController::setFullScreenAllowance([](bool allowed) {
        if (auto delegate = AppDelegate::current()) delegate->setIsSupportFullScreen(allowed);
    });
    // QQ returns from a share by a link: the share manager sees every link first.
    AppDelegate::setShareLinkObserver([](const std::string& url) {
        UMShareManager::shareManager()->getShareToQQMsgWithUrl(base::URL::URLWithString(url));
    });
    // A live-house chat row's "管理" opens the administration sheet.
    QVLHChatViewCell::setAdminMenuHandler(
        [](const std::string& userId, const std::string& name, const std::string& roomId, std::uint64_t rights) {
            LiveHouseUserManager::showMenuWithUser(userId, name, roomId, rights);
        });
    QVPhotoListView::setMessagePresenter([](const gfx::Color& background, const std::string& content, std::int64_t level) {
        auto& bars = QVNotificationDisplayManager::sharedManager();
        bars.setBackgroundColor(background);
        bars.showNotificationWithContentDisplayLevel(content, level);
    });
    // A launch with a stored sign-in opens that user's stores (the publish
    // queue among them), so stored posts resume on the first MQTT connection.
    QVAppPersistence::setCurrentUserIDProvider([] {
        auto profile = QVProfile::currentProfile();
        return profile && profile->isLogged ? profile->userIDText() : std::string();
    });
    // A picture tapped in the picker's multiple selection opens the preview in select mode.
    QVPhotoListView::setPreviewPresenter(&QVImagePreViewViewController::showFromPhotoList);
    // A picture tapped in the composer's grid opens the preview in delete mode.
    QVFansGroupPublishViewController::setPreviewPresenter(
        [](QVFansGroupPublishViewController& composer, const std::vector<std::shared_ptr<QVALAsset>>& assets,
           std::int64_t index) {
            QVImagePreViewViewController::showForDeleting(
                composer, std::static_pointer_cast<QVFansGroupPublishViewController>(composer.self()), assets, index);
        });
}
