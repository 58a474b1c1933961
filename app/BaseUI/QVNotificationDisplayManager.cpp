#include "app/BaseUI/QVNotificationDisplayManager.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "app/BaseUI/QVNotificationBar.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Timer.h"
#include "platform/typeset/Font.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

namespace {

constexpr ui::AnimationOptions kNotificationSlideOptions = static_cast<ui::AnimationOptions>(
    static_cast<std::uint32_t>(ui::AnimationOptions::AllowUserInteraction) |
    static_cast<std::uint32_t>(ui::AnimationOptions::BeginFromCurrentState));

void notificationBarUnpin(QVNotificationBar& bar) {
    for (const auto& constraint : bar.pinConstraints()) constraint->setActive(false);
    bar.setPinConstraints({});
}

} // namespace

QVNotificationDisplayManager::QVNotificationDisplayManager()
    : displayedInView_(ui::Window::keyWindow()), textFont_(typeset::Font::systemFont(11)) {}

QVNotificationDisplayManager& QVNotificationDisplayManager::sharedManager() {
    static QVNotificationDisplayManager manager;
    return manager;
}

void QVNotificationDisplayManager::showNotificationWithContent(const std::string& content) {
    showNotificationWithContent(content, currentBarStyle_, kDisplayLevelDefault);
}

void QVNotificationDisplayManager::showNotificationWithContent(const std::string& content, std::int64_t barStyle) {
    currentBarStyle_ = barStyle;
    showNotificationWithContent(content, barStyle, kDisplayLevelDefault);
}

void QVNotificationDisplayManager::showNotificationWithContentDisplayLevel(const std::string& content,
                                                                           std::int64_t displayLevel) {
    if (displayLevel == kDisplayLevelSystem) {
        showNotificationWithContent(content, QVNotificationBar::kBarStyleClosable, displayLevel);
    } else {
        showNotificationWithContent(content, currentBarStyle_, displayLevel);
    }
}

void QVNotificationDisplayManager::showNotificationWithContent(const std::string& content, std::int64_t barStyle,
                                                               std::int64_t level) {
    if (status_ == kEnded) return;
    auto image = closeButtonImageFile_.empty() ? nullptr : ImageResource::imageForKey(closeButtonImageFile_);
    auto bar = QVNotificationBar::initWithContent(content, image, barStyle);
    bar->setBackgroundColor(backgroundColor_);
    bar->setContentColor(textColor_);
    if (textFont_) bar->setContentFont(textFont_);
    bool system = level == kDisplayLevelSystem;
    bar->setCloseButtonClickedBlock([system](const std::shared_ptr<QVNotificationBar>& closed) {
        auto& manager = sharedManager();
        if (system) {
            manager.systemSlideOut(closed);
        } else {
            manager.defaultSlideOut(closed);
        }
    });
    if (system) {
        systemlNotifications_.push_back(bar);
        auto last = systemlNotifications_.back();
        if (!last->isDisplayed()) {
            last->setDisplayed(true);
            slideIn(last);
        }
    } else if (level == kDisplayLevelDefault) {
        notifications_.push_back(bar);
        startQueue();
    }
    // Any other level: made and dropped.
}

void QVNotificationDisplayManager::startQueue() {
    if (status_ != kReady || notifications_.empty()) return;
    status_ = kShowing;
    slideIn(notifications_.front());
}

void QVNotificationDisplayManager::slideIn(const std::shared_ptr<QVNotificationBar>& bar) {
    auto container = displayedInView_.lock();
    if (container) {
        // The text goes below the status bar's clock when the bar shows.
        const double inset = ui::StatusBar::shared().isHidden() ? 0 : ui::StatusBar::kHeight;
        const double height = notificationBarHeight_ + inset;
        bar->setTopInset(inset);
        container->addSubview(bar);
        auto bottom = ui::LayoutConstraint::create(bar, ui::LayoutAttribute::Bottom, ui::LayoutRelation::Equal, container,
                                                   ui::LayoutAttribute::Top, 1, 0);
        std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints = {
            bottom,
            ui::LayoutConstraint::create(bar, ui::LayoutAttribute::Left, ui::LayoutRelation::Equal, container,
                                         ui::LayoutAttribute::Left),
            ui::LayoutConstraint::create(bar, ui::LayoutAttribute::Right, ui::LayoutRelation::Equal, container,
                                         ui::LayoutAttribute::Right),
            ui::LayoutConstraint::create(bar, ui::LayoutAttribute::Height, ui::LayoutRelation::Equal, nullptr,
                                         ui::LayoutAttribute::NotAnAttribute, 1, height)};
        for (const auto& constraint : constraints) constraint->setActive(true);
        bar->setPinConstraints(std::move(constraints));
        container->layoutIfNeeded();
        bottom->setConstant(height);
        raiseWindowLevel(container);
        std::weak_ptr<ui::View> weakContainer = container;
        ui::View::animate(showInAnimationTime_, 0, kNotificationSlideOptions, [weakContainer] {
            if (auto view = weakContainer.lock()) view->layoutIfNeeded();
        });
    }
    bool system = std::find(systemlNotifications_.begin(), systemlNotifications_.end(), bar) !=
                  systemlNotifications_.end();
    if (system) return;
    std::weak_ptr<QVNotificationBar> weakBar = bar;
    auto stay = std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(stayTime_));
    slideOutTimers_[bar.get()] = base::Timer::scheduled(stay, false, [weakBar](base::Timer&) {
        if (auto timed = weakBar.lock()) sharedManager().defaultSlideOut(timed);
    });
}

