#include "app/LiveHouse/Views/QVRoomTabContainerView.h"

#include <algorithm>
#include <cmath>

#include "app/Room/Views/QVLHChatPublisherView.h"
#include "app/Room/Views/QVLHChatView.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Room/Views/QVSendStarView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace {

std::map<std::uint64_t, QVRoomTabContainerView::PageMaker>& tabPageMakers() {
    static std::map<std::uint64_t, QVRoomTabContainerView::PageMaker> makers;
    return makers;
}

} // namespace

const std::vector<std::uint64_t>& QVRoomTabContainerView::sortedTabTypes() {
    static const std::vector<std::uint64_t> types = {Chat, Audience, Vote, Community, Information};
    return types;
}

std::string QVRoomTabContainerView::titleOfType(std::uint64_t type) {
    switch (type) {
    case Chat: return "聊天";
    case Audience: return "观众";
    case Vote: return "投票";
    case Community: return "社团";
    case Information: return "更多";
    default: return {};
    }
}

void QVRoomTabContainerView::setPageMaker(std::uint64_t type, PageMaker maker) { tabPageMakers()[type] = std::move(maker); }

std::shared_ptr<QVRoomTabContainerView> QVRoomTabContainerView::initWithLiveHouse(bool isLiveHouse) {
    const auto screen = ui::Screen::main().bounds().size;
    const double width = std::min(screen.width, screen.height);
    const double height = std::max(screen.width, screen.height);
    const double player = std::floor(width * (isLiveHouse ? 9.0 / 16 : 3.0 / 4));
    auto view = std::make_shared<QVRoomTabContainerView>(gfx::Rect{0, 0, width, height - player}, isLiveHouse);
    view->build();
    return view;
}

QVRoomTabContainerView::QVRoomTabContainerView(const gfx::Rect& frame, bool isLiveHouse)
    : ui::View(frame), isLiveHouse_(isLiveHouse) {}

QVRoomTabContainerView::~QVRoomTabContainerView() {
    if (contentView_) contentView_->setDelegate({});
}

void QVRoomTabContainerView::build() {
    auto self = std::static_pointer_cast<QVRoomTabContainerView>(shared_from_this());
    contentView_ = ui::ScrollView::create(bounds());
    contentView_->setContentSize(bounds().size);
    contentView_->setDelegate(self);
    contentView_->setPagingEnabled(true);
    contentView_->setShowsHorizontalScrollIndicator(false);
    contentView_->setShowsVerticalScrollIndicator(false);
    contentView_->setBounces(false);
    contentView_->setAlwaysBounceVertical(false);
    contentView_->setAlwaysBounceHorizontal(false);
    addSubview(contentView_);
    segment_ = QVRoomTabSegment::create(bounds().size.width);
    segment_->setSortedTabTypes(sortedTabTypes());
    std::weak_ptr<QVRoomTabContainerView> weak = self;
    segment_->tapAction = [weak](std::uint64_t type) {
        if (auto container = weak.lock()) container->segmentDidTap(type);
    };
    for (auto type : sortedTabTypes()) segment_->setTitle(titleOfType(type), type);
    addSubview(segment_);
    setBackgroundColor(gfx::Color::fromRgb(0xD1D3D4));
}

std::vector<std::uint64_t> QVRoomTabContainerView::visibleTypes() const {
    std::vector<std::uint64_t> types;
    for (auto type : sortedTabTypes())
        if (tabTypes_ & type) types.push_back(type);
    return types;
}

std::shared_ptr<ui::View> QVRoomTabContainerView::pageForType(std::uint64_t type) const {
    if (type == Chat) return chatView_;
    auto found = pages_.find(type);
    return found == pages_.end() ? nullptr : found->second;
}

void QVRoomTabContainerView::setTabTypes(std::uint64_t types) {
    if (types == tabTypes_) return;
    tabTypes_ = types;
    segment_->setTabTypes(types);
    for (auto type : sortedTabTypes()) {
        const bool has = pageForType(type) != nullptr;
        if ((types & type) && !has) createContentSubViewForType(type);
        else if (!(types & type) && has) removeContentSubViewForType(type);
    }
    updateTabContentViews();
    currentTab_ = Chat;
}

void QVRoomTabContainerView::setCurrentTab(std::uint64_t type, bool animated) {
    auto index = tabIndexForType(type);
    if (!(tabTypes_ & type) || !index) return;
    auto apply = [this, type, index, animated] {
        currentTab_ = type;
        segment_->setCurrentTabIndex(static_cast<double>(*index));
        auto offset = contentView_->contentOffset();
        offset.x = static_cast<double>(*index) * contentView_->bounds().size.width;
        contentView_->setContentOffset(offset, animated);
    };
    if (animated) ui::View::animate(0.3, apply);
    else apply();
}

