#include "app/HomeSource/HomeFeedListView.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {
constexpr const char* kHomeFeedCellId = "HomeFeedRowCell";
}

HomeFeedListView::HomeFeedListView(const gfx::Rect& frame) : BaseVUNRefreshView(frame) {}
HomeFeedListView::~HomeFeedListView() = default;

std::shared_ptr<HomeFeedListView> HomeFeedListView::create(const gfx::Rect& frame, Loader loader,
                                                           std::function<void(const HomeFeedRow&)> onSelect) {
    auto list = std::make_shared<HomeFeedListView>(frame);
    list->loader_ = std::move(loader);
    list->onSelect_ = std::move(onSelect);
    list->tableView_ = ui::TableView::create({0, 0, frame.size.width, frame.size.height});
    list->tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(list));
    list->tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(list));
    list->addSubview(list->tableView_);
    list->setupRefresh(list->tableView_);
    return list;
}

void HomeFeedListView::refreshAction() {
    ++refreshCount_;
    if (!loader_) {
        endRefresh();
        return;
    }
    std::weak_ptr<HomeFeedListView> weakSelf = std::static_pointer_cast<HomeFeedListView>(shared_from_this());
    loader_([weakSelf](std::vector<HomeFeedRow> rows, const std::optional<base::Error>& error) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (!error) self->rows_ = std::move(rows);
        self->tableView_->reloadData();
        self->endRefresh();
        if (self->loadEnded_) self->loadEnded_(error);
    });
}

void HomeFeedListView::layoutSubviews() {
    BaseVUNRefreshView::layoutSubviews();
    if (tableView_) tableView_->setFrame(bounds());
}

int HomeFeedListView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(rows_.size()); }

std::shared_ptr<ui::TableViewCell> HomeFeedListView::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell(kHomeFeedCellId);
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kHomeFeedCellId);
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < rows_.size())
        cell->textLabel()->setText(rows_[static_cast<std::size_t>(path.row)].title);
    return cell;
}

void HomeFeedListView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= rows_.size() || !onSelect_) return;
    onSelect_(rows_[static_cast<std::size_t>(path.row)]);
}

void HomeFeedListView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    BaseVUNRefreshView::scrollViewDidScroll(scrollView);
}
void HomeFeedListView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) {
    BaseVUNRefreshView::scrollViewDidEndDragging(scrollView, decelerate);
}
void HomeFeedListView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    BaseVUNRefreshView::scrollViewDidEndDecelerating(scrollView);
}
