#include "app/Recharge/InAppPurchasesViewController.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "app/BaseUI/LoadErrorView.h"
#include "app/LoginGuide/QVLoginUtility.h"
#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Recharge/InAlipayPurchasesManager.h"
#include "app/Recharge/InAppPurchasesManager.h"
#include "app/Recharge/PurchasesRequestManager.h"
#include "app/Recharge/QVPurchasesView.h"
#include "app/Recharge/QVRechargeObject.h"
#include "app/Recharge/RechargeNotifications.h"
#include "app/Recharge/RechargeOrders.h"
#include "app/Recharge/RechargeRecords.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/outside/StoreKit.h"
#include "platform/outside/WXApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

namespace {

base::Duration seconds(double value) {
    return std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(value));
}

std::shared_ptr<ui::View> checkmarkView() {
    return std::make_shared<ui::ImageView>(ImageResource::imageNamed("37x-Checkmark.jpg"), nullptr);
}

} // namespace

InAppPurchasesViewController::InAppPurchasesViewController() { setTitle("充值"); }

InAppPurchasesViewController::~InAppPurchasesViewController() {
    for (const auto& timer : delayed_) timer->invalidate();
    if (listRequest_) listRequest_->cancel();
}

void InAppPurchasesViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color(230 / 255.0, 230 / 255.0, 230 / 255.0));
    isThirdPurchases_ = QVApp::sharedApp().config()->channelNameText() != AppConfig::kDefaultChannelName;
    payView_ = QVPurchasesView::create(view()->bounds());
    payView_->setContentInset({64, 0, 0, 0});
    // Start below the bar, as the inset means.
    payView_->setContentOffset({0, -64});
    std::weak_ptr<InAppPurchasesViewController> weak =
        std::static_pointer_cast<InAppPurchasesViewController>(shared_from_this());
    payView_->purchaseAilpayBlock = [weak](const base::ObjectPtr& product) {
        auto self = weak.lock();
        if (self && product) self->buyProduct(product);
    };
    view()->addSubview(payView_);
    reloadProductList();
}

void InAppPurchasesViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    std::weak_ptr<InAppPurchasesViewController> weak =
        std::static_pointer_cast<InAppPurchasesViewController>(shared_from_this());
    auto& center = base::NotificationCenter::defaultCenter();
    observers_.clear();
    auto observe = [&](std::string_view name, void (InAppPurchasesViewController::*handler)(const base::Notification&)) {
        observers_.push_back(center.addObserver(std::string(name), nullptr, [weak, handler](const base::Notification& note) {
            if (auto self = weak.lock()) ((*self).*handler)(note);
        }));
    };
    observe(kProductsLoadedNotification, &InAppPurchasesViewController::productsLoaded);
    observe(kProductsLoadFailedNotification, &InAppPurchasesViewController::productsLoadFailed);
    observe(kProductPurchasedNotification, &InAppPurchasesViewController::productPurchased);
    observe(kProductPurchaseFailedNotification, &InAppPurchasesViewController::productPurchaseFailed);
    observe(kProductPurchasePendingNotification, &InAppPurchasesViewController::productPurchasePending);
    auto user = QVApp::sharedApp().currentUser();
    currrentAsset_ = user ? user->coins() : 0;
    // Orders paid while the app was away are found here too.
    RechargeOrders::inquireKeptOrders();
}

void InAppPurchasesViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    cancelPreviousPerformRequests();
    hidePanel();
    observers_.clear();
}

void InAppPurchasesViewController::performAfter(double delay, void (InAppPurchasesViewController::*action)()) {
    std::weak_ptr<InAppPurchasesViewController> weak =
        std::static_pointer_cast<InAppPurchasesViewController>(shared_from_this());
    delayed_.push_back(base::Timer::scheduled(seconds(delay), false, [weak, action](base::Timer& timer) {
        auto self = weak.lock();
        if (!self) return;
        std::erase_if(self->delayed_, [&](const auto& kept) { return kept.get() == &timer; });
        ((*self).*action)();
    }));
}

void InAppPurchasesViewController::cancelPreviousPerformRequests() {
    for (const auto& timer : delayed_) timer->invalidate();
    delayed_.clear();
}

