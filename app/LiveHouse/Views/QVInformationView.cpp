#include "app/LiveHouse/Views/QVInformationView.h"

#include <algorithm>
#include <cstdlib>

#include "app/BaseUI/QVTableView.h"
#include "app/LiveHouse/Views/QVInformationDetailCell.h"
#include "app/LiveHouse/Views/QVInformationPatronusCell.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/DispatchQueue.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The tab container makes the page of tab 16 through this.
const bool kPageMakerRegistered = [] {
    QVRoomTabContainerView::setPageMaker(QVRoomTabContainerView::Information, [](const gfx::Rect& frame, bool isLiveHouse) {
        return std::static_pointer_cast<ui::View>(QVInformationView::initWithFrame(frame, isLiveHouse));
    });
    return true;
}();

} // namespace

std::shared_ptr<QVInformationView> QVInformationView::initWithFrame(const gfx::Rect& frame, bool isLiveHouse) {
    (void)kPageMakerRegistered;
    auto page = std::make_shared<QVInformationView>(frame, isLiveHouse);
    page->build();
    return page;
}

QVInformationView::QVInformationView(const gfx::Rect& frame, bool isLiveHouse)
    : BaseVUNRefreshView(frame), isLiveHouse_(isLiveHouse) {}

QVInformationView::~QVInformationView() {
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

void QVInformationView::build() {
    setBackgroundColor(QVColorFromRGB(237, 237, 237));
    const auto self = std::static_pointer_cast<QVInformationView>(sharedView());
    tableView_ = QVTableView::create({0, 0, bounds().size.width, bounds().size.height}, ui::TableViewStyle::Plain);
    tableView_->setContentInset({kTopInset, 0, 0, 0});
    tableView_->setScrollIndicatorInsets({kTopInset, 0, 0, 0});
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setSeparatorColor(gfx::Color::clearColor());
    addSubview(tableView_);
    if (!isLiveHouse_) layouts_[1] = QVInformationLayout::layoutWithPatronus(std::nullopt);
}

void QVInformationView::layoutSubviews() {
    BaseVUNRefreshView::layoutSubviews();
    const gfx::Rect frame{0, 0, bounds().size.width, bounds().size.height};
    if (tableView_->frame() != frame) tableView_->setFrame(frame);
}

// The room sets the page's delegate itself when it wires the blocks.
void QVInformationView::setOuterDelegate(const std::weak_ptr<void>&) {}

std::shared_ptr<QVInformationLayout> QVInformationView::rowLayout(const ui::IndexPath& path) const {
    if (path.section < 0 || path.section > 2) return nullptr;
    const auto& layout = layouts_[path.section];
    if (!layout) return nullptr;
    if (path.row == 0) return layout;
    const auto index = static_cast<std::size_t>(path.row - 1);
    return index < layout->subLayouts().size() ? layout->subLayouts()[index] : nullptr;
}

int QVInformationView::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || section > 2 || !layouts_[section]) return 0;
    return 1 + static_cast<int>(layouts_[section]->subLayouts().size());
}

std::optional<double> QVInformationView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    auto layout = rowLayout(path);
    if (!layout) return 0.0;
    if (path.row == 0) return std::max(layout->height(), bounds().size.height - kTopInset);
    return layout->height();
}

std::shared_ptr<ui::TableViewCell> QVInformationView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto layout = rowLayout(path);
    if (!layout) {
        auto cell = table.dequeueReusableCell("empty");
        return cell ? cell : std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "empty");
    }
    auto cell = std::dynamic_pointer_cast<QVBaseInformationCell>(table.dequeueReusableCell(std::to_string(layout->type())));
    if (!cell) {
        cell = QVBaseInformationCell::cellWithLayout(
            layout, std::static_pointer_cast<QVInformationCellDelegate>(std::static_pointer_cast<QVInformationView>(sharedView())));
        table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        cell->setIndexPath(path);
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setLayout(layout);
    return cell;
}

std::shared_ptr<QVBaseInformationCell> QVInformationView::visibleCell(int section, int row) {
    return std::dynamic_pointer_cast<QVBaseInformationCell>(tableView_->cellForRowAtIndexPath({section, row}));
}

std::shared_ptr<QVInformationDetailCell> QVInformationView::visibleDetailCell() {
    return std::dynamic_pointer_cast<QVInformationDetailCell>(visibleCell(0, 0));
}

void QVInformationView::setLiveObj(std::shared_ptr<RoomObject> room) {
    liveObj_ = room;
    layouts_[0] = QVInformationLayout::layoutWithRoom(std::move(room));
    tableView_->reloadSections({0}, ui::TableViewRowAnimation::None);
}

