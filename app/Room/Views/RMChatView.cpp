#include "app/Room/Views/RMChatView.h"

#include "app/Room/Views/RMChatDanmakuView.h"
#include "app/Room/Views/RMChatGiftView.h"
#include "app/Room/Views/RMChatMessageView.h"
#include "platform/ui/Screen.h"

namespace {

constexpr std::uint64_t kChatAreaShowRoom = 0;
constexpr std::uint64_t kChatAreaPhoneBroadcast = 8;

} // namespace

std::shared_ptr<RMChatView> RMChatView::viewWithType(std::uint64_t type) {
    auto view = std::make_shared<RMChatView>(gfx::Rect{0, 0, ui::Screen::main().bounds().width(), 0}, type);
    view->build();
    return view;
}

RMChatView::RMChatView(const gfx::Rect& frame, std::uint64_t type) : ui::View(frame), type_(type) {}

void RMChatView::build() {
    if (type_ != kChatAreaShowRoom && type_ != kChatAreaPhoneBroadcast) return;
    messageView_ = RMChatMessageView::create();
    giftView_ = RMChatGiftView::create();
    const double messageHeight = messageView_->frame().height();
    const double giftHeight = giftView_->frame().height();
    double height = messageHeight + kGiftGap + giftHeight;
    if (type_ == kChatAreaShowRoom) {
        danmakuView_ = RMChatDanmakuView::create();
        height += kDanmakuGap + danmakuView_->frame().height();
    }
    gfx::Rect frame = this->frame();
    frame.size.height = height;
    setFrame(frame);
    messageView_->setFrame({0, height - messageHeight, messageView_->frame().width(), messageHeight});
    giftView_->setFrame({0, messageView_->frame().minY() - kGiftGap - giftHeight, giftView_->frame().width(), giftHeight});
    addSubview(messageView_);
    addSubview(giftView_);
    if (danmakuView_) {
        danmakuView_->setFrame({0, 0, danmakuView_->frame().width(), danmakuView_->frame().height()});
        addSubview(danmakuView_);
    }
}

void RMChatView::setDidTapUser(TapUserBlock block) {
    didTapUser_ = std::move(block);
    if (messageView_) messageView_->didTapUser = didTapUser_;
    if (giftView_) giftView_->didTapUser = didTapUser_;
}

void RMChatView::setDidTapRedEnvelope(TapRedEnvelopeBlock block) {
    didTapRedEnvelope_ = std::move(block);
    if (messageView_) messageView_->didTapRedEnvelope = didTapRedEnvelope_;
}

void RMChatView::setDidAtUser(AtUserBlock block) {
    didAtUser_ = std::move(block);
    if (messageView_) messageView_->didAtUser = didAtUser_;
}

void RMChatView::setDidReportUser(ReportUserBlock block) {
    didReportUser_ = std::move(block);
    if (messageView_) messageView_->didReportUser = didReportUser_;
}

void RMChatView::setEnabledReciveMessage(bool enabled) {
    enabledReciveMessage_ = enabled;
    if (messageView_) messageView_->setEnabledReciveMessage(enabled);
    if (danmakuView_) danmakuView_->setEnabledReciveMessage(enabled);
}

void RMChatView::clearAll() {
    if (messageView_) messageView_->clearAll();
}

void RMChatView::clearAllButKeepSystemMessages() {
    if (!messageView_) return;
    messageView_->clearAll();
    messageView_->addSystemMessage();
}
