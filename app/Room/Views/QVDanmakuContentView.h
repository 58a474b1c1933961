#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Room/Views/BaseDanmukuView.h"

class QVCommenDanmukuInfo;

// The chat lanes of the live-house danmaku layer: lanes 25 points high, and a
// pool of item views capped by the device's class. Main thread only.
class QVDanmakuContentView : public BaseDanmukuView {
public:
    static constexpr double kLaneHeight = 25;

    static std::shared_ptr<QVDanmakuContentView> create(const gfx::Rect& frame = {});
    explicit QVDanmakuContentView(const gfx::Rect& frame = {});

    // Hides View::setFrame: the lanes are counted again and start afresh.
    void setFrame(const gfx::Rect& frame);
    void setIsFullScreen(bool fullScreen);
    bool isFullScreen() const { return isFullScreen_; }
    std::int64_t maxDanmukuCount() const { return maxDanmukuCount_; }
    void setMaxDanmukuCount(std::int64_t count) { maxDanmukuCount_ = count; }

    // Drops every lane record, pooled view and subview; one fresh record per lane.
    void resetDanmukuInfoArray();
    // An empty line, or one that finds no view under the cap, is dropped.
    void addCommonDanmukuInfo(const std::shared_ptr<QVCommenDanmukuInfo>& info);
    void addMessage(const std::string& message);

    // Views created since the lanes were made (for the benchmark).
    std::size_t viewsCreated() const { return viewsCreated_; }
    std::size_t viewsReused() const { return viewsReused_; }

private:
    std::shared_ptr<class QVDanmakuView> takeView();
    // Picks a lane and a speed for a filled view and sends it across.
    void launch(const std::shared_ptr<class QVDanmakuView>& view, bool linear);
    void fly(const std::shared_ptr<class QVDanmakuView>& view, double duration, bool linear);

    bool isFullScreen_ = false;
    std::int64_t maxDanmukuCount_ = 100;
    std::size_t viewsCreated_ = 0;
    std::size_t viewsReused_ = 0;
};
