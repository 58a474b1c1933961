#include "app/Room/Views/QVLandscapeGiftPages.h"

#include "app/BaseUI/QVEmptyView.h"
#include "app/Room/Views/CountCells.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVLandscapeGiftCells.h"
#include "platform/ui/CollectionViewLayout.h"

namespace {

// Made with no size, a page takes a landscape screen's width and 100 points.
gfx::Rect pageFrame(const gfx::Rect& frame) {
    if (frame.width() > 0 && frame.height() > 0) return frame;
    return {0, 0, gift_panel::portraitScreenSize().height, 100};
}

} // namespace

QVLandscapeItemsPage::QVLandscapeItemsPage(const gfx::Rect& frame) : ui::View(pageFrame(frame)) {}

QVLandscapeItemsPage::~QVLandscapeItemsPage() {
    if (collectionView_) {
        collectionView_->setDataSource({});
        collectionView_->setDelegate({});
    }
}

void QVLandscapeItemsPage::build(const char* cellIdentifier) {
    const double s = gift_panel::layoutScale();
    setBackgroundColor(gfx::Color::clearColor());
    followLayout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    followLayout_->scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    followLayout_->minimumInteritemSpacing = 20 * s;
    followLayout_->minimumLineSpacing = 20 * s;
    followLayout_->itemSize = {52 * s, 72 * s};
    followLayout_->sectionInset = {0, 20 * s, 0, 20 * s};
    collectionView_ = ui::CollectionView::create({0, (100 - 72 * s) / 2, bounds().width(), 72 * s}, followLayout_);
    collectionView_->setBackgroundColor(gfx::Color::clearColor());
    collectionView_->setPagingEnabled(false);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setAlwaysBounceHorizontal(true);
    collectionView_->setAlwaysBounceVertical(false);
    auto self = std::static_pointer_cast<QVLandscapeItemsPage>(sharedView());
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    if (std::string(cellIdentifier) == QVLandscapeGiftCollectionViewCell::kReuseIdentifier)
        collectionView_->registerCellClass<QVLandscapeGiftCollectionViewCell>(cellIdentifier);
    else
        collectionView_->registerCellClass<QVLandscapePacketCollectionViewCell>(cellIdentifier);
    collectionView_->registerCellClass<QVCountBackCollectionCell>(QVCountBackCollectionCell::kReuseIdentifier);
    addSubview(collectionView_);
    emptyView_ = QVEmptyView::create(bounds());
    emptyView_->setHidden(true);
    emptyView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(emptyView_);
}

// The strip keeps its top and bottom margins and stretches with the page.
void QVLandscapeItemsPage::layoutSubviews() {
    ui::View::layoutSubviews();
    const double margin = (100 - 72 * gift_panel::layoutScale()) / 2;
    collectionView_->setFrame({0, margin, bounds().width(), bounds().height() - 2 * margin});
    emptyView_->setFrame(bounds());
}

void QVLandscapeItemsPage::showEmpty(const char* title) {
    emptyView_->setEmptyTitle(title);
    emptyView_->setHidden(!dataArray_.empty());
}

int QVLandscapeItemsPage::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(dataArray_.size());
}

// ---- gifts

std::shared_ptr<QVLandscapeGiftCollectionView> QVLandscapeGiftCollectionView::initWithFrame(const gfx::Rect& frame) {
    auto page = std::make_shared<QVLandscapeGiftCollectionView>(frame);
    page->build(QVLandscapeGiftCollectionViewCell::kReuseIdentifier);
    return page;
}

QVLandscapeGiftCollectionView::QVLandscapeGiftCollectionView(const gfx::Rect& frame) : QVLandscapeItemsPage(frame) {}

void QVLandscapeGiftCollectionView::reloadData() {
    const double s = gift_panel::layoutScale();
    followLayout_->sectionInset = {0, hasBack_ ? 0 : 20 * s, 0, 20 * s};
    followLayout_->invalidateLayout();
    showEmpty(kEmptyTitle);
    collectionView_->reloadData();
}

int QVLandscapeGiftCollectionView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(dataArray_.size()) + (hasBack_ ? 1 : 0);
}

std::optional<gfx::Size> QVLandscapeGiftCollectionView::sizeForItemAtIndexPath(ui::CollectionView&,
                                                                               const ui::IndexPath& path) {
    const double s = gift_panel::layoutScale();
    if (hasBack_ && path.item() == 0) return gfx::Size{20 * s + 8, 72 * s};
    return gfx::Size{52 * s, 72 * s};
}

std::shared_ptr<ui::CollectionViewCell> QVLandscapeGiftCollectionView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
    if (hasBack_ && path.item() == 0)
        return view.dequeueReusableCell(QVCountBackCollectionCell::kReuseIdentifier, path);
    auto cell = std::static_pointer_cast<QVLandscapeGiftCollectionViewCell>(
        view.dequeueReusableCell(QVLandscapeGiftCollectionViewCell::kReuseIdentifier, path));
    cell->setIsLiveHouse(isLiveHouse_);
    const auto index = static_cast<std::size_t>(path.item() - (hasBack_ ? 1 : 0));
    if (index < dataArray_.size()) cell->setObject(dataArray_[index]);
    return cell;
}

void QVLandscapeGiftCollectionView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
    if (hasBack_ && path.item() == 0) {
        if (auto block = backBlock) block();
        return;
    }
    auto cell = std::dynamic_pointer_cast<QVLandscapeCollectionViewCell>(view.cellForItemAtIndexPath(path));
    if (cell && selectBlock) selectBlock(*cell);
}

void QVLandscapeGiftCollectionView::scrollViewDidScroll(ui::ScrollView& view) {
    if (hasBack_ && view.contentOffset().x < kPullBack)
        if (auto block = backBlock) block();
}

// ---- packet items

std::shared_ptr<QVLandscapePacketCollectionView> QVLandscapePacketCollectionView::initWithFrame(
    const gfx::Rect& frame) {
    auto page = std::make_shared<QVLandscapePacketCollectionView>(frame);
    page->build(QVLandscapePacketCollectionViewCell::kReuseIdentifier);
    return page;
}

QVLandscapePacketCollectionView::QVLandscapePacketCollectionView(const gfx::Rect& frame)
    : QVLandscapeItemsPage(frame) {}

void QVLandscapePacketCollectionView::reloadData() {
    showEmpty(kEmptyTitle);
    collectionView_->reloadData();
}

std::shared_ptr<ui::CollectionViewCell> QVLandscapePacketCollectionView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = std::static_pointer_cast<QVLandscapePacketCollectionViewCell>(
        view.dequeueReusableCell(QVLandscapePacketCollectionViewCell::kReuseIdentifier, path));
    cell->setIsLiveHouse(isLiveHouse_);
    const auto index = static_cast<std::size_t>(path.item());
    if (index < dataArray_.size()) cell->setObject(dataArray_[index]);
    return cell;
}

void QVLandscapePacketCollectionView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVLandscapeCollectionViewCell>(view.cellForItemAtIndexPath(path));
    if (cell && selectBlock) selectBlock(*cell);
}