std::size_t InAppPurchasesViewController::pendingDelayedCalls() const { return delayed_.size(); }

void InAppPurchasesViewController::showPanel(const std::string& text) {
    hidePanel();
    auto nav = navigationController();
    auto host = nav ? nav->view() : view();
    hud_ = ui::ProgressHUD::showHUDAddedTo(host, true);
    hud_->setLabelText(text);
}

void InAppPurchasesViewController::hidePanel() {
    if (hud_) hud_->hide(true);
}

void InAppPurchasesViewController::reloadProductList() {
    performAfter(kListTimeoutSeconds, &InAppPurchasesViewController::timeout);
    showPanel("正在更新商品列表...");
    if (listRequest_) listRequest_->cancel();
    if (!isThirdPurchases_) {
        listRequest_ = PurchasesRequestManager::getAPPProducts(
            [](const std::set<std::string>& identifiers) { InAppPurchasesManager::shareInstance().requestProduct(identifiers); },
            [](const base::Error& error) { RechargeRecords::postText(kProductsLoadFailedNotification, titleForError(error)); });
    } else {
        listRequest_ = PurchasesRequestManager::getAilpayProducts(
            [](const std::vector<std::shared_ptr<QVRechargeObject>>& packages) {
                std::vector<base::ObjectPtr> list(packages.begin(), packages.end());
                RechargeRecords::post(kProductsLoadedNotification, base::Array::make(std::move(list)));
            },
            [](const base::Error& error) { RechargeRecords::postText(kProductsLoadFailedNotification, titleForError(error)); });
    }
}

void InAppPurchasesViewController::productsLoaded(const base::Notification& notification) {
    cancelPreviousPerformRequests();
    hidePanel();
    if (auto list = base::as<base::Array>(notification.object)) {
        std::vector<base::ObjectPtr> products(list->begin(), list->end());
        payView_->reloadProducts(products);
    }
    removeErrorView();
}

void InAppPurchasesViewController::productsLoadFailed(const base::Notification& notification) {
    // The list's time-out ends with it: left running, it would cut a reload's panel short.
    cancelPreviousPerformRequests();
    hidePanel();
    auto text = base::as<base::String>(notification.object);
    showErrorView(0, text ? text->utf8() : std::string());
}

void InAppPurchasesViewController::showErrorView(std::int64_t code, const std::string& message) {
    auto errorView = loadErrorView();
    if (!errorView) return;
    errorView->setErrorCode(code);
    if (!message.empty()) spdlog::info("recharge: the list did not load ({})", message);
    payView_->addSubview(errorView);
    errorView->setHidden(false);
}

void InAppPurchasesViewController::removeErrorView() {
    auto errorView = loadErrorView();
    if (!errorView) return;
    errorView->removeFromSuperview();
    errorView->setHidden(true);
}

void InAppPurchasesViewController::startPaying() {
    showPanel("正在充值，请耐心等待...");
    performAfter(kPayTimeoutSeconds, &InAppPurchasesViewController::timeout);
}

void InAppPurchasesViewController::buyProduct(const base::ObjectPtr& product) {
    // Only a signed-in user pays: a tourist signs in first.
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->isLogined()) {
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->presentLoginScreen();
        return;
    }
    currentProduct_ = product;
    std::weak_ptr<InAppPurchasesViewController> weak =
        std::static_pointer_cast<InAppPurchasesViewController>(shared_from_this());
    if (auto package = std::dynamic_pointer_cast<QVRechargeObject>(product)) {
        const double price = package->price;
        QVPurchasesPopView::displayWithPrice(
            price, package->coins,
            [weak, price] {
                auto self = weak.lock();
                if (!self) return;
                self->startPaying();
                InAlipayPurchasesManager::shareInstance().buyProductByAilPay(price);
            },
            [weak, price] {
                auto self = weak.lock();
                if (!self) return;
                outside::WXApi::registerApp(QVTPPIdentifiers::weChatAppID());
                if (outside::WXApi::isWXAppInstalled()) {
                    self->startPaying();
                    InWxPurchasesManager::shareInstance().buyProductByWxPay(price);
                } else {
                    self->showPanel("您未安装微信");
                    self->hud_->setMode(ui::ProgressHUDMode::CustomView);
                    self->hud_->setCustomView(checkmarkView());
                    self->performAfter(kPanelSeconds, &InAppPurchasesViewController::dismissHUD);
                }
            });
    } else if (auto store = std::dynamic_pointer_cast<outside::Product>(product)) {
        startPaying();
        InAppPurchasesManager::shareInstance().buyProductIdentifier(store);
    }
}

