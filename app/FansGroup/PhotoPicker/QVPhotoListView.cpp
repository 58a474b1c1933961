#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVALAssetsGroup.h"
#include "app/FansGroup/PhotoPicker/QVPhotoEmptyView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListCell.h"
#include "app/FansGroup/PhotoPicker/ALAssetCompare.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/PhotoAsset.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr const char* kPhotoListCellIdentifier = "QVPhotoListCell";
constexpr double kPhotoListBottomInset = 49;
constexpr gfx::Color kPhotoListMessageColor = gfx::Color::fromRgb(0xFFD862, 0.9);

std::mutex& photoListHookMutex() {
    static std::mutex mutex;
    return mutex;
}
QVPhotoListView::PreviewPresenter& photoListPreviewPresenter() {
    static QVPhotoListView::PreviewPresenter presenter;
    return presenter;
}
QVPhotoListView::MessagePresenter& photoListMessagePresenter() {
    static QVPhotoListView::MessagePresenter presenter;
    return presenter;
}

std::shared_ptr<ui::CollectionViewFlowLayout> photoListLayout(double width) {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    const double side = (width - 20) / 4;
    layout->itemSize = {side, side};
    layout->minimumLineSpacing = QVPhotoListView::kSpacing;
    layout->minimumInteritemSpacing = QVPhotoListView::kSpacing;
    layout->sectionInset = {QVPhotoListView::kSpacing, QVPhotoListView::kSpacing, QVPhotoListView::kSpacing,
                            QVPhotoListView::kSpacing};
    layout->scrollDirection = ui::CollectionViewScrollDirection::Vertical;
    return layout;
}

// The picture's pixel size as stored (the bounded decode would understate it).
gfx::Size photoListOriginalPixels(const QVALAsset& record) {
    if (const auto& photo = record.imageFromCamera())
        return {photo->size().width * photo->scale(), photo->size().height * photo->scale()};
    if (record.asset()) {
        if (auto dimensions = record.asset()->dimensions()) return *dimensions;
    }
    if (auto image = record.image()) return {image->size().width * image->scale(), image->size().height * image->scale()};
    return {};
}

} // namespace

void QVPhotoListView::setPreviewPresenter(PreviewPresenter presenter) {
    std::lock_guard lock(photoListHookMutex());
    photoListPreviewPresenter() = std::move(presenter);
}

void QVPhotoListView::setMessagePresenter(MessagePresenter presenter) {
    std::lock_guard lock(photoListHookMutex());
    photoListMessagePresenter() = std::move(presenter);
}

std::shared_ptr<QVPhotoListView> QVPhotoListView::create(const gfx::Rect& frame) {
    auto grid = std::make_shared<QVPhotoListView>(frame, photoListLayout(frame.width()));
    grid->build();
    return grid;
}

QVPhotoListView::QVPhotoListView(const gfx::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout)) {}

void QVPhotoListView::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    auto self = std::static_pointer_cast<QVPhotoListView>(sharedView());
    setDataSource(self);
    setDelegate(self);
    registerCellClass<QVPhotoListCell>(kPhotoListCellIdentifier);
    emptyView_ = QVPhotoEmptyView::create({0, 0, QVPhotoEmptyView::kWidth, QVPhotoEmptyView::kHeight});
    emptyView_->setHidden(true);
    addSubview(emptyView_);
    cameraPlaceholder_ = ImageQVAdd::imageWithColor(gfx::Color::fromRgb(0xFFC805));
}

void QVPhotoListView::layoutSubviews() {
    ui::CollectionView::layoutSubviews();
    if (!emptyView_) return;
    const gfx::Rect bounds = this->bounds();
    emptyView_->setFrame({bounds.minX() + (bounds.width() - QVPhotoEmptyView::kWidth) / 2,
                          bounds.minY() + (bounds.height() - QVPhotoEmptyView::kHeight - kPhotoListBottomInset) / 2,
                          QVPhotoEmptyView::kWidth, QVPhotoEmptyView::kHeight});
}

