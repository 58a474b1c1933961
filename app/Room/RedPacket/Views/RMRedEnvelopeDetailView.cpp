#include "app/Room/RedPacket/Views/RMRedEnvelopeDetailView.h"

#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMRedPackUserModel.h"
#include "app/Room/RedPacket/Views/RMRedEnvelopeDispatchDetailCell.h"
#include "app/Room/RedPacket/Views/RMRedEnvelopeGrabedInfoView.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Array.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Screen.h"

std::shared_ptr<RMRedEnvelopeDetailView> RMRedEnvelopeDetailView::create() {
    auto panel = std::make_shared<RMRedEnvelopeDetailView>();
    panel->build();
    return panel;
}

RMRedEnvelopeDetailView::RMRedEnvelopeDetailView() : ui::View(ui::Screen::main().bounds()) {}

void RMRedEnvelopeDetailView::build() {
    setBackgroundColor(gfx::Color::clearColor());
    backButton();
    tableView();
}

const std::shared_ptr<ui::Button>& RMRedEnvelopeDetailView::backButton() {
    if (!backButton_) {
        backButton_ = ui::Button::create(ui::ButtonType::Custom, bounds());
        backButton_->setBackgroundColor(gfx::Color::clearColor());
        std::weak_ptr<RMRedEnvelopeDetailView> weak = std::static_pointer_cast<RMRedEnvelopeDetailView>(self());
        backButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& control) {
            auto strong = weak.lock();
            if (auto button = dynamic_cast<ui::Button*>(&control); strong && button) strong->backButtonClicked(*button);
        });
        addSubview(backButton_);
    }
    return backButton_;
}

const std::shared_ptr<ui::TableView>& RMRedEnvelopeDetailView::tableView() {
    if (!tableView_) {
        tableView_ = ui::TableView::create(bounds());
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        tableView_->setAllowsSelection(false);
        tableView_->setBackgroundColor(gfx::Color::whiteColor());
        auto shared = std::static_pointer_cast<RMRedEnvelopeDetailView>(self());
        tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(shared));
        tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(shared));
        tableView_->registerCellClass<RMRedEnvelopeDispatchDetailCell>(RMRedEnvelopeDispatchDetailCell::kReuseIdentifier);
        tableView_->setTableHeaderView(headerInfoView());
        addSubview(tableView_);
    }
    return tableView_;
}

const std::shared_ptr<RMRedEnvelopeGrabedInfoView>& RMRedEnvelopeDetailView::headerInfoView() {
    if (!headerInfoView_) {
        headerInfoView_ = RMRedEnvelopeGrabedInfoView::create();
        std::weak_ptr<RMRedEnvelopeDetailView> weak = std::static_pointer_cast<RMRedEnvelopeDetailView>(self());
        headerInfoView_->grabBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            auto strong = weak.lock();
            auto delegate = strong ? strong->delegate() : nullptr;
            if (delegate) delegate->didHongbaoDetailGrabBtnClick();
        });
    }
    return headerInfoView_;
}

void RMRedEnvelopeDetailView::setDetailViewHeight(double height) { setHeight(*tableView(), height); }

bool RMRedEnvelopeDetailView::isShowing() const { return superview() && !hiding_; }

void RMRedEnvelopeDetailView::showDetailInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    ++slideGeneration_;
    hiding_ = false;
    view->addSubview(sharedView());
    setFrame(view->bounds());
    backButton()->setFrame(bounds());
    const double panelHeight = height(*this);
    auto table = tableView();
    setTop(*table, panelHeight);
    ui::View::animate(kSlideDuration, [table, panelHeight] { setTop(*table, panelHeight - height(*table)); });
}

void RMRedEnvelopeDetailView::hideDetailView() {
    // Only a panel on screen slides out and reports its dismissal.
    if (!isShowing()) return;
    hiding_ = true;
    const std::uint64_t generation = ++slideGeneration_;
    std::weak_ptr<RMRedEnvelopeDetailView> weak = std::static_pointer_cast<RMRedEnvelopeDetailView>(self());
    auto table = tableView();
    const double panelHeight = height(*this);
    ui::View::animate(
        kSlideDuration, [table, panelHeight] { setTop(*table, panelHeight); },
        [weak, generation](bool) {
            auto strong = weak.lock();
            if (!strong || strong->slideGeneration_ != generation) return;
            strong->hiding_ = false;
            strong->removeFromSuperview();
            if (auto block = strong->detailDismissBlock) block();
        });
}

void RMRedEnvelopeDetailView::updateUI(const std::shared_ptr<RMGrabResponseModel>& result) {
    resultObj_ = result;
    headerInfoView()->updateUI(result);
    // Set again, so the list takes the header's new height.
    tableView()->setTableHeaderView(headerInfoView());
    tableView()->reloadData();
}

void RMRedEnvelopeDetailView::backButtonClicked(ui::Button&) { hideDetailView(); }

int RMRedEnvelopeDetailView::numberOfRowsInSection(ui::TableView&, int) {
    auto users = resultObj_ ? resultObj_->grabUsers : nullptr;
    return users ? static_cast<int>(users->count()) : 0;
}

std::shared_ptr<ui::TableViewCell> RMRedEnvelopeDetailView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(RMRedEnvelopeDispatchDetailCell::kReuseIdentifier, indexPath);
    auto row = std::dynamic_pointer_cast<RMRedEnvelopeDispatchDetailCell>(cell);
    auto users = resultObj_ ? resultObj_->grabUsers : nullptr;
    if (row && users && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < users->count())
        row->setObject(std::dynamic_pointer_cast<RMRedPackUserModel>(users->objectAtIndex(indexPath.row)));
    return cell;
}

std::optional<double> RMRedEnvelopeDetailView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return RMRedEnvelopeDispatchDetailCell::kRowHeight;
}

// The list cannot be pulled down past its top.
void RMRedEnvelopeDetailView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const gfx::Point offset = scrollView.contentOffset();
    if (offset.y < 0) scrollView.setContentOffset({offset.x, 0});
}