void QVNotificationDisplayManager::cancelTimedSlideOut(const QVNotificationBar* bar) {
    auto found = slideOutTimers_.find(bar);
    if (found == slideOutTimers_.end()) return;
    if (found->second) found->second->invalidate();
    slideOutTimers_.erase(found);
}

void QVNotificationDisplayManager::defaultSlideOut(const std::shared_ptr<QVNotificationBar>& bar) {
    // A bar closed early must not slide out a second time when its stay ends.
    cancelTimedSlideOut(bar.get());
    std::erase(notifications_, bar);
    status_ = kReady;
    startQueue();
    bool nextStarted = status_ == kShowing;
    slideOut(bar, [this, nextStarted] {
        if (!nextStarted) restoreWindowLevel();
    });
}

void QVNotificationDisplayManager::systemSlideOut(const std::shared_ptr<QVNotificationBar>& bar) {
    std::erase(systemlNotifications_, bar);
    slideOut(bar, [this] {
        if (systemlNotifications_.empty()) restoreWindowLevel();
    });
}

void QVNotificationDisplayManager::hideSystemNotifications() {
    auto bars = std::move(systemlNotifications_);
    systemlNotifications_.clear();
    for (const auto& bar : bars) slideOut(bar, [this] { restoreWindowLevel(); });
}

void QVNotificationDisplayManager::slideOut(const std::shared_ptr<QVNotificationBar>& bar,
                                            std::function<void()> completion) {
    auto container = bar->superview();
    auto finish = [bar, completion = std::move(completion)] {
        bar->setDisplayed(false);
        notificationBarUnpin(*bar);
        bar->removeFromSuperview();
        if (completion) completion();
    };
    if (!container || !bar->bottomConstraint()) {
        finish();
        return;
    }
    bar->bottomConstraint()->setConstant(0);
    std::weak_ptr<ui::View> weakContainer = container;
    ui::View::animate(
        showInAnimationTime_, 0, kNotificationSlideOptions,
        [weakContainer] {
            if (auto view = weakContainer.lock()) view->layoutIfNeeded();
        },
        [finish = std::move(finish)](bool) { finish(); });
}

void QVNotificationDisplayManager::raiseWindowLevel(const std::shared_ptr<ui::View>& container) {
    if (!std::dynamic_pointer_cast<ui::Window>(container)) return;
    auto key = ui::Window::keyWindow();
    if (!key || key->windowLevel() == ui::Window::kLevelStatusBar) return;
    capturedWindowLevel_ = key->windowLevel();
    key->setWindowLevel(ui::Window::kLevelStatusBar);
}

void QVNotificationDisplayManager::restoreWindowLevel() {
    auto key = ui::Window::keyWindow();
    if (!key || capturedWindowLevel_ == -1 || capturedWindowLevel_ == key->windowLevel()) return;
    key->setWindowLevel(capturedWindowLevel_);
    capturedWindowLevel_ = -1;
}

void QVNotificationDisplayManager::setupDisplayView(const std::shared_ptr<ui::View>& view) {
    if (displayedInView_.lock() != view) displayedInView_ = view;
}

// A bar on screen keeps its timed slide-out; the waiting ones are dropped.
void QVNotificationDisplayManager::endDisplay() {
    for (const auto& bar : notifications_) {
        if (!bar->superview()) cancelTimedSlideOut(bar.get());
    }
    notifications_.clear();
    status_ = kEnded;
}

void QVNotificationDisplayManager::resetForTesting(const std::shared_ptr<ui::View>& view) {
    for (auto& [bar, timer] : slideOutTimers_) {
        if (timer) timer->invalidate();
    }
    slideOutTimers_.clear();
    for (const auto& bar : notifications_) {
        notificationBarUnpin(*bar);
        bar->removeFromSuperview();
    }
    for (const auto& bar : systemlNotifications_) {
        notificationBarUnpin(*bar);
        bar->removeFromSuperview();
    }
    notifications_.clear();
    systemlNotifications_.clear();
    displayedInView_ = view;
    stayTime_ = 2.0;
    showInAnimationTime_ = 0.5;
    notificationBarHeight_ = 40;
    status_ = kReady;
    currentBarStyle_ = 1;
    capturedWindowLevel_ = 0;
    closeButtonImageFile_.clear();
}