void QVPhotoListView::setAssetsGroup(std::shared_ptr<QVALAssetsGroup> group) {
    assetsGroup_ = std::move(group);
    setupAssets();
}

void QVPhotoListView::setIsMultipleSelected(bool multiple) {
    isMultipleSelected_ = multiple;
    setupAssets();
}

void QVPhotoListView::qv_reloadData() {
    emptyView_->setHidden(!assets_.empty());
    setNeedsLayout();
    reloadData();
}

void QVPhotoListView::setupAssets() {
    if (!assetsGroup_) {
        qv_reloadData();
        return;
    }
    assets_.clear();
    assets_.push_back(cameraPlaceholder_);
    for (const auto& photo : assetsGroup_->cameraAssets()) assets_.push_back(photo);
    std::vector<std::shared_ptr<QVALAsset>> listed;
    if (const auto& album = assetsGroup_->group()) {
        for (const auto& asset : album->assets()) {
            bool matched = false;
            for (const auto& selected : selectAssets_) {
                if (selected->asset() && ::isEqual(selected->asset().get(), asset.get())) {
                    listed.push_back(selected);
                    matched = true;
                }
            }
            if (matched) continue;
            auto record = QVALAsset::initWithAsset(asset);
            record->setIsMultipleSelected(isMultipleSelected_);
            listed.push_back(record);
        }
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return (a->asset() ? a->asset()->date() : 0) > (b->asset() ? b->asset()->date() : 0);
    });
    assets_.insert(assets_.end(), listed.begin(), listed.end());
    scrollRectToVisible({0, 0, 1, 1}, true);
    qv_reloadData();
}

int QVPhotoListView::numberOfItemsInSection(ui::CollectionView&, int) { return static_cast<int>(assets_.size()); }

std::shared_ptr<ui::CollectionViewCell> QVPhotoListView::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVPhotoListCell>(view.dequeueReusableCell(kPhotoListCellIdentifier, indexPath));
    if (!cell) return nullptr;
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(assets_.size()))
        cell->setObject(assets_[static_cast<std::size_t>(indexPath.row)]);
    cell->setMy_delegate(std::static_pointer_cast<QVPhotoListView>(sharedView()));
    return cell;
}

void QVPhotoListView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    view.deselectItemAtIndexPath(indexPath, false);
    selectItem(indexPath.row);
}

void QVPhotoListView::selectItem(int item) {
    if (item < 0 || item >= static_cast<int>(assets_.size())) return;
    auto keep = std::static_pointer_cast<QVPhotoListView>(sharedView());
    if (item == 0) {
        if (static_cast<std::int64_t>(selectAssets_.size()) >= maxMunNumberOfSelection_) {
            showMaximumMessage();
            return;
        }
        imagePicker_ = QVImagePickerNavController::initWithDefault(0);
        imagePicker_->setImagePickerNavDelegate(keep);
        imagePicker_->openCamara(viewController(*this));
        return;
    }
    auto record = std::dynamic_pointer_cast<QVALAsset>(assets_[static_cast<std::size_t>(item)]);
    if (!record) return;
    if (isMultipleSelected_) {
        PreviewPresenter presenter;
        {
            std::lock_guard lock(photoListHookMutex());
            presenter = photoListPreviewPresenter();
        }
        if (!presenter) {
            spdlog::info("no preview screen to show the picture in");
            return;
        }
        std::vector<std::shared_ptr<QVALAsset>> pages;
        for (const auto& object : assets_)
            if (auto page = std::dynamic_pointer_cast<QVALAsset>(object)) pages.push_back(page);
        presenter(*this, pages, item - 1);
        return;
    }
    const gfx::Size pixels = photoListOriginalPixels(*record);
    if (pixels.width < kMinimumPixels || pixels.height < kMinimumPixels) {
        showMessage(kSizeMessage);
        return;
    }
    std::vector<std::shared_ptr<QVALAsset>> picked{record};
    if (auto delegate = my_delegate_.lock()) delegate->imagePickerWillPublish(picked);
}

