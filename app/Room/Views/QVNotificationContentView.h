#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Room/Views/BaseDanmukuView.h"

class QVBigGiftNotifyInfo;
class QVNotifyDanmukuInfo;

// A band of paid banners over the live-house video (big gifts on top, horns
// below): banners wait in order, never dropped, and the display link offers
// the first one a lane each frame (check). Main thread only.
class QVNotificationContentView : public BaseDanmukuView {
public:
    static std::shared_ptr<QVNotificationContentView> create(const gfx::Rect& frame = {});
    explicit QVNotificationContentView(const gfx::Rect& frame = {});

    // Hides View::setFrame: the lane records start afresh.
    void setFrame(const gfx::Rect& frame);
    // Sizes for the mode; flying banners and every banner view go, waiting
    // banners stay, measured again for the mode.
    void setIsFullScreen(bool fullScreen);
    bool isFullScreen() const { return isFullScreen_; }
    void resetDanmukuInfoArray();

    void addMessage(const std::shared_ptr<QVBigGiftNotifyInfo>& info);
    void addHornMessage(const std::string& message);
    // Places at most the first waiting banner, when a lane is free enough.
    void check();

    const std::vector<std::shared_ptr<QVNotifyDanmukuInfo>>& waitArray() const { return waitArray_; }
    double danmukuViewHeight() const { return danmukuViewHeight_; }
    // Views created since the band was made (for the benchmark).
    std::size_t viewsCreated() const { return viewsCreated_; }

private:
    void queue(const std::shared_ptr<QVNotifyDanmukuInfo>& info);
    void measure(QVNotifyDanmukuInfo& info, double speed) const;

    bool isFullScreen_ = false;
    std::vector<std::shared_ptr<QVNotifyDanmukuInfo>> waitArray_;
    double danmukuViewHeight_ = 25;
    std::size_t viewsCreated_ = 0;
};
