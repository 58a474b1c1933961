#include "app/Room/Views/RMChatMessageView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "app/NetWork/QVAnalytics.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/RMChatMessageLayout.h"
#include "app/Room/Views/RMChatMessageScrollManager.h"
#include "app/Room/Views/RMChatMessageViewCell.h"
#include "app/Room/Views/RMNewMassageHintView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/TableViewQVAdd.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/ui/Animation.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Screen.h"

namespace {

constexpr auto kChatListDeferral = std::chrono::milliseconds(10);
// Arrivals after the first of a frame wait for its end; laying them out takes
// at most a share of the frame.
constexpr auto kChatListIntakeFrame = std::chrono::microseconds(16667);
constexpr double kChatListLayoutBudget = 0.004;  // seconds of the media clock
constexpr std::size_t kChatListLayoutChunk = 8;
constexpr double kChatListFollowDuration = 0.3;
constexpr const char* kChatListGlideKey = "chatFollow";
constexpr gfx::Color kChatListHintColor = gfx::Color::fromRgb(0xFFD955);

std::string chatListText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Lines that count as unread while the list does not follow.
bool chatListCounts(std::string_view name) {
    static const std::string_view counted[] = {
        kRMMessageChat,        kRMMessageGrabedRedpack, kRMMessageAttentionUser, kRMMessagePatronus,
        kRMMessageUserEnter,   kRMMessageRoomKickOut,   kRMMessageSiteKickOut,   kRMMessageUserBan,
        kRMMessageRoomShare,   kRMMessageRoomPromote,   kRMMessageRoomDegrade};
    return std::find(std::begin(counted), std::end(counted), name) != std::end(counted);
}

} // namespace

gfx::Size RMChatMessageView::defaultSize() {
    const double width = std::floor(ui::Screen::main().bounds().width() * 0.72);
    return {std::clamp(width, 220.0, 320.0), 130};
}

std::shared_ptr<RMChatMessageView> RMChatMessageView::create(const gfx::Rect& frame) {
    gfx::Rect made = frame;
    if (made.width() <= 0 || made.height() <= 0) made.size = defaultSize();
    auto view = std::make_shared<RMChatMessageView>(made);
    view->build();
    return view;
}

RMChatMessageView::RMChatMessageView(const gfx::Rect& frame)
    : ui::View(frame), scrollManager_(std::make_unique<RMChatMessageScrollManager>()) {}

RMChatMessageView::~RMChatMessageView() {
    removeAllMessages(*this);
    if (tableView_) {
        tableView_->setDelegate({});
        tableView_->setDataSource({});
        tableView_->removeFromSuperview();
    }
}

void RMChatMessageView::build() {
    setExclusiveTouch(true);
    auto self = std::static_pointer_cast<RMChatMessageView>(sharedView());
    tableView_ = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setSeparatorColor(gfx::Color::clearColor());
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setDelegate(self);
    tableView_->setDataSource(self);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setDelaysContentTouches(false);
    tableView_->setCanCancelContentTouches(true);
    addSubview(tableView_);

    maskLayer_ = ui::GradientView::create({0, 0, bounds().width(), 8});
    maskLayer_->setStartPoint({0, 0});
    maskLayer_->setEndPoint({0, 1});
    maskLayer_->setColors({gfx::Color::clearColor(), gfx::Color::whiteColor(), gfx::Color::whiteColor(),
                           gfx::Color::clearColor()});
    maskLayer_->setLocations({0, 0, 1, 1});
    setMaskView(maskLayer_);

    const gfx::Rect screen = ui::Screen::main().bounds();
    hitButton_ = RMNewMassageHintView::create(
        {screen.width() - 71 - kHintWidth, screen.height() - 80, kHintWidth, kHintHeight});
    hitButton_->setTitle("0新消息");
    hitButton_->setImage(ImageResource::imageForKey("play_news_arrow@3x"));
    hitButton_->setBackgroundColor(kChatListHintColor);
    hitButton_->setCornerRadius(kHintHeight / 2);
    hitButton_->setTag(kHintTag);
    hitButton_->setHidden(true);
    std::weak_ptr<RMChatMessageView> weak = self;
    hitButton_->onClick = [weak] {
        if (auto strong = weak.lock()) strong->scrollToBottomWithInnerAnim(true);
    };
    layoutDidChanged();
}