void QVInformationView::setPatronusArray(std::optional<QVInformationLayout::PatronusList> list) {
    if (!list || isLiveHouse_) return;
    patronusArray_ = list;
    const auto& slot = layouts_[1];
    if (slot && slot->type() == QVInformationLayout::Patronus && slot->patronusArray()) {
        // The same layout keeps an expanded row expanded.
        slot->setPatronusArray(std::move(list));
        slot->doLayout();
    } else {
        layouts_[1] = QVInformationLayout::layoutWithPatronus(std::move(list));
    }
    tableView_->reloadData();
}

void QVInformationView::setRankUsers(QVInformationLayout::RankList users) {
    rankUsers_ = users;
    layouts_[2] = QVInformationLayout::layoutWithRank(std::move(users));
    tableView_->reloadSections({2}, ui::TableViewRowAnimation::None);
}

void QVInformationView::setStars(std::int64_t increment) {
    stars_ = increment;
    const auto& slot = layouts_[0];
    if (!slot || slot->type() != QVInformationLayout::Detail || !slot->room()) return;
    if (slot->room()->anchorObject) slot->room()->anchorObject->starNum += increment;
    if (auto cell = visibleDetailCell()) {
        const std::int64_t shown = std::strtoll(cell->coinLabel()->text().c_str(), nullptr, 10);
        cell->coinLabel()->setText(std::to_string(shown + increment));
        cell->layoutCoinAndAttent();
    }
}

void QVInformationView::setFans(const std::string& fans) {
    fans_ = fans;
    const auto& slot = layouts_[0];
    if (!slot || slot->type() != QVInformationLayout::Detail || !slot->room()) return;
    if (slot->room()->anchorObject) slot->room()->anchorObject->fansNum = std::strtoll(fans.c_str(), nullptr, 10);
    if (auto cell = visibleDetailCell()) {
        cell->attentLabel()->setText(fans);
        cell->layoutCoinAndAttent();
    }
}

void QVInformationView::setLevelDic(std::optional<LevelDic> dic) {
    levelDic_ = dic;
    const auto& slot = layouts_[0];
    if (!slot || slot->type() != QVInformationLayout::Detail || !slot->room()) return;
    const auto value = [&dic](const char* key) -> std::int64_t {
        if (!dic) return 0;
        auto at = dic->find(key);
        return at == dic->end() ? 0 : at->second;
    };
    if (auto anchor = slot->room()->anchorObject) {
        anchor->hadBeans = value("hb");
        anchor->needBeans = value("nb");
        anchor->anchorlevel = value("cl");
    }
    if (!dic) return;
    std::weak_ptr<QVInformationView> weak = std::static_pointer_cast<QVInformationView>(sharedView());
    const std::int64_t hb = value("hb"), nb = value("nb"), cl = value("cl");
    base::DispatchQueue::main().async([weak, hb, nb, cl] {
        auto self = weak.lock();
        auto cell = self ? self->visibleDetailCell() : nullptr;
        if (!cell) return;
        cell->actorLevelImgView()->setImage(LevelImageManager::getLevelImage(cl, 0));
        if (hb + nb > 0) cell->progressView()->setProgress(static_cast<double>(hb) / static_cast<double>(hb + nb));
        cell->upgradeLabel()->setText(QVInformationDetailCell::upgradeText(nb));
    });
}

void QVInformationView::buySuccess() {
    if (auto cell = std::dynamic_pointer_cast<QVInformationPatronusCell>(visibleCell(1, 0))) cell->buySuccessAnimate();
}

void QVInformationView::refreshAction() {
    if (auto delegate = this->delegate()) delegate->updateHomePageInfos();
}

void QVInformationView::clickPatronusAction(const std::string& userId) {
    if (currentFansTapAction) currentFansTapAction(userId);
}

void QVInformationView::xuWeiYiDaiTapAction() {
    if (placeholderTapAction) placeholderTapAction();
}

void QVInformationView::joinPatronusAction() {
    if (becomeFansTapAction) becomeFansTapAction();
}

void QVInformationView::cellDidCLickShowMorPatronusBtn(QVInformationPatronusCell& cell) {
    const auto& slot = layouts_[1];
    if (slot) {
        slot->setPLoadType(cell.pLoadType());
        slot->doLayout();
    }
    tableView_->reloadData();
    if (!cell.isShowMore() && numberOfRowsInSection(*tableView_, 1) > 0)
        tableView_->scrollToRowAtIndexPath({1, 0}, ui::TableViewScrollPosition::Top, false);
}
