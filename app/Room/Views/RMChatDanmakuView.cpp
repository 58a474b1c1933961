#include "app/Room/Views/RMChatDanmakuView.h"

#include <algorithm>
#include <chrono>

#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Views/RMChatDanmakuCell.h"
#include "app/Room/Views/RMChatDanmakuLayout.h"
#include "platform/base/DispatchQueue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/RandomSource.h"
#include "platform/ui/Screen.h"

namespace {

constexpr auto kDanmakuTick = std::chrono::nanoseconds(33'333'333);

} // namespace

gfx::Size RMChatDanmakuView::defaultSize() { return {ui::Screen::main().bounds().width(), 2 * kLaneHeight}; }

std::shared_ptr<RMChatDanmakuView> RMChatDanmakuView::create(const gfx::Rect& frame) {
    gfx::Rect made = frame;
    if (made.width() <= 0 || made.height() <= 0) made.size = defaultSize();
    auto view = std::make_shared<RMChatDanmakuView>(made);
    view->scheduleTick();
    return view;
}

RMChatDanmakuView::RMChatDanmakuView(const gfx::Rect& frame) : ui::View(frame) { setUserInteractionEnabled(false); }

RMChatDanmakuView::~RMChatDanmakuView() { removeAllMessages(*this); }

void RMChatDanmakuView::setEnabledReciveMessage(bool enabled) {
    if (enabled == enabledReciveMessage_) return;
    enabledReciveMessage_ = enabled;
    if (!enabled) {
        removeAllMessages(*this);
        return;
    }
    std::weak_ptr<RMChatDanmakuView> weak = std::static_pointer_cast<RMChatDanmakuView>(sharedView());
    addMessageName(*this, kRMMessageUserCountChanged, [weak](const std::shared_ptr<RMMessage>&) {
        auto strong = weak.lock();
        if (!strong) return;
        removeMessageName(*strong, kRMMessageUserCountChanged);
        addMessageName(*strong, kRMMessageHorn, [weak](const std::shared_ptr<RMMessage>& message) {
            if (auto band = weak.lock()) band->addMessage(message);
        });
    });
}

void RMChatDanmakuView::addMessage(const std::shared_ptr<RMMessage>& message) {
    if (auto layout = RMChatDanmakuLayout::layoutWithMsg(message)) layoutStack_.push_back(std::move(layout));
}

void RMChatDanmakuView::clearAllMessages() { layoutStack_.clear(); }

void RMChatDanmakuView::scheduleTick() {
    std::weak_ptr<RMChatDanmakuView> weak = std::static_pointer_cast<RMChatDanmakuView>(sharedView());
    base::DispatchQueue::main().after(kDanmakuTick, [weak] {
        auto strong = weak.lock();
        if (!strong) return;
        strong->tick();
        strong->scheduleTick();
    });
}

void RMChatDanmakuView::tick() {
    const double now = ui::currentMediaTime();
    if (layoutStack_.empty()) return;
    for (std::size_t lane = 0; lane < currentCells_.size(); ++lane) {
        const auto& cells = currentCells_[lane];
        if (cells.empty() || now - cells.back()->tailDisplayTime > kTailGap) {
            startHorn(lane, now);
            return;
        }
    }
}

void RMChatDanmakuView::startHorn(std::size_t lane, double now) {
    auto layout = layoutStack_.front();
    layoutStack_.pop_front();
    auto cell = std::make_shared<RMChatDanmakuCell>();
    cell->setLayout(layout);
    cell->row = lane;
    const double w = layout->width;
    const double screenWidth = ui::Screen::main().bounds().width();
    cell->tailDisplayTime = now + w / kSpeed;
    const std::uint32_t r = ui::RandomSource::next();
    const double duration = (w + screenWidth) / kSpeed + (static_cast<double>(r % 200) - 100) / 1000;
    const double top = lane == 0 ? bounds().height() - RMChatDanmakuCell::kHeight : 0;
    cell->setFrame({bounds().width(), top, w, RMChatDanmakuCell::kHeight});
    addSubview(cell);
    currentCells_[lane].push_back(cell);
    std::weak_ptr<RMChatDanmakuView> weak = std::static_pointer_cast<RMChatDanmakuView>(sharedView());
    ui::View::animate(
        duration, 0, ui::AnimationOptions::CurveLinear | ui::AnimationOptions::AllowUserInteraction,
        [cell, w, top] { cell->setFrame({-w, top, w, RMChatDanmakuCell::kHeight}); },
        [weak, weakCell = std::weak_ptr<RMChatDanmakuCell>(cell)](bool) {
            auto flown = weakCell.lock();
            if (!flown) return;
            flown->removeFromSuperview();
            auto strong = weak.lock();
            if (!strong) return;
            auto& cells = strong->currentCells_[flown->row];
            cells.erase(std::remove(cells.begin(), cells.end(), flown), cells.end());
        });
}