void InAppPurchasesViewController::productPurchased(const base::Notification& notification) {
    auto text = base::as<base::String>(notification.object);
    spdlog::info("Purchased: {}", text ? text->utf8() : std::string());
    cancelPreviousPerformRequests();
    performAfter(kProfileDelaySeconds, &InAppPurchasesViewController::updateUserInfo);
}

void InAppPurchasesViewController::updateUserInfo() {
    const std::int64_t k = retryUpdateUserInfoTimes_++;
    if (k >= kProfileRequests) {
        cancelPreviousPerformRequests();
        hidePanel();
        showSuccessAlert("");
        retryUpdateUserInfoTimes_ = 0;
        return;
    }
    std::weak_ptr<InAppPurchasesViewController> weak =
        std::static_pointer_cast<InAppPurchasesViewController>(shared_from_this());
    QVLoginUtility::sendUserInfoRequestWithHandler(
        [weak](const std::shared_ptr<QVProfile>& profile, const std::optional<base::Error>& error) {
            auto self = weak.lock();
            // Left meanwhile: the result is not shown.
            if (!self || !self->isViewAppear()) return;
            if (error || !profile) {
                // The purchase went through; only the balance is not known yet.
                self->cancelPreviousPerformRequests();
                self->hidePanel();
                self->retryUpdateUserInfoTimes_ = 0;
                if (error) self->dealWithError(&*error);
                self->showSuccessAlert("余额稍后更新");
                return;
            }
            if (profile->idealMoney == self->currrentAsset_) {
                self->cancelPreviousPerformRequests();
                self->performAfter(kProfileDelaySeconds, &InAppPurchasesViewController::updateUserInfo);
                return;
            }
            QVProfile::setCurrentProfile(profile);
            self->payView_->updateCoins();
            self->retryUpdateUserInfoTimes_ = 0;
            self->cancelPreviousPerformRequests();
            self->hidePanel();
            self->showSuccessAlert("");
        });
}

void InAppPurchasesViewController::productPurchaseFailed(const base::Notification& notification) {
    cancelPreviousPerformRequests();
    hidePanel();
    if (auto text = base::as<base::String>(notification.object)) showAlert("充值失败!", text->utf8());
}

void InAppPurchasesViewController::productPurchasePending(const base::Notification&) {
    cancelPreviousPerformRequests();
    hidePanel();
    showAlert("充值处理中", "支付已完成，星币将在确认后到账");
}

void InAppPurchasesViewController::timeout() {
    if (!hud_) return;
    hud_->setLabelText("请求超时!");
    hud_->setDetailsLabelText("服务器开小差了，请稍后重试.");
    hud_->setMode(ui::ProgressHUDMode::CustomView);
    hud_->setCustomView(checkmarkView());
    performAfter(kPanelSeconds, &InAppPurchasesViewController::dismissHUD);
}

void InAppPurchasesViewController::dismissHUD() {
    hidePanel();
    hud_.reset();
}

std::string InAppPurchasesViewController::getProductName() const {
    if (auto package = std::dynamic_pointer_cast<QVRechargeObject>(currentProduct_)) {
        return ToolsHelper::shortPrice(package->coins) + "星币";
    }
    if (auto store = std::dynamic_pointer_cast<outside::Product>(currentProduct_)) return store->localizedTitle;
    return {};
}

void InAppPurchasesViewController::showSuccessAlert(const std::string& message) {
    showAlert(getProductName() + "充值成功", message);
}

void InAppPurchasesViewController::showAlert(const std::string& title, const std::string& message) {
    resultAlert_ = ui::AlertView::create(title, message, {}, std::string("确定"));
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(resultAlert_);
    resultAlert_->show();
}
