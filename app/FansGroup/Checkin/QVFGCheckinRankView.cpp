#include "app/FansGroup/Checkin/QVFGCheckinRankView.h"

#include <algorithm>
#include <cmath>

#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankCells.h"
#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/Checkin/QVPresentTabView.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

const BaseTableViewCellClass& rowClassFor(const base::ObjectPtr& object) {
    if (auto rank = base::as<QVFGCheckinUserRank>(object)) {
        if (rank->type == QVFGCheckinUserRank::kTypeTall) return BaseTableViewCellClass::of<QVFGCheckinRankTallCell>();
        if (rank->type == QVFGCheckinUserRank::kTypeShort) return BaseTableViewCellClass::of<QVFGCheckinRankShortCell>();
        if (rank->type == QVFGCheckinUserRank::kTypeDot) return BaseTableViewCellClass::of<QVFGCheckinRankDotCell>();
    } else if (base::as<QVUserProfilePlaceholderItem>(object)) {
        return BaseTableViewCellClass::of<QVUserProfilePlaceholderCell>();
    }
    return BaseTableViewCellClass::of<BaseTableViewCell>();
}

gfx::Color hexColor(std::uint32_t rgb) { return gfx::Color::fromRgb(rgb); }

} // namespace

// ---- StatusView ----

std::shared_ptr<StatusView> StatusView::create(const gfx::Rect& frame, std::int64_t type) {
    auto view = std::make_shared<StatusView>(frame, type);
    view->build();
    return view;
}

StatusView::StatusView(const gfx::Rect& frame, std::int64_t type) : ui::View(frame), type_(type) {}

// Subviews join once the view has its shared owner, so they know it as their superview.
void StatusView::build() {
    const double w = frame().width();
    const std::int64_t type = type_;
    cribe = ui::Label::create({10, 10, 200, 20});
    cribe->setBackgroundColor(gfx::Color::clearColor());
    cribe->setFont(typeset::Font::systemFont(12));
    cribe->setTextColor(hexColor(0x2d2d2d));
    cribe->setText(type == 0 ? "今日 人签到" : "本月排名第");
    addSubview(cribe);
    all = ui::Button::create(ui::ButtonType::System, {w - 100, 20 - 20, 100, 40});
    all->setTitle("查看全部");
    all->titleLabel()->setFont(typeset::Font::systemFont(12));
    const gfx::Color link = hexColor(0x0BABD1);
    all->setTitleColor(link);
    // The link's colour under black at 40 %.
    const double a = 0.4;
    all->setTitleColor(gfx::Color(link.red * (1 - a), link.green * (1 - a), link.blue * (1 - a)), ui::ControlState::Highlighted);
    all->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto d = delegate.lock()) d->didClickAllBtn();
    });
    if (auto image = ImageResource::QVImageNamed("information_more_go")) {
        auto go = ui::ImageView::create(image);
        const auto size = image->size();
        go->setFrame({100 - 10 - size.width, (40 - size.height) / 2, size.width, size.height});
        all->addSubview(go);
    }
    addSubview(all);
    auto line = std::make_shared<ui::View>(gfx::Rect{10, 0, w - 20, 0.5});
    line->setBackgroundColor(gfx::Color::fromWhite(0.878));
    addSubview(line);
}

// ---- QVFGCheckinRankView ----

double QVFGCheckinRankView::screenWidth() {
    const auto& device = base::DeviceSettings::shared();
    return std::min(device.screenWidth(), device.screenHeight());
}

double QVFGCheckinRankView::screenHeight() {
    const auto& device = base::DeviceSettings::shared();
    return std::max(device.screenWidth(), device.screenHeight());
}

QVFGCheckinRankView::QVFGCheckinRankView(const gfx::Rect& frame) : ui::View(frame) {}

QVFGCheckinRankView::~QVFGCheckinRankView() = default;

std::shared_ptr<QVFGCheckinRankView> QVFGCheckinRankView::createWithType(std::int64_t type, const gfx::Rect& frame) {
    auto view = std::make_shared<QVFGCheckinRankView>(frame);
    view->buildCommon();
    view->type = type;
    if (type == 0) view->buildPreview();
    return view;
}

std::shared_ptr<QVFGCheckinRankView> QVFGCheckinRankView::createWithTopView(const std::shared_ptr<ui::View>& topView,
                                                                           std::int64_t type, const gfx::Rect& frame) {
    auto view = std::make_shared<QVFGCheckinRankView>(frame);
    view->buildCommon();
    view->type = type;
    view->buildBody(topView);
    return view;
}

