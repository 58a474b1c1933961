#include "app/Shell/QVRateAppManager.h"

#include <spdlog/spdlog.h>

#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "platform/base/Application.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace {

QVRateAppManager::FeedbackScreenFactory& rateAppFeedbackFactory() {
    static QVRateAppManager::FeedbackScreenFactory factory;
    return factory;
}

void rateAppWriteInteger(std::string_view key, std::int64_t value) {
    auto& defaults = base::UserDefaults::standard();
    defaults.setInteger(value, key);
    defaults.synchronize();
}

void rateAppWriteBool(std::string_view key, bool value) {
    auto& defaults = base::UserDefaults::standard();
    defaults.setBool(value, key);
    defaults.synchronize();
}

} // namespace

std::shared_ptr<QVRateAppManager> QVRateAppManager::sharedManager() {
    static const std::shared_ptr<QVRateAppManager> manager = std::make_shared<QVRateAppManager>();
    return manager;
}

void QVRateAppManager::setFeedbackScreenFactory(FeedbackScreenFactory factory) {
    rateAppFeedbackFactory() = std::move(factory);
}

std::int64_t QVRateAppManager::checkCount() const {
    return base::UserDefaults::standard().integerForKey(kQVRateAppCheckCountKey);
}
void QVRateAppManager::setCheckCount(std::int64_t count) { rateAppWriteInteger(kQVRateAppCheckCountKey, count); }
bool QVRateAppManager::success() const { return base::UserDefaults::standard().boolForKey(kQVRateAppSuccessKey); }
void QVRateAppManager::setSuccess(bool value) { rateAppWriteBool(kQVRateAppSuccessKey, value); }
bool QVRateAppManager::reject() const { return base::UserDefaults::standard().boolForKey(kQVRateAppRejectKey); }
void QVRateAppManager::setReject(bool value) { rateAppWriteBool(kQVRateAppRejectKey, value); }
bool QVRateAppManager::hasDisplayed() const {
    return base::UserDefaults::standard().boolForKey(kQVRateAppHasDisplayedKey);
}
void QVRateAppManager::setHasDisplayed(bool value) { rateAppWriteBool(kQVRateAppHasDisplayedKey, value); }

void QVRateAppManager::checkRateTheApp() {
    if (success() || reject()) return;
    std::int64_t count = checkCount() + 1;
    setCheckCount(count);
    bool displayed = hasDisplayed();
    if ((!displayed && count >= kFirstPromptLaunches) || (displayed && count >= kLaterPromptLaunches)) {
        showAlert();
        setHasDisplayed(true);
    }
}

void QVRateAppManager::showAlert() {
    alert_ = ui::AlertView::create(std::string(kQVRateAppAlertTitle), "", weak_from_this(), std::string("以后再说"),
                                   {"去鼓励一下", "我要反馈"});
    alert_->show();
}

void QVRateAppManager::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (alert_.get() == &alert) alert_ = nullptr;
    switch (index) {
    case 0:
        setCheckCount(0);
        QVAnalytics::shared().logEvent("click_nexttime_for_rate");
        break;
    case 1:
        setSuccess(true);
        base::Application::shared().openURL(std::string(kQVRateAppStoreLink));
        QVAnalytics::shared().logEvent("click_rate_in_alert");
        break;
    case 2: {
        auto& factory = rateAppFeedbackFactory();
        auto feedback = factory ? factory(0) : nullptr;
        auto navigator = QVApp::sharedApp().navigator();
        auto nav = navigator ? navigator->currentContentNav() : nullptr;
        auto first = nav && !nav->viewControllers().empty() ? nav->viewControllers().front() : nullptr;
        bool onScreen = first && (first->appearState() == ui::ViewController::AppearState::Appearing ||
                                  first->appearState() == ui::ViewController::AppearState::Appeared);
        if (!feedback || !onScreen) {
            // The choice is kept open: the prompt comes back at its next turn.
            spdlog::info("rating: the feedback screen cannot be shown now");
            break;
        }
        setReject(true);
        nav->pushViewController(feedback, true);
        QVAnalytics::shared().logEvent("click_feedback_in_alert");
        break;
    }
    default:
        break;
    }
}
