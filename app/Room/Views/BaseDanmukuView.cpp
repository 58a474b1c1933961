#include "app/Room/Views/BaseDanmukuView.h"

#include <algorithm>
#include <limits>

#include "app/Room/Views/DanmakuInfo.h"

BaseDanmukuView::BaseDanmukuView(const gfx::Rect& frame) : ui::View(frame) {}

double BaseDanmukuView::findConflictOffsetX(const DanmakuInfo& info, const DanmakuInfo& last) const {
    constexpr double kNever = std::numeric_limits<double>::max();
    if (last.danmakuWidth <= 0) return kNever;
    const double gap = (info.startTime - last.startTime) * last.speed - last.danmakuWidth;
    if (gap <= 0) return -1;
    if (info.speed > last.speed) return gap / (info.speed - last.speed) * info.speed;
    return kNever;
}

std::int64_t BaseDanmukuView::findPos(std::int64_t start, const DanmakuInfo& info) const {
    const std::int64_t count =
        std::min<std::int64_t>(maxcount_, static_cast<std::int64_t>(danmukuInfoArray_.size()));
    const double width = bounds().width();
    double best = 0;
    std::int64_t answer = start;
    auto look = [&](std::int64_t lane) {
        const double d = findConflictOffsetX(info, *danmukuInfoArray_[static_cast<std::size_t>(lane)]);
        if (d > width) {
            answer = lane;
            return true;
        }
        if (d > best) {
            best = d;
            answer = lane;
        }
        return false;
    };
    for (std::int64_t k = 0;; ++k) {
        const std::int64_t up = start + k;
        const std::int64_t down = start - 1 - k;
        const bool upExists = up >= 0 && up < count;
        const bool downExists = down >= 0 && down < count;
        if (!upExists && !downExists) break;
        if (upExists && look(up)) return answer;
        if (downExists && look(down)) return answer;
    }
    return answer;
}

void BaseDanmukuView::updateLaneRecord(std::int64_t lane, const DanmakuInfo& info) {
    if (lane < 0 || lane >= static_cast<std::int64_t>(danmukuInfoArray_.size())) return;
    auto& record = *danmukuInfoArray_[static_cast<std::size_t>(lane)];
    if (record.startTime + record.animationTime >= info.startTime + info.animationTime) return;
    record.startTime = info.startTime;
    record.animationTime = info.animationTime;
    record.danmakuWidth = info.danmakuWidth;
    record.speed = info.speed;
    record.danmakuPos = lane;
}

void BaseDanmukuView::makeFreshLaneRecords() {
    danmukuInfoArray_.clear();
    for (std::int64_t lane = 0; lane < maxcount_; ++lane) {
        auto record = std::make_shared<DanmakuInfo>();
        record->danmakuPos = lane;
        danmukuInfoArray_.push_back(std::move(record));
    }
}

void BaseDanmukuView::moveView(std::vector<std::shared_ptr<ui::View>>& from, std::vector<std::shared_ptr<ui::View>>& to,
                               const std::shared_ptr<ui::View>& view) {
    std::erase(from, view);
    if (std::find(to.begin(), to.end(), view) == to.end()) to.push_back(view);
}