void RMChatMessageView::setItemViewRef(const std::shared_ptr<ui::View>& view) {
    itemViewRef_ = view;
    setNeedsLayout();
    layoutDidChanged();
}

// ---- Subscriptions

void RMChatMessageView::setEnabledReciveMessage(bool enabled) {
    if (enabled == enabledReciveMessage_) return;
    enabledReciveMessage_ = enabled;
    if (enabled) beginReceiveMessage();
    else removeAllMessages(*this);
}

void RMChatMessageView::beginReceiveMessage() {
    std::weak_ptr<RMChatMessageView> weak = std::static_pointer_cast<RMChatMessageView>(sharedView());
    addMessageName(*this, kRMMessageUserCountChanged, [weak](const std::shared_ptr<RMMessage>&) {
        auto strong = weak.lock();
        if (!strong) return;
        // Rows start with the room's first user count.
        removeMessageName(*strong, kRMMessageUserCountChanged);
        addMessageName(*strong, kRMMessageName, [weak](const std::shared_ptr<RMMessage>& message) {
            if (auto list = weak.lock()) list->didReceiveBusMessage(message);
        });
    });
    addMessageName(*this, kRMMessageRoomInfoChanged, [weak](const std::shared_ptr<RMMessage>&) {
        // The bus keeps the new room only after this message.
        base::DispatchQueue::main().after(kChatListDeferral, [weak] {
            auto strong = weak.lock();
            if (!strong) return;
            removeMessageName(*strong, kRMMessageRoomInfoChanged);
            strong->addSystemMessage();
        });
    });
}

void RMChatMessageView::didReceiveBusMessage(const std::shared_ptr<RMMessage>& message) {
    takeBusMessage(message);
    if (!message || !chatListCounts(chatListText(message->name))) return;
    if (actualAllowAutoScroll()) {
        setUnreadMessageCount(0);
    } else {
        hitButton_->setHidden(false);
        setUnreadMessageCount(unreadMessageCount_ + 1);
    }
}

// ---- Rows

void RMChatMessageView::addMessage(const std::shared_ptr<RMMessage>& message) {
    if (!message) return;
    scrollManager_->setShouldScrollToBottomAfterInset(!isScrolling_);
    if (!waiting_.empty()) {
        // Behind what already waits, in order.
        waiting_.push_back(message);
        layOutWaiting();
        return;
    }
    appendRows({message});
}

// The first message of a frame shows at once; the rest of the frame's wait
// for its end, so a burst costs a bounded share of each frame, not a layout
// each.
void RMChatMessageView::takeBusMessage(const std::shared_ptr<RMMessage>& message) {
    if (!message || !RMChatMessageLayout::makesRow(*message)) return;
    scrollManager_->setShouldScrollToBottomAfterInset(!isScrolling_);
    if (!intakeTurnOpen_) {
        intakeTurnOpen_ = true;
        std::weak_ptr<RMChatMessageView> weak = std::static_pointer_cast<RMChatMessageView>(sharedView());
        base::DispatchQueue::main().after(kChatListIntakeFrame, [weak] {
            if (auto strong = weak.lock()) strong->layOutWaiting();
        });
        if (waiting_.empty()) {
            appendRows({message});
            return;
        }
    }
    const std::string name = chatListText(message->name);
    if (name == kRMMessageUserEnter && !waiting_.empty() && chatListText(waiting_.back()->name) == name) {
        waiting_.back() = message;
        return;
    }
    waiting_.push_back(message);
    // More than the list keeps could never show: the oldest go unlaid.
    while (waiting_.size() >= kCutAt) waiting_.pop_front();
}

