#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "app/Room/Views/BaseDanmukuView.h"

class QVCommenDanmukuInfo;

// The chat lanes of the live-house danmaku layer: lanes 25 points high, and a
// pool of item views capped by the device's class. A line flies only in a
// lane where it cannot run into the one ahead; the others wait in a short
// queue (the newest kept) and a few are placed each frame, so a flood costs
// the frame little. Main thread only.
class QVDanmakuContentView : public BaseDanmukuView {
public:
    static constexpr double kLaneHeight = 25;
    // How many lines may wait for a lane (what a line shows at most is
    // ToolsHelper::kShownDanmakuWidth).
    static constexpr std::size_t kMaxWaiting = 24;
    // Items in flight per lane, and placements per frame.
    static constexpr std::int64_t kItemsPerLane = 6;
    static constexpr int kPlacementsPerFrame = 2;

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
    // Each frame: the oldest waiting lines that find a free lane fly.
    void check();
    std::size_t waitingCount() const { return waiting_.size(); }

    // Views created since the lanes were made (for the benchmark).
    std::size_t viewsCreated() const { return viewsCreated_; }
    std::size_t viewsReused() const { return viewsReused_; }

private:
    struct Line {
        std::shared_ptr<QVCommenDanmukuInfo> info;  // else a plain text
        std::string text;
    };
    void take(Line line);
    // Flies the line when a lane is free for it now.
    bool place(const Line& line);
    std::shared_ptr<class QVDanmakuView> takeView();
    void fly(const std::shared_ptr<class QVDanmakuView>& view, double duration, bool linear);

    bool isFullScreen_ = false;
    std::int64_t maxDanmukuCount_ = 100;
    std::size_t viewsCreated_ = 0;
    std::size_t viewsReused_ = 0;
    std::deque<Line> waiting_;
};
