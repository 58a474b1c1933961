#include "platform/ui/StatusBar.h"

#include <chrono>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Timer.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

StatusBar& StatusBar::shared() {
    static StatusBar bar;
    return bar;
}

namespace {

// The front-most normal-level window that shows.
std::shared_ptr<Window> statusBarNormalWindow() {
    auto windows = Window::visibleWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->windowLevel() == Window::kLevelNormal) return *it;
    return nullptr;
}

} // namespace

void StatusBar::install() {
    if (window_) return;
    gfx::Rect screen = Screen::main().bounds();
    window_ = Window::create({0, 0, screen.width(), kHeight});
    window_->setWindowLevel(Window::kLevelStatusBar);
    bar_ = View::create({0, 0, screen.width(), kHeight});
    time_ = Label::create({0, 0, screen.width(), kHeight});
    time_->setFont(typeset::Font::boldSystemFont(12));
    time_->setTextAlignment(TextAlignment::Center);
    bar_->addSubview(time_);
    activity_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    activity_->setCenter({60, kHeight / 2});
    activity_->setTransform(gfx::AffineTransform::scale(0.6, 0.6));
    activity_->setHidden(!activityVisible_);
    if (activityVisible_) activity_->startAnimating();
    bar_->addSubview(activity_);
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addHandler([](GestureRecognizer& recognizer) {
        if (recognizer.state() != GestureRecognizerState::Ended) return;
        if (auto under = statusBarNormalWindow()) ScrollView::scrollToTopInWindow(*under);
    });
    bar_->addGestureRecognizer(tap);
    window_->setRootView(bar_);
    window_->makeVisible();
    window_->setHidden(hidden_);
    applyStyle();
    refreshTime();
}

void StatusBar::reset() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (window_) window_->setHidden(true);
    window_.reset();
    bar_.reset();
    time_.reset();
    activity_.reset();
    style_ = StatusBarStyle::Default;
    coveringStyle_.reset();
    hidden_ = false;
    activityVisible_ = false;
}

std::string StatusBar::timeText() const {
    auto seconds = std::chrono::duration<double>(base::Clock::wallClockNow().time_since_epoch()).count();
    base::DateFormatter formatter("HH:mm", "en_US_POSIX", base::Clock::current().timeZone());
    return formatter.stringFromDate(base::Date(seconds));
}

void StatusBar::refreshTime() {
    if (!time_) return;
    time_->setText(timeText());
    // Next at the start of the next minute of the clock.
    auto seconds = std::chrono::duration<double>(base::Clock::wallClockNow().time_since_epoch()).count();
    double left = 60 - std::fmod(seconds, 60.0);
    timer_ = base::Timer::scheduled(base::fromSeconds(left), false, [](base::Timer&) { StatusBar::shared().refreshTime(); });
}

void StatusBar::applyStyle() {
    if (!time_) return;
    gfx::Color content = style_ == StatusBarStyle::LightContent ? gfx::Color::whiteColor() : gfx::Color::blackColor();
    time_->setTextColor(content);
    activity_->setStyle(style_ == StatusBarStyle::LightContent ? ActivityIndicatorStyle::White : ActivityIndicatorStyle::Gray);
}

void StatusBar::setStyle(StatusBarStyle style, bool) {
    if (style == style_) return;
    style_ = style;
    applyStyle();
}

void StatusBar::setHidden(bool hidden, StatusBarAnimation animation) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (!window_) return;
    auto window = window_;
    if (animation == StatusBarAnimation::None) {
        window->setHidden(hidden);
        return;
    }
    auto bar = bar_;
    window->setHidden(false);
    gfx::Point shown{bar->bounds().width() / 2, kHeight / 2};
    gfx::Point away{shown.x, -kHeight / 2};
    if (!hidden) {
        if (animation == StatusBarAnimation::Fade) bar->setAlpha(0);
        else bar->setCenter(away);
    }
    View::animate(kAnimationDuration, 0, AnimationOptions::CurveEaseInOut,
                  [bar, hidden, animation, shown, away] {
                      if (animation == StatusBarAnimation::Fade) bar->setAlpha(hidden ? 0 : 1);
                      else bar->setCenter(hidden ? away : shown);
                  },
                  [window, bar, shown](bool) {
                      if (StatusBar::shared().isHidden()) window->setHidden(true);
                      bar->setAlpha(1);
                      bar->setCenter(shown);
                  });
}

void StatusBar::setNetworkActivityIndicatorVisible(bool visible) {
    activityVisible_ = visible;
    if (!activity_) return;
    activity_->setHidden(!visible);
    if (visible) activity_->startAnimating();
    else activity_->stopAnimating();
}

void StatusBar::setNeedsUpdate() {
    auto window = statusBarNormalWindow();
    auto top = window ? window->topPresentedController() : nullptr;
    if (!top) {
        if (coveringStyle_) setStyle(*coveringStyle_);
        return;
    }
    auto styler = top;
    while (auto child = styler->childViewControllerForStatusBarStyle()) styler = child;
    auto hider = top;
    while (auto child = hider->childViewControllerForStatusBarHidden()) hider = child;
    setStyle(coveringStyle_.value_or(styler->preferredStatusBarStyle()));
    setHidden(hider->prefersStatusBarHidden(), hider->preferredStatusBarUpdateAnimation());
}

void StatusBar::setCoveringStyle(std::optional<StatusBarStyle> style) {
    coveringStyle_ = style;
    setNeedsUpdate();
}

} // namespace ui