void RMChatMessageView::layOutWaiting() {
    const double start = ui::currentMediaTime();
    while (!waiting_.empty()) {
        const std::size_t take = std::min(kChatListLayoutChunk, waiting_.size());
        std::vector<std::shared_ptr<RMMessage>> chunk(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(take));
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(take));
        appendRows(chunk);
        if (!waiting_.empty() && ui::currentMediaTime() - start >= kChatListLayoutBudget) {
            // The rest in the next frame; arrivals meanwhile queue behind it.
            intakeTurnOpen_ = true;
            std::weak_ptr<RMChatMessageView> weak = std::static_pointer_cast<RMChatMessageView>(sharedView());
            base::DispatchQueue::main().after(kChatListIntakeFrame, [weak] {
                if (auto strong = weak.lock()) strong->layOutWaiting();
            });
            return;
        }
    }
    intakeTurnOpen_ = false;
    // A burst's buffers go back once it is shown.
    waiting_.shrink_to_fit();
}

void RMChatMessageView::appendRows(const std::vector<std::shared_ptr<RMMessage>>& messages) {
    const double width = defaultSize().width - 30;
    const std::size_t before = layouts_.size();
    std::size_t firstNew = before;
    bool cut = false;
    bool reloadLast = false;
    bool own = false;
    auto me = QVApp::sharedApp().currentUser();
    const std::string myId = me ? me->userIdText() : std::string();
    for (const auto& message : messages) {
        auto layout = RMChatMessageLayout::layoutWithMsg(message, RMChatMessageLayout::kTypeChat, width, {3, 5, 5, 5});
        if (!layout) continue;
        const std::string name = chatListText(message->name);
        if (name == kRMMessageChat && !myId.empty()) {
            auto sender = base::as<RMMessageBaseObject>(message->object);
            own = own || (sender && chatListText(sender->userID) == myId);
        }
        if (name == kRMMessageUserEnter && !layouts_.empty() && layouts_.back()->msg &&
            chatListText(layouts_.back()->msg->name) == name) {
            layouts_.back() = layout;
            if (layouts_.size() <= firstNew) reloadLast = true;
            continue;
        }
        layouts_.push_back(layout);
        if (layouts_.size() >= kCutAt) {
            layouts_.erase(layouts_.begin(), layouts_.end() - kKeepAfterCut);
            cut = true;
            firstNew = 0;
        }
    }
    if (cut) {
        tableView_->reloadData();
    } else {
        // The table learns of the new rows first, then of the merged one before them.
        std::vector<ui::IndexPath> added;
        for (std::size_t row = before; row < layouts_.size(); ++row) added.push_back({0, static_cast<int>(row)});
        if (!added.empty()) tableView_->insertRows(added, ui::TableViewRowAnimation::None);
        if (reloadLast) reloadRow(*tableView_, static_cast<int>(before) - 1, 0, ui::TableViewRowAnimation::Fade);
    }
    if (layouts_.size() != before || cut || reloadLast) scheduleFollow(own);
}

// One follow for whatever arrived meanwhile.
void RMChatMessageView::scheduleFollow(bool own) {
    followOwn_ = followOwn_ || own;
    if (followScheduled_) return;
    followScheduled_ = true;
    std::weak_ptr<RMChatMessageView> weak = std::static_pointer_cast<RMChatMessageView>(sharedView());
    base::DispatchQueue::main().after(kChatListDeferral, [weak] {
        auto strong = weak.lock();
        if (!strong) return;
        strong->followScheduled_ = false;
        const bool own = std::exchange(strong->followOwn_, false);
        strong->followNewRow(own);
    });
}

void RMChatMessageView::followNewRow(bool own) {
    const bool follow = own || actualAllowAutoScroll();
    std::weak_ptr<RMChatMessageView> weak = std::static_pointer_cast<RMChatMessageView>(sharedView());
    ui::View::animate(kChatListFollowDuration, 0,
                      ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState,
                      [weak, follow] {
                          auto strong = weak.lock();
                          if (!strong) return;
                          strong->fillTableTopEmpty();
                          if (!follow) return;
                          strong->scrollToBottomWithInnerAnim(true);
                          strong->hideCellMenu();
                      });
}

