#include "app/Room/Views/QVDanmakuContentView.h"

#include "app/Room/Views/DanmakuRandom.h"
#include "app/Room/Views/QVCommenDanmukuInfo.h"
#include "app/Room/Views/QVDanmakuView.h"
#include "app/Tools/ToolsHelper.h"

namespace {

constexpr gfx::Color kDanmakuItemColor = gfx::Color::fromRgb(0xCCCCCC);

} // namespace

std::shared_ptr<QVDanmakuContentView> QVDanmakuContentView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVDanmakuContentView>(frame);
    view->resetDanmukuInfoArray();
    return view;
}

QVDanmakuContentView::QVDanmakuContentView(const gfx::Rect& frame) : BaseDanmukuView(frame) {
    pathWayHeight_ = kLaneHeight;
    maxcount_ = static_cast<std::int64_t>(bounds().height() / pathWayHeight_);
    setUserInteractionEnabled(false);
}

void QVDanmakuContentView::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    maxcount_ = pathWayHeight_ > 0 ? static_cast<std::int64_t>(bounds().height() / pathWayHeight_) : 0;
    resetDanmukuInfoArray();
}

void QVDanmakuContentView::setIsFullScreen(bool fullScreen) {
    isFullScreen_ = fullScreen;
    pathWayHeight_ = kLaneHeight;
    maxcount_ = static_cast<std::int64_t>(bounds().height() / pathWayHeight_);
    resetDanmukuInfoArray();
}

void QVDanmakuContentView::resetDanmukuInfoArray() {
    danmukuInfoArray_.clear();
    inuseArray_.clear();
    unuseArray_.clear();
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(subviews())) view->removeFromSuperview();
    makeFreshLaneRecords();
}

std::shared_ptr<QVDanmakuView> QVDanmakuContentView::takeView() {
    if (!unuseArray_.empty()) {
        ++viewsReused_;
        return std::static_pointer_cast<QVDanmakuView>(unuseArray_.front());
    }
    if (static_cast<std::int64_t>(inuseArray_.size()) > maxDanmukuCount_) return nullptr;
    auto view = QVDanmakuView::create({0, 0, 100, pathWayHeight_}, kDanmakuItemColor);
    addSubview(view);
    ++viewsCreated_;
    return view;
}

void QVDanmakuContentView::addCommonDanmukuInfo(const std::shared_ptr<QVCommenDanmukuInfo>& info) {
    // A view without lanes has nowhere to put a line.
    if (!info || ToolsHelper::isBlankLine(info->message) || maxcount_ < 1 || danmukuInfoArray_.empty()) return;
    // A long line would hold its lane for minutes.
    auto shown = std::make_shared<QVCommenDanmukuInfo>(*info);
    shown->message = ToolsHelper::displayText(info->message, ToolsHelper::kShownDanmakuWidth);
    shown->userName = ToolsHelper::displayText(info->userName, ToolsHelper::kShownNameWidth);
    take({std::move(shown), {}});
}

void QVDanmakuContentView::addMessage(const std::string& message) {
    if (ToolsHelper::isBlankLine(message) || maxcount_ < 1 || danmukuInfoArray_.empty()) return;
    take({nullptr, ToolsHelper::displayText(message, ToolsHelper::kShownDanmakuWidth)});
}

void QVDanmakuContentView::take(Line line) {
    if (waiting_.empty() && place(line)) return;
    waiting_.push_back(std::move(line));
    while (waiting_.size() > kMaxWaiting) waiting_.pop_front();
}

void QVDanmakuContentView::check() {
    for (int placed = 0; placed < kPlacementsPerFrame && !waiting_.empty(); ++placed) {
        if (!place(waiting_.front())) return;
        waiting_.pop_front();
    }
}

bool QVDanmakuContentView::place(const Line& line) {
    if (maxcount_ < 1 || danmukuInfoArray_.empty()) return false;
    const auto inFlight = static_cast<std::int64_t>(inuseArray_.size());
    if (inFlight >= maxcount_ * kItemsPerLane || inFlight > maxDanmukuCount_) return false;
    const double W = bounds().width();
    const auto start = static_cast<std::int64_t>(DanmakuRandom::next() % static_cast<std::uint32_t>(maxcount_));
    const double v = 50 + DanmakuRandom::next() % 50;
    // Whether a lane is free depends on the speed, not on the new item's width.
    DanmakuInfo motion;
    motion.startTime = danmakuMediaTime();
    motion.speed = v;
    const std::int64_t lane = findPos(start, motion);
    if (findConflictOffsetX(motion, *danmukuInfoArray_[static_cast<std::size_t>(lane)]) <= W) return false;
    auto view = takeView();
    if (!view) return false;
    if (line.info) view->setDanmuKuInfo(*line.info);
    else view->setText(line.text);
    const double w = view->frame().width();
    const double T = (w + W) / v;
    motion.animationTime = T;
    motion.danmakuWidth = w;
    motion.speed = (w + W) / T;
    updateLaneRecord(lane, motion);
    view->setFrame({w + W, static_cast<double>(lane) * pathWayHeight_, w, view->frame().height()});
    moveView(unuseArray_, inuseArray_, view);
    fly(view, T, line.info != nullptr);
    return true;
}

void QVDanmakuContentView::fly(const std::shared_ptr<QVDanmakuView>& view, double duration, bool linear) {
    std::weak_ptr<QVDanmakuContentView> weakSelf = std::static_pointer_cast<QVDanmakuContentView>(sharedView());
    std::weak_ptr<QVDanmakuView> weakView = view;
    const double endX = -view->frame().width();
    auto move = [view, endX] {
        gfx::Rect f = view->frame();
        f.origin.x = endX;
        view->setFrame(f);
    };
    // Back to the pool only while still in the lanes: a reset has dropped it otherwise.
    auto done = [weakSelf, weakView](bool) {
        auto self = weakSelf.lock();
        auto item = weakView.lock();
        if (!self || !item || item->superview().get() != self.get()) return;
        moveView(self->inuseArray_, self->unuseArray_, item);
    };
    if (linear)
        ui::View::animate(duration, 0, ui::AnimationOptions::CurveLinear | ui::AnimationOptions::AllowUserInteraction,
                          move, done);
    else
        ui::View::animate(duration, move, done);
}