void QVRoomTabContainerView::setTabPaddingRight(double padding) {
    tabPaddingRight_ = padding;
    segment_->setPaddingRight(padding);
}

void QVRoomTabContainerView::setOuterDelegate(std::weak_ptr<QVLHChatViewDelegate> chatDelegate,
                                              std::weak_ptr<void> pageDelegate) {
    chatDelegate_ = std::move(chatDelegate);
    pageDelegate_ = std::move(pageDelegate);
    applyOuterDelegate();
}

void QVRoomTabContainerView::applyOuterDelegate() {
    if (chatView_) chatView_->setDelegate(chatDelegate_);
    for (const auto& [type, page] : pages_) {
        if (type == Community) continue;
        if (auto taker = std::dynamic_pointer_cast<QVRoomTabPage>(page)) taker->setOuterDelegate(pageDelegate_);
    }
}

void QVRoomTabContainerView::createContentSubViewForType(std::uint64_t type) {
    if (pageForType(type)) return;
    std::shared_ptr<ui::View> page;
    if (type == Chat) {
        chatView_ = QVLHChatView::create(bounds(), contentView_);
        page = chatView_;
    } else if (type == Audience || type == Vote || type == Community || type == Information) {
        auto maker = tabPageMakers().find(type);
        if (maker != tabPageMakers().end() && maker->second) page = maker->second(bounds(), isLiveHouse_);
        // An empty page holds the slot until its feature fills it.
        if (!page) page = ui::View::create(bounds());
        page->setBackgroundColor(gfx::Color::whiteColor());
        pages_[type] = page;
    }
    if (page) contentView_->addSubview(page);
    applyOuterDelegate();
    updateTabContentViews();
}

void QVRoomTabContainerView::removeContentSubViewForType(std::uint64_t type) {
    if (auto page = pageForType(type)) {
        page->removeFromSuperview();
        if (type == Chat) chatView_ = nullptr;
        else pages_.erase(type);
    }
    updateTabContentViews();
}

void QVRoomTabContainerView::updateTabContentViews() {
    const double width = bounds().size.width;
    std::size_t index = 0;
    for (auto type : sortedTabTypes()) {
        auto page = pageForType(type);
        if (!page || page->superview() != contentView_) continue;
        auto frame = page->frame();
        frame.origin.x = static_cast<double>(index) * width;
        if (type == Chat) chatView_->setFrame(frame);
        else page->setFrame(frame);
        ++index;
    }
    contentView_->setContentSize({static_cast<double>(index) * contentView_->bounds().size.width,
                                  contentView_->bounds().size.height});
}

std::optional<std::size_t> QVRoomTabContainerView::tabIndexForType(std::uint64_t type) const {
    auto types = visibleTypes();
    auto at = std::find(types.begin(), types.end(), type);
    if (at == types.end()) return std::nullopt;
    return static_cast<std::size_t>(at - types.begin());
}

double QVRoomTabContainerView::currentTabIndexFloat() const {
    const double width = contentView_->bounds().size.width;
    if (width <= 0) return 0;
    const double index = contentView_->contentOffset().x / width;
    if (index < 0) return 0;
    const double pages = std::round(contentView_->contentSize().width / width);
    if (pages <= 0) return 0;
    return std::min(index, pages - 1);
}

void QVRoomTabContainerView::scrollViewDidScroll(ui::ScrollView&) { segment_->setCurrentTabIndex(currentTabIndexFloat()); }

void QVRoomTabContainerView::scrollViewWillBeginDragging(ui::ScrollView&) {
    segment_->setUserInteractionEnabled(false);
    if (!chatView_) return;
    if (chatView_->sendStarView()) chatView_->sendStarView()->hideSendStarView();
    if (auto publisher = chatView_->publisherView(); publisher && publisher->starSendView())
        publisher->starSendView()->sendBtn()->setSelected(false);
}

void QVRoomTabContainerView::scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) {
    segment_->setUserInteractionEnabled(true);
    if (!decelerate) didStop();
}

void QVRoomTabContainerView::scrollViewDidEndDecelerating(ui::ScrollView&) { didStop(); }

void QVRoomTabContainerView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { didStop(); }

void QVRoomTabContainerView::didStop() {
    const auto index = static_cast<std::size_t>(std::round(currentTabIndexFloat()));
    auto types = visibleTypes();
    if (index >= types.size() || types[index] == currentTab_) return;
    currentTab_ = types[index];
    if (auto delegate = delegate_.lock()) delegate->tabContainerDidTapTab(currentTab_);
}

void QVRoomTabContainerView::segmentDidTap(std::uint64_t type) {
    setCurrentTab(type);
    if (auto delegate = delegate_.lock()) delegate->tabContainerDidTapTab(type);
}
