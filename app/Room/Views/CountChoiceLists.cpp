#include "app/Room/Views/CountChoiceLists.h"

#include "app/Room/Views/CountCells.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Label.h"

CountChoiceList::CountChoiceList(const gfx::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout)) {}

void CountChoiceList::build() {
    panGestureRecognizer();
    auto self = std::static_pointer_cast<CountChoiceList>(sharedView());
    setDataSource(self);
    setDelegate(self);
    setBackgroundColor(gfx::Color::clearColor());
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setAlwaysBounceVertical(true);
    setPagingEnabled(false);
}

void CountChoiceList::setPacketDescText(std::optional<std::string> text) {
    packetDescText_ = std::move(text);
    collectionViewLayout()->invalidateLayout();
}

int CountChoiceList::numberOfItemsInSection(ui::CollectionView&, int) { return static_cast<int>(dataArray_.size()); }

std::shared_ptr<ui::CollectionViewCell> CountChoiceList::cellForItemAtIndexPath(ui::CollectionView&,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = dequeueReusableCell(cellIdentifier(), indexPath);
    const auto row = static_cast<std::size_t>(indexPath.item());
    fillCell(*cell, row < dataArray_.size() ? dataArray_[row] : nullptr);
    presentList_.push_back(cell);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> CountChoiceList::viewForSupplementaryElementOfKind(
    ui::CollectionView&, const std::string& kind, const ui::IndexPath& indexPath) {
    if (kind != ui::kCollectionElementKindSectionHeader || !packetDescText_) return nullptr;
    auto header = dequeueReusableSupplementaryView(kind, headerIdentifier(), indexPath);
    if (header) fillHeader(*header, *packetDescText_);
    return header;
}

std::optional<gfx::Size> CountChoiceList::referenceSizeForHeaderInSection(ui::CollectionView&, int) {
    return gfx::Size(bounds().width(), packetDescText_ ? headerHeight() : 0);
}

void CountChoiceList::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    auto cell = ui::CollectionView::cellForItemAtIndexPath(indexPath);
    if (!cell || !selectBlock_) return;
    const auto row = static_cast<std::size_t>(indexPath.item());
    auto block = selectBlock_;
    block(*cell, row < dataArray_.size() ? dataArray_[row] : nullptr);
}

// ---- QVCountCollectionCardView

std::shared_ptr<QVCountCollectionCardView> QVCountCollectionCardView::create(const gfx::Rect& frame) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->scrollDirection = ui::CollectionViewScrollDirection::Vertical;
    layout->itemSize = {gift_panel::portraitScreenSize().width / 3, kRowHeight};
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = {};
    auto list = std::make_shared<QVCountCollectionCardView>(frame, layout);
    list->build();
    list->setScrollEnabled(false);
    list->registerCellClass<CountCell>(CountCell::kReuseIdentifier);
    list->registerSupplementaryClass([] { return std::make_shared<CountCardHeaderView>(); },
                                     ui::kCollectionElementKindSectionHeader, CountCardHeaderView::kReuseIdentifier);
    return list;
}

const char* QVCountCollectionCardView::cellIdentifier() const { return CountCell::kReuseIdentifier; }
const char* QVCountCollectionCardView::headerIdentifier() const { return CountCardHeaderView::kReuseIdentifier; }

void QVCountCollectionCardView::fillCell(ui::CollectionViewCell& cell, const base::ObjectPtr& choice) {
    if (auto count = dynamic_cast<CountCell*>(&cell)) count->setData(choice);
}

void QVCountCollectionCardView::fillHeader(ui::CollectionReusableView& header, const std::string& text) {
    if (auto view = dynamic_cast<CountCardHeaderView*>(&header)) view->descLabel()->setText(text);
}

// ---- PresentCollectionCardView

std::shared_ptr<PresentCollectionCardView> PresentCollectionCardView::create(const gfx::Rect& frame) {
    const double scale = gift_panel::layoutScale();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->scrollDirection = ui::CollectionViewScrollDirection::Vertical;
    layout->itemSize = {46 * scale, 64 * scale};
    layout->minimumLineSpacing = 10 * scale;
    layout->sectionInset = {10 * scale, 20 * scale, 0, 20 * scale};
    auto list = std::make_shared<PresentCollectionCardView>(frame, layout);
    list->build();
    list->setCornerRadius(2.5);
    list->registerCellClass<PresentCountCell>(PresentCountCell::kReuseIdentifier);
    list->registerSupplementaryClass([] { return std::make_shared<PresentCountCardHeaderView>(); },
                                     ui::kCollectionElementKindSectionHeader,
                                     PresentCountCardHeaderView::kReuseIdentifier);
    return list;
}

const char* PresentCollectionCardView::cellIdentifier() const { return PresentCountCell::kReuseIdentifier; }
const char* PresentCollectionCardView::headerIdentifier() const { return PresentCountCardHeaderView::kReuseIdentifier; }
double PresentCollectionCardView::headerHeight() const { return 30 * gift_panel::layoutScale(); }

void PresentCollectionCardView::fillCell(ui::CollectionViewCell& cell, const base::ObjectPtr& choice) {
    if (auto badge = dynamic_cast<PresentCountCell*>(&cell)) badge->setData(choice);
}

void PresentCollectionCardView::fillHeader(ui::CollectionReusableView& header, const std::string& text) {
    if (auto view = dynamic_cast<PresentCountCardHeaderView*>(&header)) view->descLabel()->setText(text);
}