void QVPhotoListView::didSelected(QVPhotoListCell& cell) {
    if (!isMultipleSelected_) return;
    auto record = std::dynamic_pointer_cast<QVALAsset>(cell.object());
    if (!record) return;
    if (record->isSlected()) {
        record->setIsSlected(false);
        std::erase(selectAssets_, record);
        cell.playAnimation();
    } else if (static_cast<std::int64_t>(selectAssets_.size()) < maxMunNumberOfSelection_) {
        record->setIsSlected(true);
        selectAssets_.push_back(record);
        cell.playAnimation();
    } else {
        showMaximumMessage();
    }
    if (auto delegate = my_delegate_.lock()) delegate->reloadSelectAssets(static_cast<std::int64_t>(selectAssets_.size()));
}

void QVPhotoListView::requestToChangeSelect(const std::shared_ptr<QVALAsset>& asset) {
    if (!asset) return;
    if (asset->isSlected()) {
        if (std::find(selectAssets_.begin(), selectAssets_.end(), asset) == selectAssets_.end())
            selectAssets_.push_back(asset);
    } else {
        std::erase(selectAssets_, asset);
    }
    if (auto delegate = my_delegate_.lock()) delegate->reloadSelectAssets(static_cast<std::int64_t>(selectAssets_.size()));
    qv_reloadData();
}

std::int64_t QVPhotoListView::requestToSelectedCount() { return static_cast<std::int64_t>(selectAssets_.size()); }

bool QVPhotoListView::canSelectAsset(bool showMessageNow) {
    if (static_cast<std::int64_t>(selectAssets_.size()) < maxMunNumberOfSelection_) return true;
    if (showMessageNow) showMaximumMessage();
    return false;
}

void QVPhotoListView::requestToConfirm() {
    auto keep = std::static_pointer_cast<QVPhotoListView>(sharedView());
    if (auto controller = viewController(*this)) {
        if (auto navigation = controller->navigationController()) navigation->popViewController(false);
    }
    if (auto delegate = my_delegate_.lock()) delegate->imagePickerWillPublish(selectAssets_);
}

void QVPhotoListView::imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                                 const std::shared_ptr<gfx::Image>& image) {
    auto keep = std::static_pointer_cast<QVPhotoListView>(sharedView());
    if (imagePicker_) imagePicker_->imagePickerControllerDidFinishPickingMediaWithInfo(picker, image);
    base::NotificationCenter::defaultCenter().postOnMainThread(kCameraStatusClosedNotification);
}

void QVPhotoListView::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewController(
        true, [] { base::NotificationCenter::defaultCenter().postOnMainThread(kCameraStatusClosedNotification); });
}

void QVPhotoListView::imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController&,
                                                                      const std::shared_ptr<gfx::Image>& photo) {
    auto delegate = my_delegate_.lock();
    if (!delegate || !photo) return;
    auto record = QVALAsset::initWithFromCameraImage(photo);
    record->setIsMultipleSelected(isMultipleSelected_);
    record->setIsSlected(true);
    if (assetsGroup_) assetsGroup_->cameraAssets().push_back(record);
    selectAssets_.push_back(record);
    setupAssets();
    delegate->reloadSelectAssets(static_cast<std::int64_t>(selectAssets_.size()));
    delegate->imagePickerWillPublish(selectAssets_);
}

void QVPhotoListView::showMaximumMessage() {
    showMessage(fmt::format("你最多只能选择{}张照片", maxMunNumberOfSelection_));
}

void QVPhotoListView::showMessage(const std::string& text) {
    MessagePresenter presenter;
    {
        std::lock_guard lock(photoListHookMutex());
        presenter = photoListMessagePresenter();
    }
    if (presenter) presenter(kPhotoListMessageColor, text, 0);
    else spdlog::info("picker message: {}", text);
}