void QVFGCheckinRankView::buildCommon() {
    const double w = frame().width();
    const double h = frame().height();
    const double sw = screenWidth();
    std::weak_ptr<QVFGCheckinRankView> weak = std::static_pointer_cast<QVFGCheckinRankView>(shared_from_this());
    tab = QVPresentTabView::create({0, 0, w, kTabHeight});
    tab->type = 0;
    tab->setTitleArray({"今日榜单", "本月榜单"});
    tab->resetTab();
    tab->tabClickBlock = [weak](std::int64_t index) {
        auto self = weak.lock();
        if (!self) return;
        self->switchTab(index);
        self->tellSwitch(index);
    };
    addSubview(tab);

    bScroll = ui::ScrollView::create({0, kTabHeight, w, h - kTabHeight});
    bScroll->setBackgroundColor(gfx::Color::whiteColor());
    bScroll->setBounces(true);
    bScroll->setPagingEnabled(true);
    bScroll->setShowsHorizontalScrollIndicator(false);
    bScroll->setShowsVerticalScrollIndicator(false);
    bScroll->setDirectionalLockEnabled(true);
    bScroll->setScrollsToTop(false);
    bScroll->setContentSize({2 * sw, 0});
    bScroll->setDelegate(weak);
    addSubview(bScroll);

    auto makeList = [&](double x) {
        auto list = ui::TableView::create({x, 0, w, h - kTabHeight});
        list->setDataSource(weak);
        list->setDelegate(weak);
        list->setShowsVerticalScrollIndicator(false);
        list->setShowsHorizontalScrollIndicator(false);
        list->setScrollsToTop(false);
        list->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        return list;
    };
    dayList = makeList(0);
    monthList = makeList(sw);
    resetList();
    bScroll->addSubview(dayList);
    bScroll->addSubview(monthList);
    tableViewArray = {dayList, monthList};
}

void QVFGCheckinRankView::buildPreview() {
    const double w = frame().width();
    const double sw = screenWidth();
    std::weak_ptr<QVFGCheckinRankView> weak = std::static_pointer_cast<QVFGCheckinRankView>(shared_from_this());
    const double statusTop = bScroll->frame().height() - 40;
    dStatus = StatusView::create({0, statusTop, sw, 52}, 0);
    mStatus = StatusView::create({w, statusTop, sw, 52}, 1);
    dStatus->delegate = weak;
    mStatus->delegate = weak;
    bScroll->addSubview(dStatus);
    bScroll->addSubview(mStatus);
    // One overlay over both pages takes every touch, the links' too.
    overlay_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 2 * w, frame().height() - kTabHeight});
    overlay_->setBackgroundColor(gfx::Color::clearColor());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (self && recognizer.state() == ui::GestureRecognizerState::Ended) self->handleTap();
    });
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    press->setMinimumPressDuration(std::chrono::milliseconds(150));
    press->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (!self) return;
        if (recognizer.state() == ui::GestureRecognizerState::Began) self->handleLongPress(true);
        if (recognizer.state() == ui::GestureRecognizerState::Ended) self->handleLongPress(false);
    });
    overlay_->addGestureRecognizer(tap);
    overlay_->addGestureRecognizer(press);
    recognizers_ = {tap, press};
    bScroll->addSubview(overlay_);
}

void QVFGCheckinRankView::buildBody(const std::shared_ptr<ui::View>& header) {
    const double w = frame().width();
    const double h = frame().height();
    const double sw = screenWidth();
    tab->type = type;
    tab->setTitleArray({"今日榜单", "本月榜单"});
    tab->resetTab();
    topView = header ? header : std::make_shared<ui::View>(gfx::Rect{0, -kHeaderHeight, w, kHeaderHeight});
    bScroll->setFrame({0, 0, w, h});
    dayList->setFrame({0, 0, w, h});
    monthList->setFrame({sw, 0, w, h});
    resetList();
    tab->setFrame({0, kHeaderHeight - kTabHeight, w, kTabHeight});
    topView->addSubview(tab);
    if (auto* list = listOfPage(didMoveTab)) list->addSubview(topView);
}

void QVFGCheckinRankView::resetList() {
    for (auto* list : {dayList.get(), monthList.get()}) {
        if (!list) continue;
        if (type == 1) {
            list->setContentInset({kHeaderHeight + kBarArea, 0, 0, 0});
            list->setContentOffset({0, headerOffset()});
        } else {
            list->setContentInset({0, 0, 0, 0});
            list->setContentOffset({0, 0});
        }
        list->setContentSize({screenWidth(), list->contentSize().height});
        list->setBounces(true);
        list->setUserInteractionEnabled(type == 1);
    }
}

