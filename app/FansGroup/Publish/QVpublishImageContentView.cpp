#include "app/FansGroup/Publish/QVpublishImageContentView.h"

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/Publish/QVpublishImageCell.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/gfx/Image.h"

namespace {

constexpr const char* kPublishImageCellIdentifier = "QVpublishImageCell";

std::shared_ptr<ui::CollectionViewFlowLayout> publishImageLayout(double width) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    const double side = (width - 24) / QVpublishImageContentView::kColumns;
    layout->itemSize = {side, side};
    layout->minimumLineSpacing = QVpublishImageContentView::kSpacing;
    layout->minimumInteritemSpacing = QVpublishImageContentView::kSpacing;
    layout->sectionInset = {0, 2, 4, 2};
    layout->scrollDirection = ui::CollectionViewScrollDirection::Vertical;
    return layout;
}

} // namespace

std::shared_ptr<QVpublishImageContentView> QVpublishImageContentView::create(const gfx::Rect& frame) {
    auto grid = std::make_shared<QVpublishImageContentView>(frame, publishImageLayout(frame.width()));
    grid->build();
    return grid;
}

QVpublishImageContentView::QVpublishImageContentView(const gfx::Rect& frame,
                                                     std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout)) {}

void QVpublishImageContentView::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    setScrollEnabled(false);
    auto self = std::static_pointer_cast<QVpublishImageContentView>(sharedView());
    setDataSource(self);
    setDelegate(self);
    registerCellClass<QVpublishImageCell>(kPublishImageCellIdentifier);
    addPlaceholder_ = ImageQVAdd::imageWithColor(QVColorFromRGBA(237, 237, 237, 1));
}

void QVpublishImageContentView::reloadData(const std::vector<std::shared_ptr<QVALAsset>>& pictures) {
    assets_.clear();
    assets_.push_back(addPlaceholder_);
    for (const auto& picture : pictures) assets_.push_back(picture);
    ui::CollectionView::reloadData();
}

void QVpublishImageContentView::selectItem(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= assets_.size()) return;
    if (auto block = selectBlock_) block(index);
}

int QVpublishImageContentView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(assets_.size());
}

std::shared_ptr<ui::CollectionViewCell> QVpublishImageContentView::cellForItemAtIndexPath(ui::CollectionView&,
                                                                                         const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVpublishImageCell>(dequeueReusableCell(kPublishImageCellIdentifier, path));
    if (!cell) return nullptr;
    const auto item = static_cast<std::size_t>(path.item());
    if (item < assets_.size()) cell->setObject(assets_[item]);
    std::weak_ptr<QVpublishImageContentView> weak = std::static_pointer_cast<QVpublishImageContentView>(sharedView());
    cell->setCloseBlock([weak](const base::ObjectPtr& object) {
        auto grid = weak.lock();
        if (!grid) return;
        if (auto block = grid->closeBlock_) block(object);
    });
    return cell;
}

void QVpublishImageContentView::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) {
    deselectItemAtIndexPath(path, false);
    selectItem(path.item());
}
