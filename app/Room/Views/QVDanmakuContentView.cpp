#include "app/Room/Views/QVDanmakuContentView.h"

#include "app/Room/Views/DanmakuRandom.h"
#include "app/Room/Views/QVCommenDanmukuInfo.h"
#include "app/Room/Views/QVDanmakuView.h"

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
    if (!info || info->message.empty() || maxcount_ < 1 || danmukuInfoArray_.empty()) return;
    auto view = takeView();
    if (!view) return;
    view->setDanmuKuInfo(*info);
    launch(view, true);
}

void QVDanmakuContentView::addMessage(const std::string& message) {
    if (message.empty() || maxcount_ < 1 || danmukuInfoArray_.empty()) return;
    auto view = takeView();
    if (!view) return;
    view->setText(message);
    launch(view, false);
}

void QVDanmakuContentView::launch(const std::shared_ptr<QVDanmakuView>& view, bool linear) {
    const double w = view->frame().width();
    const double W = bounds().width();
    const auto start = static_cast<std::int64_t>(DanmakuRandom::next() % static_cast<std::uint32_t>(maxcount_));
    const double v = 50 + DanmakuRandom::next() % 50;
    const double T = (w + W) / v;
    DanmakuInfo motion;
    motion.startTime = danmakuMediaTime();
    motion.animationTime = T;
    motion.danmakuWidth = w;
    motion.speed = (w + W) / T;
    // A line takes the lane found even when it is blocked.
    const std::int64_t lane = findPos(start, motion);
    updateLaneRecord(lane, motion);
    view->setFrame({w + W, static_cast<double>(lane) * pathWayHeight_, w, view->frame().height()});
    moveView(unuseArray_, inuseArray_, view);
    fly(view, T, linear);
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
