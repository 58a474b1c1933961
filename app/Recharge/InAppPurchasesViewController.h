#pragma once

// The recharge screen, titled "充值". The channel decides the road: on
// "App Store" store products (InAppPurchasesManager), on any other channel
// coin packages paid through Alipay or WeChat Pay. It shows the list, a
// panel while loading or paying, and the result; after a purchase it asks
// for the profile until the balance changed (at most ten times, 3 s apart).
// A tourist is sent to sign in before anything is paid. Results are heard
// only while the screen is visible; leaving it cancels its delayed calls.
// Opening it asks after the user's kept orders. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "platform/base/ObserverToken.h"

namespace base {
class Timer;
struct Notification;
}
namespace ui {
class AlertView;
class ProgressHUD;
}
class BaseRequest;
class QVPurchasesView;

class InAppPurchasesViewController : public BaseViewController {
public:
    InAppPurchasesViewController();
    ~InAppPurchasesViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void requestToReLoadData() override { reloadProductList(); }

    void reloadProductList();
    void buyProduct(const base::ObjectPtr& product);
    void productsLoaded(const base::Notification& notification);
    void productsLoadFailed(const base::Notification& notification);
    void productPurchased(const base::Notification& notification);
    void productPurchaseFailed(const base::Notification& notification);
    void productPurchasePending(const base::Notification& notification);
    void updateUserInfo();
    void timeout();
    void dismissHUD();
    void showErrorView(std::int64_t code, const std::string& message);
    void removeErrorView();
    std::string getProductName() const;

    // Seconds of the screen's delays.
    static constexpr double kListTimeoutSeconds = 30;
    static constexpr double kPayTimeoutSeconds = 60;
    static constexpr double kProfileDelaySeconds = 3;
    static constexpr double kPanelSeconds = 3;
    static constexpr int kProfileRequests = 10;

    std::int64_t currrentAsset() const { return currrentAsset_; }
    std::int64_t retryUpdateUserInfoTimes() const { return retryUpdateUserInfoTimes_; }
    bool isThirdPurchases() const { return isThirdPurchases_; }
    const std::shared_ptr<ui::ProgressHUD>& hud() const { return hud_; }
    const std::shared_ptr<QVPurchasesView>& payView() const { return payView_; }
    const base::ObjectPtr& currentProduct() const { return currentProduct_; }
    const std::shared_ptr<ui::AlertView>& resultAlert() const { return resultAlert_; }
    // Delayed calls not yet run (tests).
    std::size_t pendingDelayedCalls() const;

private:
    void performAfter(double seconds, void (InAppPurchasesViewController::*action)());
    // Cancels every delayed call of the screen.
    void cancelPreviousPerformRequests();
    void startPaying();
    void showPanel(const std::string& text);
    void hidePanel();
    void showSuccessAlert(const std::string& message);
    void showAlert(const std::string& title, const std::string& message);

    std::int64_t currrentAsset_ = 0;
    std::int64_t retryUpdateUserInfoTimes_ = 0;
    bool isThirdPurchases_ = false;
    std::shared_ptr<ui::ProgressHUD> hud_;
    std::shared_ptr<QVPurchasesView> payView_;
    base::ObjectPtr currentProduct_;
    std::shared_ptr<ui::AlertView> resultAlert_;
    std::vector<std::shared_ptr<base::Timer>> delayed_;
    // The list request in flight: its failure is posted to every recharge
    // screen, so a screen that goes or reloads cancels its own.
    std::shared_ptr<BaseRequest> listRequest_;
    std::vector<base::ObserverToken> observers_;
};
