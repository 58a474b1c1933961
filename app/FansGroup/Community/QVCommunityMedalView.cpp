#include "app/FansGroup/Community/QVCommunityMedalView.h"

#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/QVEmptyView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Community/QVCommunityMedalDataSource.h"
#include "app/FansGroup/Community/QVCommunityMedalHeaderView.h"
#include "platform/gfx/Color.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kHeaderHeight = 35;
}

std::shared_ptr<QVCommunityMedalView> QVCommunityMedalView::create(const gfx::Rect& frame, const std::string& anchorId) {
    auto view = std::make_shared<QVCommunityMedalView>(frame, anchorId);
    view->buildViews();
    return view;
}

QVCommunityMedalView::QVCommunityMedalView(const gfx::Rect& frame, std::string anchorId)
    : ui::View(frame), anchorId_(std::move(anchorId)) {}

QVCommunityMedalView::~QVCommunityMedalView() {
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

void QVCommunityMedalView::buildViews() {
    goldDataSource_ = std::make_shared<QVCommunityMedalDataSource>();
    activeDataSource_ = std::make_shared<QVCommunityMedalDataSource>();
    const auto size = bounds().size;
    auto self = std::static_pointer_cast<QVCommunityMedalView>(shared_from_this());

    tableView_ = QVTableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setSeparatorColor(gfx::Color::clearColor());
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    tableView_->setDataSource(goldDataSource_);
    shown_ = goldDataSource_;
    tableView_->setContentInset({kHeaderHeight, 0, 0, 0});
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    addSubview(tableView_);

    headerView_ = QVCommunityMedalHeaderView::create({0, 0, ui::Screen::main().bounds().width(), kHeaderHeight});
    std::weak_ptr<QVCommunityMedalView> weak = self;
    headerView_->goldRankAction = [weak] {
        if (auto view = weak.lock()) view->requestToGoldRankList();
    };
    headerView_->activeRankAction = [weak] {
        if (auto view = weak.lock()) view->requestToActiveRankList();
    };
    addSubview(headerView_);

    emptyView_ = QVEmptyView::create({0, kHeaderHeight, size.width, size.height - kHeaderHeight});
    emptyView_->setHidden(true);
    emptyView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(emptyView_);
    setBackgroundColor(gfx::Color::whiteColor().withAlpha(0.98));
}

std::shared_ptr<QVCommunityMedalDataSource> QVCommunityMedalView::currentDataSource() const { return shown_; }

void QVCommunityMedalView::refreshData() {
    headerView_->setSelectIndex(0);
    goldDataSource_->sectionObject()->items().clear();
    activeDataSource_->sectionObject()->items().clear();
    requestToGoldRankList();
}

void QVCommunityMedalView::requestToGoldRankList() { showRanking(goldDataSource_, 0); }

void QVCommunityMedalView::requestToActiveRankList() { showRanking(activeDataSource_, 1); }

void QVCommunityMedalView::showRanking(const std::shared_ptr<QVCommunityMedalDataSource>& source, std::int64_t ranking) {
    shown_ = source;
    tableView_->setDataSource(source);
    // Without an anchor there is nothing to ask for.
    if (source->sectionObject()->items().empty() && !anchorId_.empty()) {
        auto self = std::static_pointer_cast<ui::View>(shared_from_this());
        ui::ProgressHUD::showHUDAddedTo(self, true);
        std::weak_ptr<QVCommunityMedalView> weak = std::static_pointer_cast<QVCommunityMedalView>(self);
        source->loadData(
            [weak](bool success, const std::optional<base::Error>&) {
                auto view = weak.lock();
                if (!view) return;
                ui::ProgressHUD::hideAllHUDsForView(*view, true);
                if (success) view->reloadData();
            },
            ranking, anchorId_);
    }
    headerView_->setSelectIndex(ranking);
    reloadData();
}

void QVCommunityMedalView::reloadData() {
    auto source = currentDataSource();
    if (source && !source->sectionObject()->items().empty()) {
        emptyView_->setHidden(true);
    } else {
        emptyView_->setHidden(false);
        emptyView_->setEmptyTitle(headerView_->selectIndex() == 0 ? "暂无消费排行" : "暂无活跃排行");
    }
    tableView_->reloadData();
    tableView_->setContentOffset({0, -tableView_->contentInset().top});
}

std::optional<double> QVCommunityMedalView::heightForRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath) {
    auto source = currentDataSource();
    if (!source) return std::nullopt;
    return source->rowHeightAtIndexPath(tableView, indexPath);
}
