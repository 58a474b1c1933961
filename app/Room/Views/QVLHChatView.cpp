#include "app/Room/Views/QVLHChatView.h"

#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Room/Views/QVSendStarView.h"
#include "app/Tools/Category/TableViewQVAdd.h"
#include "platform/base/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"

std::shared_ptr<QVLHChatView> QVLHChatView::create(const gfx::Rect& frame,
                                                   const std::shared_ptr<ui::View>& parentView) {
    auto view = std::make_shared<QVLHChatView>(frame);
    view->build(parentView);
    return view;
}

QVLHChatView::QVLHChatView(const gfx::Rect& frame) : ui::View(frame) {}

QVLHChatView::~QVLHChatView() = default;

void QVLHChatView::build(const std::shared_ptr<ui::View>& parentView) {
    parentView_ = parentView;
    auto self = std::static_pointer_cast<QVLHChatView>(sharedView());
    tableView_ = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setBackgroundColor(gfx::Color::fromRgb(0xF7F7F7));
    tableView_->setContentInset({kTopInset, 0, kBottomInset, 0});
    tableView_->registerClass([](const std::string& identifier) { return QVLHChatViewCell::create(identifier); },
                              QVLHChatViewCell::kReuseIdentifier);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    addSubview(tableView_);

    publisherView_ = QVLHChatPublisherView::create();
    publisherView_->setOriginalSuper(self);
    publisherView_->setDelegate(self);
    gfx::Rect bar = publisherView_->frame();
    bar.origin.y = bounds().height() - bar.height();
    publisherView_->setFrame(bar);
    addSubview(publisherView_);
}

void QVLHChatView::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    if (tableView_) tableView_->setFrame(bounds());
    if (publisherView_ && publisherView_->superview().get() == this) {
        gfx::Rect bar = publisherView_->frame();
        bar.origin.y = bounds().height() - bar.height();
        publisherView_->setFrame(bar);
    }
}

void QVLHChatView::didRecieveNewChatMessage(const std::shared_ptr<const base::Dictionary>& message,
                                            std::uint64_t type) {
    if (!QVLHChatViewLayout::canLayoutWithMessageType(type)) return;
    auto d = delegate();
    auto layout = QVLHChatViewLayout::layoutWithMessage(message, type, d ? d->roomID() : std::string());
    layout->layoutDelegate = std::static_pointer_cast<QVLHChatView>(sharedView());
    if (tableView_->isDragging() || locked_) {
        holdLayouts_.push_back(layout);
        // Older held rows would go at the next trim anyway.
        if (holdLayouts_.size() > kMaxRows) holdLayouts_.erase(holdLayouts_.begin());
        return;
    }
    layouts_.push_back(layout);
    if (layouts_.size() > kMaxRows) layouts_.erase(layouts_.begin(), layouts_.end() - kMaxRows);
    tableView_->reloadData();
    if (tableView_->contentSize().height > tableView_->bounds().height() - kBottomInset) {
        ui::EditMenu::shared().setMenuVisible(false, false);
        scrollToBottomAnimated(*tableView_, true);
    }
}

void QVLHChatView::releaseHeldRows() {
    layouts_.insert(layouts_.end(), holdLayouts_.begin(), holdLayouts_.end());
    holdLayouts_.clear();
    tableView_->reloadData();
}

void QVLHChatView::setLocked(bool locked) {
    locked_ = locked;
    if (!locked) releaseHeldRows();
}

void QVLHChatView::setPresentBtnEnable(bool enabled) { publisherView_->giftSendBtn()->setEnabled(enabled); }

void QVLHChatView::setStarCount(std::int64_t count) {
    starsCount_ = count;
    publisherView_->starSendView()->setStarCount(count);
}

void QVLHChatView::updateSendStarView(std::int64_t count) {
    if (sendStarView_) sendStarView_->updateBtnsState(count);
}

void QVLHChatView::enabledGuizuEmotion(bool enabled) { publisherView_->setGuizuEmotion(!enabled); }

void QVLHChatView::setStarProgress(double progress, double duration) {
    publisherView_->starSendView()->setProgress(progress, duration);
}

void QVLHChatView::setsendBtnEnable(bool) {}

int QVLHChatView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(layouts_.size()); }

std::shared_ptr<ui::TableViewCell> QVLHChatView::cellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVLHChatViewCell>(
        table.dequeueReusableCell(QVLHChatViewCell::kReuseIdentifier, path));
    if (!cell) cell = QVLHChatViewCell::create();
    cell->setDelegate(std::static_pointer_cast<QVLHChatView>(sharedView()));
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < layouts_.size()) cell->setLayout(layouts_[path.row]);
    return cell;
}