void RMChatMessageView::addSystemMessage() {
    auto room = RMMessageManager::sharedManager().room();
    auto notices = room && room->roomInfoObject ? room->roomInfoObject->rollMsg : nullptr;
    if (!notices || notices->count() == 0) return;
    for (std::size_t i = 0; i < notices->count(); ++i) {
        auto notice = base::as<base::Dictionary>(notices->objectAtIndex(i));
        if (!notice) continue;
        const std::string content = chatListText(stringForKey(notice, "content"));
        if (content.empty()) continue;
        if (displayedSystemMessages_.count(content)) break;
        displayedSystemMessages_.insert(content);
        hasDisplayedSystemMessages_ = true;
        auto object = std::make_shared<RMMessageBaseObject>();
        object->userName = base::String::make("系统公告");
        object->message = base::String::make(content);
        addMessage(RMMessage::messageWithName(kRMMessageChat, room, object));
    }
}

void RMChatMessageView::clearAll() {
    layouts_.clear();
    waiting_.clear();
    tableView_->reloadData();
    displayedSystemMessages_.clear();
    hasDisplayedSystemMessages_ = false;
}

void RMChatMessageView::clearAllMessages() {
    layouts_.clear();
    waiting_.clear();
    displayedSystemMessages_.clear();
    hasDisplayedSystemMessages_ = false;
}

// ---- Scrolling

void RMChatMessageView::scrollToBottomWithInnerAnim(bool animated) {
    if (layouts_.empty()) return;
    const int last = static_cast<int>(layouts_.size()) - 1;
    if (!animated || !tableView_->window()) {
        scrollToRow(*tableView_, last, 0, ui::TableViewScrollPosition::Top, false);
        return;
    }
    // The offset is at the end at once (what the follow rule reads, as a
    // model value is) while what shows glides there from where it shows now;
    // a newer glide replaces the running one.
    const gfx::Point shown = tableView_->presentationState().bounds.origin;
    scrollToRow(*tableView_, last, 0, ui::TableViewScrollPosition::Top, false);
    const gfx::Point target = tableView_->bounds().origin;
    if (shown == target) return;
    auto glide = ui::BasicAnimation::create("bounds.origin");
    glide->fromValue = shown;
    glide->toValue = target;
    glide->duration = kChatListFollowDuration;
    glide->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseInEaseOut);
    tableView_->addAnimation(*glide, kChatListGlideKey);
}

void RMChatMessageView::scrollToChatBottom() { scrollToBottomWithInnerAnim(true); }

bool RMChatMessageView::isScrollToNewest() const {
    if (tableView_->contentSize().height < tableView_->bounds().height()) return true;
    auto rows = tableView_->indexPathsForVisibleRows();
    return !rows.empty() && static_cast<std::size_t>(rows.back().row) + 1 == layouts_.size();
}

bool RMChatMessageView::actualAllowAutoScroll() const {
    return scrollManager_->shouldScrollToBottomAfterInset() && !showBottomMask_;
}

void RMChatMessageView::hideCellMenu() {
    for (const auto& cell : tableView_->visibleCells())
        if (cell->isFirstResponder()) cell->resignFirstResponder();
    ui::EditMenu::shared().setMenuVisible(false, true);
}

void RMChatMessageView::fillTableTopEmpty() {
    double total = 0;
    for (const auto& layout : layouts_) total += layout->text->textBoundingSize().height + 1;
    const double tableHeight = tableView_->bounds().height();
    const bool full = layouts_.size() > kFullRows || total >= tableHeight;
    gfx::EdgeInsets insets = tableView_->contentInset();
    const double top = full ? 0 : tableHeight - total;
    if (insets.top == top) return;
    insets.top = top;
    tableView_->setContentInset(insets);
}

// ---- Masks and the unread count

void RMChatMessageView::setShowTopMask(bool show) {
    if (show == showTopMask_) return;
    showTopMask_ = show;
    maskDidChanged();
}

