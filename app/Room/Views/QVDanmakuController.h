#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/ObserverToken.h"
#include "platform/gfx/Rect.h"

namespace base {
class DisplayLink;
struct Notification;
} // namespace base
namespace ui {
class View;
}
class QVBigGiftNotifyInfo;
class QVCommenDanmukuInfo;
class QVDanmakuContentView;
class QVNotificationContentView;

inline constexpr const char* kDisplayGiftEffectNotification = "DisplayGiftEffectNotification";

// The danmaku layer over the live-house video: the big-gift band on top, the
// chat lanes, the horn band below; switched between the inline and the full-
// screen player, dimmed while a big gift effect plays. Its display link
// offers the banners a lane each frame and holds the controller only weakly.
// Main thread only; nothing is called back after the controller is gone.
class QVDanmakuController : public std::enable_shared_from_this<QVDanmakuController> {
public:
    static std::shared_ptr<QVDanmakuController> create();
    QVDanmakuController();
    ~QVDanmakuController();
    QVDanmakuController(const QVDanmakuController&) = delete;
    QVDanmakuController& operator=(const QVDanmakuController&) = delete;

    void setViewFrame(const gfx::Rect& frame, bool isFullScreen);
    void setFullScreen(bool isFullScreen);
    void setOpenDanmuku(bool open);

    void addCommonMessage(const std::shared_ptr<QVCommenDanmukuInfo>& info);
    void addBigGiftMessage(const std::shared_ptr<QVBigGiftNotifyInfo>& info);
    void addHornMessage(const std::string& message);
    void addMessage(const std::string& message);

    void startNotificationCheck();
    void stopNotificationCheck();
    void disPlayGiftEffect(const base::Notification& notification);

    void startDisplayLink();
    void handleDisplayLink(base::DisplayLink& link);
    void stopDisplayLink();

    // The flying-item cap of the device's model identifier.
    static std::int64_t getMaxDanmukuCount();
    static std::int64_t maxDanmukuCountForModel(const std::string& model);

    bool isFullScreen() const { return isFullScreen_; }
    bool isNotificationCheckStarted() const { return isNotificationCheckStarted_; }
    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::shared_ptr<QVDanmakuContentView>& danmukuContentView() const { return danmukuContentView_; }
    const std::shared_ptr<QVNotificationContentView>& bigGiftContentView() const { return bigGiftContentView_; }
    const std::shared_ptr<QVNotificationContentView>& hornContentView() const { return hornContentView_; }
    const std::shared_ptr<base::DisplayLink>& displayLink() const { return displayLink_; }

private:
    bool isFullScreen_ = false;
    bool isNotificationCheckStarted_ = false;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<QVDanmakuContentView> danmukuContentView_;
    std::shared_ptr<QVNotificationContentView> bigGiftContentView_;
    std::shared_ptr<QVNotificationContentView> hornContentView_;
    std::shared_ptr<base::DisplayLink> displayLink_;
    base::ObserverToken giftEffectToken_;
};