void QVFGCheckinRankView::addPlaceholderItem(std::vector<base::ObjectPtr>& source) {
    const double tall = QVFGCheckinRankTallCell::tableViewRowHeightForObject(nullptr, nullptr);
    const double shortRow = QVFGCheckinRankShortCell::tableViewRowHeightForObject(nullptr, nullptr);
    const double rows = static_cast<double>(source.size());
    const double free = screenHeight() - kBarArea - 40 - 40 - 3 * tall - std::max(0.0, rows - 3) * shortRow;
    if (free <= 0) return;
    auto filler = std::make_shared<QVUserProfilePlaceholderItem>();
    filler->height = free;
    source.push_back(filler);
}

void QVFGCheckinRankView::refreshList() {
    if (type == 1) {
        addPlaceholderItem(dSource);
        addPlaceholderItem(mSource);
    }
    dayList->reloadData();
    monthList->reloadData();
    if (pendingStart_ && type == 1) {
        if (auto* list = listOfPage(didMoveTab)) list->setContentOffset({0, *pendingStart_});
    }
    pendingStart_.reset();
}

void QVFGCheckinRankView::layoutWithFrame(const gfx::Rect& frame) {
    const double w = frame.width();
    const double h = frame.height();
    const double sw = screenWidth();
    setFrame(frame);
    if (type == 1) {
        tab->setFrame({0, kHeaderHeight - kTabHeight, w, kTabHeight});
        bScroll->setFrame({0, 0, w, h - kTabHeight});
        dayList->setFrame({0, 0, w, h - kTabHeight});
        monthList->setFrame({sw, 0, w, h - kTabHeight});
    } else {
        tab->setFrame({0, 0, w, kTabHeight});
        bScroll->setFrame({0, kTabHeight, w, h - kTabHeight});
        dayList->setFrame({0, 0, w, h - 80});
        monthList->setFrame({sw, 0, w, h - 80});
        if (const auto& toast = tab->tabRankToast()) {
            const double width = toast->sizeThatFits(tab->frame().size).width;
            auto f = toast->frame();
            f.size.width = width < 40 ? 44 : (width <= 44 ? 48 : width + 4);
            toast->setFrame(f);
        }
    }
    resetList();
    refreshList();
}

const std::vector<base::ObjectPtr>* QVFGCheckinRankView::sourceOf(const ui::TableView& table) const {
    if (&table == dayList.get()) return &dSource;
    if (&table == monthList.get()) return &mSource;
    return nullptr;
}

ui::TableView* QVFGCheckinRankView::listOfPage(std::int64_t page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= tableViewArray.size()) return nullptr;
    return tableViewArray[static_cast<std::size_t>(page)].get();
}

int QVFGCheckinRankView::numberOfRowsInSection(ui::TableView& table, int) {
    const auto* source = sourceOf(table);
    return source ? static_cast<int>(source->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> QVFGCheckinRankView::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
    const auto* source = sourceOf(table);
    const auto row = static_cast<std::size_t>(path.row);
    base::ObjectPtr object = source && row < source->size() ? (*source)[row] : nullptr;
    const auto& cls = rowClassFor(object);
    auto cell = table.dequeueReusableCell(cls.name());
    if (!cell) cell = cls.create(ui::TableViewCellStyle::Default, cls.name());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (auto base = std::dynamic_pointer_cast<BaseTableViewCell>(cell)) {
        base->setIndexPath(path);
        base->setObject(object);
    }
    return cell;
}

std::optional<double> QVFGCheckinRankView::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    const auto* source = sourceOf(table);
    const auto row = static_cast<std::size_t>(path.row);
    base::ObjectPtr object = source && row < source->size() ? (*source)[row] : nullptr;
    return rowClassFor(object).tableViewRowHeightForObject(&table, object);
}

void QVFGCheckinRankView::setTabLocationType(std::int64_t location) {
    if (location == tabLocationType_) return;
    tabLocationType_ = location;
    if (!topView) return;
    auto f = topView->frame();
    if (location == 1) {
        f.origin.y = kTabHeight + kBarArea - f.height();
        topView->setFrame(f);
        addSubview(topView);
    } else {
        f.origin.y = -kHeaderHeight;
        topView->setFrame(f);
        if (auto* list = listOfPage(didMoveTab)) list->addSubview(topView);
    }
}

void QVFGCheckinRankView::scrollViewDidScroll(ui::ScrollView& scroll) {
    auto* moving = dynamic_cast<ui::TableView*>(&scroll);
    if (!moving || type != 1) return;
    auto* other = listOfPage(1 - didMoveTab);
    const double y = moving->contentOffset().y;
    if (y < pinThreshold()) {
        if (other && other != moving) other->setContentOffset(moving->contentOffset());
        if (tabLocationType_ == 1 && topView) {
            auto f = topView->frame();
            f.origin.y = -kHeaderHeight;
            topView->setFrame(f);
        }
        setTabLocationType(2);
    } else {
        if (tabLocationType_ == 2 && other && other != moving) other->setContentOffset({other->contentOffset().x, pinThreshold()});
        setTabLocationType(1);
    }
    if (y <= -kHeaderHeight && topView && topView->superview().get() != this) {
        auto f = topView->frame();
        f.origin.y = -kHeaderHeight;
        topView->setFrame(f);
    }
}

