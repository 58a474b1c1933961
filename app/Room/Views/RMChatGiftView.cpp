#include "app/Room/Views/RMChatGiftView.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Views/RMChatGiftLayout.h"
#include "app/Room/Views/RMChatGiftViewCell.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"

namespace {

constexpr auto kGiftStripTick = std::chrono::nanoseconds(33'333'333);
constexpr double kGiftStripMoveSeconds = 0.3;

} // namespace

gfx::Size RMChatGiftView::defaultSize() { return {ui::Screen::main().bounds().width(), 89}; }

std::shared_ptr<RMChatGiftView> RMChatGiftView::create(const gfx::Rect& frame) {
    gfx::Rect made = frame;
    if (made.width() <= 0 || made.height() <= 0) made.size = defaultSize();
    auto view = std::make_shared<RMChatGiftView>(made);
    view->subscribe();
    view->tick();
    return view;
}

RMChatGiftView::RMChatGiftView(const gfx::Rect& frame) : ui::View(frame) { setExclusiveTouch(true); }

RMChatGiftView::~RMChatGiftView() {
    removeAllMessages(*this);
    clearAllMessages();
    spdlog::info("释放聊天礼物展现视图");
}

void RMChatGiftView::subscribe() {
    std::weak_ptr<RMChatGiftView> weak = std::static_pointer_cast<RMChatGiftView>(sharedView());
    addMessageName(*this, kRMMessageUserCountChanged, [weak](const std::shared_ptr<RMMessage>&) {
        auto strong = weak.lock();
        if (!strong) return;
        removeMessageName(*strong, kRMMessageUserCountChanged);
        addMessageName(*strong, kRMMessageSendGift, [weak](const std::shared_ptr<RMMessage>& message) {
            auto strip = weak.lock();
            if (!strip || !strip->enableGiftDisplay_ || !message) return;
            strip->enqueue(message);
            if (!strip->timer_) strip->startTimer();
        });
    });
    addMessageName(*this, kRMMessageFlashInfo, [weak](const std::shared_ptr<RMMessage>& message) {
        auto strong = weak.lock();
        auto object = message ? base::as<RMMessageBaseObject>(message->object) : nullptr;
        if (strong && object && object->message && object->message->utf8() == "stop") strong->clearAllMessages();
    });
}

void RMChatGiftView::enqueue(const std::shared_ptr<RMMessage>& message) {
    msgArray_.push_back(message);
    if (msgArray_.size() <= kMaxWaiting) return;
    auto sender = base::as<RMMessageBaseObject>(message->object);
    const auto idOf = [](const RMMessageBaseObject& gift) {
        return (gift.userID ? gift.userID->utf8() : std::string()) + "\n" + (gift.giftID ? gift.giftID->utf8() : std::string());
    };
    if (sender && sender->comboNumber >= 2) {
        const std::string id = idOf(*sender);
        for (auto it = msgArray_.begin(); it + 1 != msgArray_.end(); ++it) {
            auto waiting = base::as<RMMessageBaseObject>((*it)->object);
            if (waiting && idOf(*waiting) == id) {
                msgArray_.erase(it);
                return;
            }
        }
    }
    msgArray_.pop_front();
}

void RMChatGiftView::startTimer() {
    std::weak_ptr<RMChatGiftView> weak = std::static_pointer_cast<RMChatGiftView>(sharedView());
    timer_ = base::Timer::scheduled(
        std::chrono::milliseconds(400), true,
        [weak](base::Timer& timer) {
            if (auto strong = weak.lock()) strong->addMsg();
            else timer.invalidate();
        },
        base::RunLoopMode::Common);
}

void RMChatGiftView::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

void RMChatGiftView::addMsg() {
    if (msgArray_.empty()) {
        stopTimer();
        return;
    }
    addMessage(msgArray_.front());
    msgArray_.pop_front();
}

void RMChatGiftView::addMessage(const std::shared_ptr<RMMessage>& message) {
    auto layout = RMChatGiftLayout::layoutWithMsg(message);
    if (!layout) return;
    for (const auto& cell : currentCells_) {
        if (!cell->layout() || cell->layout()->ID != layout->ID) continue;
        if (layout->isCombo && layout->comboNumber != 0) {
            cell->setLayout(layout);
            cell->firstDisplayTime = ui::currentMediaTime();
            return;
        }
        break;
    }
    // A message for a row still waiting goes back to the head of the queue
    // (the step that took it drops the head once more).
    if (!layoutStack_.empty() && layoutStack_.back()->ID == layout->ID) {
        msgArray_.push_front(message);
        return;
    }
    layoutStack_.push_back(layout);
}

void RMChatGiftView::clearAllMessages() {
    layoutStack_.clear();
    msgArray_.clear();
    stopTimer();
}

void RMChatGiftView::scheduleTick() {
    std::weak_ptr<RMChatGiftView> weak = std::static_pointer_cast<RMChatGiftView>(sharedView());
    base::DispatchQueue::main().after(kGiftStripTick, [weak] {
        if (auto strong = weak.lock()) strong->tick();
    });
}

void RMChatGiftView::tick() {
    const double now = ui::currentMediaTime();
    std::vector<std::shared_ptr<RMChatGiftViewCell>> expired;
    for (const auto& cell : currentCells_)
        if (cell->maxExistTime < now - cell->firstDisplayTime) expired.push_back(cell);
    if (!expired.empty()) {
        std::weak_ptr<RMChatGiftView> weak = std::static_pointer_cast<RMChatGiftView>(sharedView());
        for (const auto& cell : expired) {
            ui::View::animate(
                kGiftStripMoveSeconds, 0, ui::AnimationOptions::AllowUserInteraction,
                [cell] {
                    cell->setAlpha(0);
                    gfx::Rect risen = cell->frame();
                    risen.origin.y -= risen.height() * 1.5;
                    cell->setFrame(risen);
                },
                [weak, gone = std::weak_ptr<RMChatGiftViewCell>(cell)](bool) {
                    auto row = gone.lock();
                    if (row && weak.lock()) row->removeFromSuperview();
                });
            currentCells_.erase(std::remove(currentCells_.begin(), currentCells_.end(), cell), currentCells_.end());
        }
        lastCellRemoveTime_ = now;
    }
    if (!layoutStack_.empty() && currentCells_.size() <= 1 && now - lastCellRemoveTime_ > kEntryGap) {
        auto layout = layoutStack_.front();
        layoutStack_.pop_front();
        auto cell = RMChatGiftViewCell::create();
        cell->setLayout(layout);
        cell->firstDisplayTime = now;
        cell->didTapUser = didTapUser;
        gfx::Rect frame = cell->frame();
        if (!currentCells_.empty() && currentCells_.front()->row != 1) {
            cell->row = 1;
            frame.origin.y = 0;
        } else {
            cell->row = 0;
            frame.origin.y = bounds().height() - frame.height();
        }
        frame.origin.x = -frame.width();
        cell->setFrame(frame);
        addSubview(cell);
        currentCells_.push_back(cell);
        ui::View::animate(kGiftStripMoveSeconds, 0, ui::AnimationOptions::AllowUserInteraction, [cell] {
            gfx::Rect in = cell->frame();
            in.origin.x = 0;
            cell->setFrame(in);
        });
    }
    scheduleTick();
}
