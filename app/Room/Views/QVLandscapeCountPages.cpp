#include "app/Room/Views/QVLandscapeCountPages.h"

#include <cmath>

#include "app/BaseUI/QVEmptyView.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/Views/CountCells.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVLandscapeGiftCells.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Label.h"

using gift_panel::hex;

namespace {

std::shared_ptr<ui::CollectionView> landscapeStrip(const gfx::Rect& frame,
                                                   const std::shared_ptr<ui::CollectionViewFlowLayout>& layout) {
    auto strip = ui::CollectionView::create(frame, layout);
    strip->setBackgroundColor(gfx::Color::clearColor());
    strip->setPagingEnabled(false);
    strip->setAlwaysBounceHorizontal(true);
    strip->setAlwaysBounceVertical(false);
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    return strip;
}

} // namespace

// ---- counts

std::shared_ptr<QVLandscapeCountCollectionView> QVLandscapeCountCollectionView::initWithFrame(const gfx::Rect& frame) {
    auto page = std::make_shared<QVLandscapeCountCollectionView>(frame);
    page->build();
    return page;
}

QVLandscapeCountCollectionView::QVLandscapeCountCollectionView(const gfx::Rect& frame) : ui::View(frame) {}

QVLandscapeCountCollectionView::~QVLandscapeCountCollectionView() {
    if (collectionView_) {
        collectionView_->setDataSource({});
        collectionView_->setDelegate({});
    }
}

void QVLandscapeCountCollectionView::build() {
    const double s = gift_panel::layoutScale();
    followLayout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    followLayout_->scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    followLayout_->minimumInteritemSpacing = 20 * s;
    followLayout_->minimumLineSpacing = 20 * s;
    followLayout_->sectionInset = {0, 0, 0, 20 * s};
    const double h = bounds().height();
    collectionView_ = landscapeStrip({0, (h - 72 * s) / 2, bounds().width(), 72 * s}, followLayout_);
    auto self = std::static_pointer_cast<QVLandscapeCountCollectionView>(sharedView());
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    collectionView_->registerCellClass<QVLandscapeCountCollectionViewCell>(
        QVLandscapeCountCollectionViewCell::kReuseIdentifier);
    collectionView_->registerCellClass<QVCountBackCollectionCell>(QVCountBackCollectionCell::kReuseIdentifier);
    addSubview(collectionView_);
    reloadData();
}

void QVLandscapeCountCollectionView::reloadData() { collectionView_->reloadData(); }

void QVLandscapeCountCollectionView::clearAllSelectStatus() {
    for (const auto& entry : dataArray_) entry->isSelected = false;
    for (const auto& cell : collectionView_->visibleCells())
        if (auto count = std::dynamic_pointer_cast<QVLandscapeCountCollectionViewCell>(cell)) count->setSelect(false);
}

int QVLandscapeCountCollectionView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(dataArray_.size()) + 1;
}

std::optional<gfx::Size> QVLandscapeCountCollectionView::sizeForItemAtIndexPath(ui::CollectionView&,
                                                                                const ui::IndexPath& path) {
    const double s = gift_panel::layoutScale();
    if (path.item() == 0) return gfx::Size{20 * s + 8, 72 * s};
    return gfx::Size{52 * s, 72 * s};
}

std::shared_ptr<ui::CollectionViewCell> QVLandscapeCountCollectionView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
    if (path.item() == 0) return view.dequeueReusableCell(QVCountBackCollectionCell::kReuseIdentifier, path);
    auto cell = std::static_pointer_cast<QVLandscapeCountCollectionViewCell>(
        view.dequeueReusableCell(QVLandscapeCountCollectionViewCell::kReuseIdentifier, path));
    const auto index = static_cast<std::size_t>(path.item() - 1);
    if (index < dataArray_.size()) cell->setObject(dataArray_[index]);
    return cell;
}

void QVLandscapeCountCollectionView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
    if (path.item() == 0) {
        if (auto block = backBlock) block(nullptr);
        return;
    }
    const auto index = static_cast<std::size_t>(path.item() - 1);
    if (index >= dataArray_.size()) return;
    clearAllSelectStatus();
    if (auto cell = std::dynamic_pointer_cast<QVLandscapeCountCollectionViewCell>(view.cellForItemAtIndexPath(path)))
        cell->setSelect(true);
    else
        dataArray_[index]->isSelected = true;
    auto entry = dataArray_[index];
    if (auto block = selectBlock) block(entry, entry->number < 0);
}

void QVLandscapeCountCollectionView::scrollViewDidScroll(ui::ScrollView& view) {
    if (view.contentOffset().x < kPullBack)
        if (auto block = backBlock) block(nullptr);
}

// ---- recipients