void RMChatMessageView::setShowBottomMask(bool show) {
    if (show != showBottomMask_) {
        showBottomMask_ = show;
        maskDidChanged();
    }
    if (!show) {
        hitButton_->setHidden(true);
        setUnreadMessageCount(0);
    }
}

void RMChatMessageView::maskDidChanged() {
    const double h = maskLayer_->bounds().height();
    const double t = showTopMask_ && h > 0 ? kMaskHeight / h : 0;
    const double b = showBottomMask_ && h > 0 ? 1 - kMaskHeight / h : 1;
    maskLayer_->setLocations({0, t, b, 1});
}

void RMChatMessageView::setUnreadMessageCount(std::uint64_t count) {
    unreadMessageCount_ = count;
    hitButton_->setTitle(count < 100 ? std::to_string(count) : std::string("99+"));
}

void RMChatMessageView::updateBottomMask() {
    const double bottom = tableView_->contentOffset().y + tableView_->bounds().height() - tableView_->contentSize().height;
    setShowBottomMask(bottom < -kReadingDistance);
}

// ---- Table

int RMChatMessageView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(layouts_.size()); }

std::shared_ptr<ui::TableViewCell> RMChatMessageView::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<RMChatMessageViewCell>(
        table.dequeueReusableCell(RMChatMessageViewCell::kReuseIdentifier));
    if (!cell) cell = newCell();
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < layouts_.size()) cell->setLayout(layouts_[path.row]);
    return cell;
}

std::optional<double> RMChatMessageView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= layouts_.size()) return 0.0;
    return layouts_[path.row]->rowHeight();
}

std::shared_ptr<RMChatMessageViewCell> RMChatMessageView::newCell() {
    auto cell = RMChatMessageViewCell::cell();
    std::weak_ptr<RMChatMessageView> weak = std::static_pointer_cast<RMChatMessageView>(sharedView());
    cell->didTapUser = [weak](const std::string& userId) {
        QVAnalytics::shared().logEvent("v30_people_live_comment_area_user_nickname_click");
        auto strong = weak.lock();
        if (strong && strong->didTapUser) strong->didTapUser(userId);
    };
    cell->didAtUser = [weak](const std::string& userId, const std::string& userName) {
        auto strong = weak.lock();
        if (strong && strong->didAtUser) strong->didAtUser(userId, userName);
    };
    cell->didReportUser = [weak](const std::string& userId, const std::string& userName, const std::string& text) {
        auto strong = weak.lock();
        if (strong && strong->didReportUser) strong->didReportUser(userId, userName, text);
    };
    cell->didTapRedEnvelope = didTapRedEnvelope;
    return cell;
}

void RMChatMessageView::scrollViewDidScroll(ui::ScrollView&) { updateBottomMask(); }

void RMChatMessageView::scrollViewWillBeginDragging(ui::ScrollView&) {
    QVAnalytics::shared().logEvent("v30_people_live_comment_area_operation");
    tableView_->removeAnimationForKey(kChatListGlideKey);
    isScrolling_ = true;
    hideCellMenu();
}

void RMChatMessageView::scrollViewWillEndDragging(ui::ScrollView&, gfx::Point velocity, gfx::Point&) {
    if (velocity.y > 0.1) return;
    isScrolling_ = false;
    updateBottomMask();
}

void RMChatMessageView::scrollViewDidEndDragging(ui::ScrollView&, bool) { isScrolling_ = false; }

void RMChatMessageView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    isScrolling_ = false;
    updateBottomMask();
}

void RMChatMessageView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { isScrolling_ = false; }

// ---- Layout

void RMChatMessageView::layoutSubviews() { layoutDidChanged(); }

void RMChatMessageView::layoutDidChanged() {
    const gfx::Size size = bounds().size;
    tableView_->setFrame({10, 0, size.width - 20, size.height});
    maskLayer_->setFrame({0, 0, size.width, size.height});
    if (auto host = itemViewRef_.lock()) host->addSubview(hitButton_);
    fillTableTopEmpty();
    maskDidChanged();
}
