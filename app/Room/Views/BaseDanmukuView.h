#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

class DanmakuInfo;

// The base of the lane views: one record per lane, the pools of item views,
// and the lane choice for a new item (the lane where it cannot run into the
// item ahead before leaving the view, else the one where it flies furthest).
// Main thread only; a placement looks at every lane at most once.
class BaseDanmukuView : public ui::View {
public:
    explicit BaseDanmukuView(const gfx::Rect& frame = {});

    // How far `info` can fly before it reaches the item of `last`'s lane:
    // the largest double when it never does, −1 when the entry is still covered.
    double findConflictOffsetX(const DanmakuInfo& info, const DanmakuInfo& last) const;
    // From `start`, lanes start, start − 1, start + 1, start − 2, ... are looked at.
    std::int64_t findPos(std::int64_t start, const DanmakuInfo& info) const;
    // Lane `lane` remembers `info` when it finishes later than what the lane remembers.
    void updateLaneRecord(std::int64_t lane, const DanmakuInfo& info);

    std::vector<std::shared_ptr<ui::View>>& inuseArray() { return inuseArray_; }
    std::vector<std::shared_ptr<ui::View>>& unuseArray() { return unuseArray_; }
    std::vector<std::shared_ptr<DanmakuInfo>>& danmukuInfoArray() { return danmukuInfoArray_; }
    const std::vector<std::shared_ptr<DanmakuInfo>>& danmukuInfoArray() const { return danmukuInfoArray_; }
    std::int64_t maxcount() const { return maxcount_; }
    void setMaxcount(std::int64_t count) { maxcount_ = count; }
    double pathWayHeight() const { return pathWayHeight_; }
    void setPathWayHeight(double height) { pathWayHeight_ = height; }

protected:
    // Drops the lane records and makes one fresh record per lane.
    void makeFreshLaneRecords();
    // Moves a view from one pool to the other.
    static void moveView(std::vector<std::shared_ptr<ui::View>>& from, std::vector<std::shared_ptr<ui::View>>& to,
                         const std::shared_ptr<ui::View>& view);

    std::vector<std::shared_ptr<ui::View>> inuseArray_;
    std::vector<std::shared_ptr<ui::View>> unuseArray_;
    std::vector<std::shared_ptr<DanmakuInfo>> danmukuInfoArray_;
    std::int64_t maxcount_ = 0;
    double pathWayHeight_ = 0;
};
