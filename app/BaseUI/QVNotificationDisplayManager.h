#pragma once

// The in-app notification bar's manager: default-level texts are queued and
// each shown for two seconds, one after the other; system-level texts (99)
// stay, with a close button, until closed or withdrawn. Bars slide down from
// the top of the key window over everything, the status bar included (the
// window is raised to the status-bar level while bars show and put back
// afterwards). Closing a bar early cancels its timed slide-out. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"

namespace base {
class Timer;
}
namespace typeset {
class Font;
}
namespace ui {
class View;
}

class QVNotificationBar;

class QVNotificationDisplayManager {
public:
    enum Status : std::int64_t { kReady = 1, kPaused = 2, kEnded = 3, kShowing = 4 };
    static constexpr std::int64_t kDisplayLevelDefault = 0;
    static constexpr std::int64_t kDisplayLevelSystem = 99;

    static QVNotificationDisplayManager& sharedManager();

    void showNotificationWithContent(const std::string& content);
    // Makes the style the current one for later default posts too.
    void showNotificationWithContent(const std::string& content, std::int64_t barStyle);
    void showNotificationWithContentDisplayLevel(const std::string& content, std::int64_t displayLevel);
    void showNotificationWithContent(const std::string& content, std::int64_t barStyle, std::int64_t level);
    void hideSystemNotifications();

    void setupDisplayView(const std::shared_ptr<ui::View>& view);
    std::shared_ptr<ui::View> displayedInView() const { return displayedInView_.lock(); }
    void startDisplay() { status_ = kReady; }
    void resumeDisplay() { status_ = kReady; }
    void pauseDisplay() { status_ = kPaused; }
    void endDisplay();

    const std::vector<std::shared_ptr<QVNotificationBar>>& notifications() const { return notifications_; }
    const std::vector<std::shared_ptr<QVNotificationBar>>& systemlNotifications() const { return systemlNotifications_; }
    std::int64_t status() const { return status_; }
    std::int64_t currentBarStyle() const { return currentBarStyle_; }
    double capturedWindowLevel() const { return capturedWindowLevel_; }

    double stayTime() const { return stayTime_; }
    void setStayTime(double seconds) { stayTime_ = seconds; }
    double showInAnimationTime() const { return showInAnimationTime_; }
    void setShowInAnimationTime(double seconds) { showInAnimationTime_ = seconds; }
    double notificationBarHeight() const { return notificationBarHeight_; }
    void setNotificationBarHeight(double height) { notificationBarHeight_ = height; }
    const gfx::Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const gfx::Color& color) { backgroundColor_ = color; }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color) { textColor_ = color; }
    void setTextFont(std::shared_ptr<const typeset::Font> font) { textFont_ = std::move(font); }
    const std::string& closeButtonImageFile() const { return closeButtonImageFile_; }
    void setCloseButtonImageFile(std::string key) { closeButtonImageFile_ = std::move(key); }

    // Tests: a manager as new, showing in `view` (bars on screen are dropped).
    void resetForTesting(const std::shared_ptr<ui::View>& view);

private:
    QVNotificationDisplayManager();
    void startQueue();
    void slideIn(const std::shared_ptr<QVNotificationBar>& bar);
    void defaultSlideOut(const std::shared_ptr<QVNotificationBar>& bar);
    void systemSlideOut(const std::shared_ptr<QVNotificationBar>& bar);
    void slideOut(const std::shared_ptr<QVNotificationBar>& bar, std::function<void()> completion);
    void raiseWindowLevel(const std::shared_ptr<ui::View>& container);
    void restoreWindowLevel();
    void cancelTimedSlideOut(const QVNotificationBar* bar);

    std::weak_ptr<ui::View> displayedInView_;
    std::vector<std::shared_ptr<QVNotificationBar>> notifications_;
    std::vector<std::shared_ptr<QVNotificationBar>> systemlNotifications_;
    std::map<const QVNotificationBar*, std::shared_ptr<base::Timer>> slideOutTimers_;
    double stayTime_ = 2.0;
    double showInAnimationTime_ = 0.5;
    double notificationBarHeight_ = 40;
    gfx::Color backgroundColor_ = gfx::Color(255 / 255.0, 216 / 255.0, 98 / 255.0, 0.8);
    gfx::Color textColor_ = gfx::Color::blackColor();
    std::shared_ptr<const typeset::Font> textFont_;
    std::string closeButtonImageFile_;
    std::int64_t status_ = kReady;
    std::int64_t currentBarStyle_ = 1;
    double capturedWindowLevel_ = 0;
};
