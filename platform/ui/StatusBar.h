#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/InterfaceOrientation.h"

namespace base {
class Timer;
}

namespace ui {

class ActivityIndicatorView;
class Label;
class View;
class Window;

// The 20-point bar at the top of the screen, in a window of its own at the
// status-bar level: the time from the clock, dark or light content, hiding
// with a fade or a slide, the network activity indicator. A tap scrolls the
// scrolls-to-top view of the window under it. Its style and visibility are
// the answers of the front normal-level window's top controller (following
// childViewControllerForStatusBarStyle/Hidden), read again on
// setNeedsStatusBarAppearanceUpdate and on every navigation push and pop.
// Main thread.
class StatusBar {
public:
    static constexpr double kHeight = 20;
    static constexpr double kAnimationDuration = 0.25;

    static StatusBar& shared();

    // Puts the bar on screen (once); before that it only keeps its state.
    void install();
    bool isInstalled() const { return window_ != nullptr; }
    const std::shared_ptr<Window>& window() const { return window_; }

    StatusBarStyle style() const { return style_; }
    void setStyle(StatusBarStyle style, bool animated = false);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
    bool networkActivityIndicatorVisible() const { return activityVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible);
    // "HH:mm" of the clock's wall time in its time zone.
    std::string timeText() const;

    // Reads the answers of the top controller again.
    void setNeedsUpdate();
    // A view that covers every controller (the launch screen) answers for the
    // style while it shows; nothing hands the answer back to the controllers.
    void setCoveringStyle(std::optional<StatusBarStyle> style);
    std::optional<StatusBarStyle> coveringStyle() const { return coveringStyle_; }
    // Tests: back to a fresh bar (removed from the screen).
    void reset();

private:
    StatusBar() = default;
    void refreshTime();
    void applyStyle();

    std::shared_ptr<Window> window_;
    std::shared_ptr<View> bar_;
    std::shared_ptr<Label> time_;
    std::shared_ptr<ActivityIndicatorView> activity_;
    std::shared_ptr<base::Timer> timer_;
    StatusBarStyle style_ = StatusBarStyle::Default;
    std::optional<StatusBarStyle> coveringStyle_;
    bool hidden_ = false;
    bool activityVisible_ = false;
};

} // namespace ui