void QVFGCheckinRankView::liftHeader() {
    auto* list = listOfPage(lastMoveTab);
    if (!list || !topView || type != 1) return;
    const double y = list->contentOffset().y;
    if (!(pinThreshold() > y && y >= headerOffset())) return;
    auto f = topView->frame();
    f.origin = topView->superview() ? topView->superview()->convertPointToView(f.origin, this) : f.origin;
    topView->setFrame(f);
    addSubview(topView);
}

void QVFGCheckinRankView::dropHeader(std::int64_t page) {
    auto* list = listOfPage(page);
    if (!list || !topView || type != 1) return;
    const double y = list->contentOffset().y;
    if (!(pinThreshold() > y && y >= headerOffset())) return;
    auto f = topView->frame();
    f.origin = {list->contentOffset().x, -kHeaderHeight};
    topView->setFrame(f);
    list->addSubview(topView);
}

void QVFGCheckinRankView::switchTab(std::int64_t index) {
    if (index == lastMoveTab) return;
    tab->isMoving = true;
    didMoveTab = index;
    liftHeader();
    const gfx::Point target{static_cast<double>(index) * screenWidth(), 0};
    // Off screen nothing animates (a start position set before the screen shows): the change ends at once.
    if (!window() || bScroll->contentOffset() == target) {
        bScroll->setContentOffset(target);
        finishPageChange();
        return;
    }
    bScroll->setContentOffset(target, true);
}

void QVFGCheckinRankView::scrollViewDidEndScrollingAnimation(ui::ScrollView& scroll) {
    if (&scroll == bScroll.get()) finishPageChange();
}

void QVFGCheckinRankView::finishPageChange() {
    tab->isMoving = false;
    lastMoveTab = didMoveTab;
    if (const auto& toast = tab->tabRankToast()) toast->setHidden(true);
    dropHeader(didMoveTab);
}

void QVFGCheckinRankView::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    // Where the user takes the lists, they stay.
    pendingStart_.reset();
    if (&scroll == bScroll.get()) liftHeader();
}

void QVFGCheckinRankView::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
    if (&scroll != bScroll.get()) return;
    const double sw = screenWidth();
    const auto page = static_cast<std::int64_t>(std::floor((scroll.contentOffset().x - sw / 2) / sw)) + 1;
    didMoveTab = std::clamp<std::int64_t>(page, 0, 1);
    dropHeader(didMoveTab);
    std::weak_ptr<QVFGCheckinRankView> weak = std::static_pointer_cast<QVFGCheckinRankView>(shared_from_this());
    const std::int64_t shown = didMoveTab;
    tab->switchTabIndex(shown, [weak, shown] {
        auto self = weak.lock();
        if (!self) return;
        self->lastMoveTab = shown;
        self->tellSwitch(shown);
    });
}

void QVFGCheckinRankView::Postion(std::int64_t position, std::int64_t listIndex) {
    switchTab(listIndex);
    std::weak_ptr<QVFGCheckinRankView> weak = std::static_pointer_cast<QVFGCheckinRankView>(shared_from_this());
    tab->switchTabIndex(listIndex, [weak, listIndex] {
        if (auto self = weak.lock()) self->tellSwitch(listIndex);
    });
    const double start = position == 1 ? headerOffset() : kRowsPosition;
    if (auto* list = listOfPage(didMoveTab)) list->setContentOffset({0, start});
    pendingStart_ = start;
}

void QVFGCheckinRankView::tellSwitch(std::int64_t index) {
    if (auto d = delegate.lock()) d->didSwitchTab(index);
}

void QVFGCheckinRankView::tellGoList() {
    if (auto d = delegate.lock()) d->triggerGoCheckList(didMoveTab);
}

void QVFGCheckinRankView::handleTap() {
    setAlpha(0.9);
    std::weak_ptr<QVFGCheckinRankView> weak = std::static_pointer_cast<QVFGCheckinRankView>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->setAlpha(1.0);
        base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak] {
            if (auto again = weak.lock()) again->tellGoList();
        });
    });
}

void QVFGCheckinRankView::handleLongPress(bool began) {
    if (began) {
        setAlpha(0.9);
        return;
    }
    setAlpha(1.0);
    tellGoList();
}

void QVFGCheckinRankView::didClickAllBtn() { tellGoList(); }