std::optional<double> QVLHChatView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= layouts_.size()) return 0.0;
    return layouts_[path.row]->height;
}

void QVLHChatView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    lastStartDraggingOffset_ = scrollView.contentOffset().y;
    publisherView_->cancelFirstResponder();
    // A drag closes the star sender too; the button is deselected first, so
    // the sender's hiding lets it go.
    if (auto star = publisherView_->starSendView(); star && star->sendBtn()) star->sendBtn()->setSelected(false);
    if (sendStarView_) sendStarView_->hideSendStarView();
}

void QVLHChatView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) {
    releaseHeldRows();
    if (!decelerate) scrollViewDidStop(scrollView);
}

void QVLHChatView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) { scrollViewDidStop(scrollView); }

void QVLHChatView::scrollViewDidStop(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    const double contentHeight = tableView_->contentSize().height;
    const double tableHeight = tableView_->bounds().height();
    if (y - lockedOffset_ > kLockDistance || contentHeight <= tableHeight) {
        setLocked(false);
        lockedOffset_ = std::numeric_limits<double>::max();
        if (contentHeight > tableHeight) scrollToBottomAnimated(*tableView_, true);
    } else if (!locked_ && y - lastStartDraggingOffset_ < -kLockDistance) {
        lockedOffset_ = y;
        setLocked(true);
    }
}

void QVLHChatView::didLayoutUpdate(QVLHChatViewLayout& layout) {
    for (const auto& row : layouts_)
        if (row.get() == &layout) {
            tableView_->reloadData();
            return;
        }
}

void QVLHChatView::didSendChatMessage(const std::string& text, bool isHorn) {
    auto d = delegate();
    if (!d || !d->sendMessage(text, isHorn)) return;
    setLocked(false);
    publisherView_->textView()->setText({});
    publisherView_->cancelFirstResponder();
}

void QVLHChatView::didPresentBtnClicked() {
    if (auto d = delegate()) d->requestToSendPresent();
}

void QVLHChatView::didSendStarGift(const std::shared_ptr<ui::Button>& button) {
    auto d = delegate();
    if (d) d->judgeLogin();
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->isLogined()) return;
    if (!sendStarView_) {
        const double barHeight = publisherView_->bounds().height();
        sendStarView_ = QVSendStarView::initWithFrame({bounds().width() - 49, bounds().height() - barHeight, 44, 136}, 0,
                                                      std::static_pointer_cast<ui::View>(sharedView()), publisherView_);
        insertSubviewBelow(sendStarView_, publisherView_);
        // The room sends the stars.
        sendStarView_->setDelegate(std::dynamic_pointer_cast<QVSendStarViewDelegate>(d));
        std::weak_ptr<QVLHChatView> weak = std::static_pointer_cast<QVLHChatView>(sharedView());
        sendStarView_->hideBlock = [weak] {
            auto chat = weak.lock();
            if (!chat || chat->publisherView_->starSendView()->sendBtn()->selected()) return;
            if (chat->sendStarView_) chat->sendStarView_->removeFromSuperview();
            chat->sendStarView_ = nullptr;
            chat->publisherView_->setSendStarView(nullptr);
        };
        publisherView_->setSendStarView(sendStarView_);
    }
    sendStarView_->setStarsCount(starsCount_);
    if (starsCount_ < 1 && !sendStarView_->isShow()) {
        if (d) d->handleWithoutStar();
        return;
    }
    if (!button) return;
    button->setSelected(!button->selected());
    if (button->selected()) {
        sendStarView_->showSendStarView();
        if (publisherView_->textView()->isFirstResponder()) publisherView_->cancelFirstResponder();
    } else {
        sendStarView_->hideSendStarView();
    }
}

bool QVLHChatView::shouldInput() {
    auto d = delegate();
    if (!d) return false;
    return d->shouldInput().value_or(false);
}

void QVLHChatView::atUser(const std::string& nickname) {
    if (!shouldInput()) return;
    publisherView_->textView()->setText("@" + nickname + " ");
    publisherView_->makeFirstResponder();
}

void QVLHChatView::reportUser(const std::string& userId, const std::string& name, const std::string& text) {
    if (auto d = delegate()) d->reportUser(userId, name, text);
    QVAnalytics::shared().logEvent("click_report_in_chat_message");
}

std::uint64_t QVLHChatView::roomUserRight() {
    auto d = delegate();
    return d ? d->roomUserRight() : 0;
}

void QVLHChatView::touchTapName(const std::string& userId) {
    QVAnalytics::shared().logEvent("liveroom_chat_nickname_click");
    if (auto d = delegate()) d->requestToShowUserCard(userId);
}

void QVLHChatView::touchTapText(const std::string& nickname) { atUser(nickname); }