std::shared_ptr<QVLandscapeAnchorCollectionView> QVLandscapeAnchorCollectionView::initWithFrame(
    const gfx::Rect& frame) {
    gfx::Rect f = frame;
    if (f.width() <= 0 || f.height() <= 0) f = {0, 0, gift_panel::portraitScreenSize().height, 100};
    auto page = std::make_shared<QVLandscapeAnchorCollectionView>(f);
    page->build();
    return page;
}

QVLandscapeAnchorCollectionView::QVLandscapeAnchorCollectionView(const gfx::Rect& frame) : ui::View(frame) {}

QVLandscapeAnchorCollectionView::~QVLandscapeAnchorCollectionView() {
    if (collectionView_) {
        collectionView_->setDataSource({});
        collectionView_->setDelegate({});
    }
}

void QVLandscapeAnchorCollectionView::build() {
    const double s = gift_panel::layoutScale();
    const double w = bounds().width();
    const double h = bounds().height();
    captionLabel_ = ui::Label::create({0, 0, 29, h});
    captionLabel_->setText(kCaption);
    captionLabel_->setNumberOfLines(7);
    captionLabel_->setFont(gift_panel::systemFont(10));
    captionLabel_->setTextColor(hex(0x828282));
    captionLabel_->setTextAlignment(ui::TextAlignment::Center);
    captionLabel_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(captionLabel_);
    auto divider = ui::View::create({29, 10, 0.5, h - 20});
    divider->setBackgroundColor(hex(0xD6D6D6));
    addSubview(divider);

    followLayout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    followLayout_->scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    followLayout_->minimumInteritemSpacing = 22 * s;
    followLayout_->minimumLineSpacing = 22 * s;
    followLayout_->itemSize = {52 * s, 72 * s};
    followLayout_->sectionInset = {0, 22 * s, 0, 22 * s};
    collectionView_ = landscapeStrip({30, (h - 72 * s) / 2, w - 30, 72 * s}, followLayout_);
    auto self = std::static_pointer_cast<QVLandscapeAnchorCollectionView>(sharedView());
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    collectionView_->registerCellClass<QVLandscapeAnchorCollectionViewCell>(
        QVLandscapeAnchorCollectionViewCell::kReuseIdentifier);
    addSubview(collectionView_);
    reloadData();
}

void QVLandscapeAnchorCollectionView::setDataArray(std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors) {
    dataArray_ = std::move(anchors);
    const double s = gift_panel::layoutScale();
    const double strip = collectionView_->bounds().width();
    const auto n = static_cast<double>(dataArray_.size());
    const double fit = std::floor(strip / (74 * s));
    double inset = 22 * s;
    // Fewer than fit: the row stands centred.
    if (!dataArray_.empty() && n < fit) {
        const double centred = (strip - n * 52 * s - (n - 1) * 22 * s) / 2;
        if (centred >= 0) inset = centred;
    }
    followLayout_->sectionInset = {0, inset, 0, inset};
    followLayout_->invalidateLayout();
}

void QVLandscapeAnchorCollectionView::setEmptyView(std::shared_ptr<QVEmptyView> view) {
    if (emptyView_) emptyView_->removeFromSuperview();
    emptyView_ = std::move(view);
    if (emptyView_) {
        emptyView_->setFrame(bounds());
        emptyView_->setHidden(true);
        addSubview(emptyView_);
    }
}

void QVLandscapeAnchorCollectionView::reloadData() {
    if (emptyView_) {
        emptyView_->setHidden(!dataArray_.empty());
        emptyView_->setEmptyTitle(kEmptyTitle);
    }
    collectionView_->reloadData();
}

void QVLandscapeAnchorCollectionView::clearAllSelectStatus() {
    for (const auto& anchor : dataArray_) anchor->isSelect = false;
    for (const auto& cell : collectionView_->visibleCells())
        if (auto face = std::dynamic_pointer_cast<QVLandscapeAnchorCollectionViewCell>(cell)) face->setSelect(false);
}

int QVLandscapeAnchorCollectionView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(dataArray_.size());
}

std::shared_ptr<ui::CollectionViewCell> QVLandscapeAnchorCollectionView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = std::static_pointer_cast<QVLandscapeAnchorCollectionViewCell>(
        view.dequeueReusableCell(QVLandscapeAnchorCollectionViewCell::kReuseIdentifier, path));
    const auto index = static_cast<std::size_t>(path.item());
    if (index < dataArray_.size()) cell->setObject(dataArray_[index]);
    return cell;
}

void QVLandscapeAnchorCollectionView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVLandscapeAnchorCollectionViewCell>(view.cellForItemAtIndexPath(path));
    if (!cell) return;
    clearAllSelectStatus();
    cell->setSelect(true);
    if (auto block = selectBlock) block(*cell);
}
