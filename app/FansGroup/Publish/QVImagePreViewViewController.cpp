#include "app/FansGroup/Publish/QVImagePreViewViewController.h"

#include <cmath>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/Publish/QVImagePickerButtomTool.h"
#include "app/FansGroup/Publish/QVImagePreViewTopTool.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/NavigationController.h"

QV_REGISTER_CLASS(QVImagePreViewViewController)

std::shared_ptr<QVImagePreViewViewController> QVImagePreViewViewController::create() {
    return std::make_shared<QVImagePreViewViewController>();
}

std::shared_ptr<QVImagePreViewViewController> QVImagePreViewViewController::initWithPreViewType(bool canDelete) {
    auto preview = create();
    preview->canDelete_ = canDelete;
    return preview;
}

QVImagePreViewViewController::QVImagePreViewViewController() { setHidesNavigationBarWhenPushed(*this, true); }

void QVImagePreViewViewController::showFromPhotoList(QVPhotoListView& grid,
                                                     const std::vector<std::shared_ptr<QVALAsset>>& assets,
                                                     std::int64_t index) {
    auto controller = viewController(grid);
    auto navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation) return;
    auto preview = create();
    preview->setMaxSelectCount(grid.maxMunNumberOfSelection());
    preview->setSelectedCount(grid.requestToSelectedCount());
    preview->setSelectDelegate(std::static_pointer_cast<QVPhotoListView>(grid.self()));
    preview->setAssets(assets, index);
    navigation->pushViewController(preview, true);
}

void QVImagePreViewViewController::showForDeleting(ui::ViewController& owner,
                                                   std::weak_ptr<QVAssetSelectProtocol> selection,
                                                   const std::vector<std::shared_ptr<QVALAsset>>& assets,
                                                   std::int64_t index) {
    auto navigation = owner.navigationController();
    if (!navigation) return;
    auto preview = initWithPreViewType(true);
    preview->setMaxSelectCount(kDeletingMaximum);
    preview->setSelectedCount(static_cast<std::int64_t>(assets.size()));
    preview->setSelectDelegate(std::move(selection));
    preview->setAssets(assets, index);
    navigation->pushViewController(preview, true);
}

std::shared_ptr<QVImagePreViewViewController> QVImagePreViewViewController::me() {
    return std::static_pointer_cast<QVImagePreViewViewController>(self());
}

void QVImagePreViewViewController::setAssets(const std::vector<std::shared_ptr<QVALAsset>>& assets,
                                             std::int64_t currentIndex) {
    for (const auto& asset : assets)
        if (asset) assetsArray_.push_back(asset);
    beginIndex_ = currentIndex;
}

void QVImagePreViewViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStatusBarHidden(true);
    view()->setBackgroundColor(gfx::Color::blackColor());
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    const gfx::Size screen = DeviceQVAdd::screenSize();
    auto self = me();

    flowLayout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    flowLayout_->itemSize = screen;
    flowLayout_->minimumLineSpacing = 0;
    flowLayout_->minimumInteritemSpacing = 0;
    flowLayout_->sectionInset = {0, 0, 0, 0};
    flowLayout_->scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    collectionView_ = ui::CollectionView::create({0, 0, screen.width, screen.height}, flowLayout_);
    collectionView_->setBackgroundColor(gfx::Color::clearColor());
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    collectionView_->registerCellClass<QVImagePreViewCell>(kCellIdentifier);
    view()->addSubview(collectionView_);
    view()->sendSubviewToBack(collectionView_);

    if (!canDelete_) {
        buttomTool_ = QVImagePickerButtomTool::create(
            {0, screen.height - QVImagePickerButtomTool::kHeight, screen.width, QVImagePickerButtomTool::kHeight});
        buttomTool_->setDelegate(self);
        buttomTool_->setMaxSelectCount(maxSelectCount_);
        buttomTool_->setSelectedCount(selectedCount_);
        view()->addSubview(buttomTool_);
    }

    topTool_ = QVImagePreViewTopTool::create({0, 0, screen.width, QVImagePreViewTopTool::kHeight});
    topTool_->setDeletePreViewTar(canDelete_);
    topTool_->setSelectedCount(selectedCount_);
    topTool_->setMaxSelectCount(maxSelectCount_);
    std::weak_ptr<QVImagePreViewViewController> weak = self;
    topTool_->setBackBtnClickBlock([weak] {
        auto preview = weak.lock();
        if (!preview) return;
        if (auto navigation = preview->navigationController()) navigation->popViewController(true);
    });
    topTool_->setSelectBtnClickBlock([weak] {
        if (auto preview = weak.lock()) preview->selectCurrentAsset();
    });
    topTool_->setDeleteBtnClickBlock([weak] {
        if (auto preview = weak.lock()) preview->deleteCurrentAsset();
    });
    view()->addSubview(topTool_);

    collectionView_->reloadData();
    showPage(beginIndex_);
}

void QVImagePreViewViewController::showPage(std::int64_t index) {
    if (index >= 0 && index < static_cast<std::int64_t>(assetsArray_.size()))
        collectionView_->scrollToItemAtIndexPath({0, static_cast<int>(index)},
                                                 ui::CollectionViewScrollPosition::CenteredHorizontally, false);
    setCurrentPageIndex(index);
}

std::shared_ptr<QVALAsset> QVImagePreViewViewController::currentAsset() const {
    if (beginIndex_ < 0 || beginIndex_ >= static_cast<std::int64_t>(assetsArray_.size())) return nullptr;
    return assetsArray_[static_cast<std::size_t>(beginIndex_)];
}

void QVImagePreViewViewController::setCurrentPageIndex(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(assetsArray_.size())) return;
    beginIndex_ = index;
    if (topTool_) topTool_->setIsSelected(assetsArray_[static_cast<std::size_t>(index)]->isSlected(), false);
    if (canDelete_) updateTopTool();
}

void QVImagePreViewViewController::updateTopTool() {
    if (!topTool_) return;
    topTool_->setCurrentPage(beginIndex_ < selectedCount_ ? beginIndex_ + 1 : selectedCount_, selectedCount_);
}

void QVImagePreViewViewController::selectCurrentAsset() {
    auto asset = currentAsset();
    if (!asset) return;
    auto delegate = selectDelegate();
    if (asset->isSlected()) {
        asset->setIsSlected(false);
        topTool_->setIsSelected(false, false);
    } else if (delegate && delegate->canSelectAsset(true)) {
        asset->setIsSlected(true);
        topTool_->setIsSelected(true, true);
    }
    if (!delegate) return;
    delegate->requestToChangeSelect(asset);
    selectedCount_ = delegate->requestToSelectedCount();
    topTool_->setSelectedCount(selectedCount_);
    if (buttomTool_) buttomTool_->setSelectedCount(selectedCount_);
}

void QVImagePreViewViewController::deleteCurrentAsset() {
    auto asset = currentAsset();
    if (!asset) return;
    auto keep = me();
    asset->setIsSlected(false);
    if (auto delegate = selectDelegate()) {
        delegate->requestToChangeSelect(asset);
        selectedCount_ = delegate->requestToSelectedCount();
        topTool_->setSelectedCount(selectedCount_);
    }
    updateTopTool();
    assetsArray_.erase(assetsArray_.begin() + beginIndex_);
    if (assetsArray_.empty()) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    // After the last page goes, the new last page is the current one.
    const auto last = static_cast<std::int64_t>(assetsArray_.size()) - 1;
    if (beginIndex_ > last) beginIndex_ = last;
    collectionView_->reloadData();
    showPage(beginIndex_);
}

int QVImagePreViewViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(assetsArray_.size());
}

std::shared_ptr<ui::CollectionViewCell> QVImagePreViewViewController::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVImagePreViewCell>(view.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) return nullptr;
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(assetsArray_.size()))
        cell->setQvAsset(assetsArray_[static_cast<std::size_t>(indexPath.row)]);
    cell->setCellDelegate(me());
    return cell;
}

void QVImagePreViewViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != collectionView_.get()) return;
    const double width = scrollView.bounds().width();
    if (!(width > 0)) return;
    const double p = scrollView.contentOffset().x / width;
    const double whole = std::trunc(p);
    setCurrentPageIndex(static_cast<std::int64_t>(whole) + (p - whole >= 0.5 ? 1 : 0));
}

void QVImagePreViewViewController::requestToConfirm() {
    auto delegate = std::dynamic_pointer_cast<QVImagePickerButtomToolProtocol>(selectDelegate());
    if (delegate) delegate->requestToConfirm();
}

void QVImagePreViewViewController::didImagePreViewSingleTap() { hidenToolBar(topTool_ && topTool_->frame().minY() >= 0); }

void QVImagePreViewViewController::hidenToolBar(bool hide) {
    if (!topTool_) return;
    const double screenHeight = DeviceQVAdd::screenSize().height;
    auto top = topTool_;
    auto bottom = buttomTool_;
    ui::View::animate(kBarsSeconds, [&] {
        gfx::Rect frame = top->frame();
        frame.origin.y = hide ? -frame.height() : 0;
        top->setFrame(frame);
        if (!bottom) return;
        frame = bottom->frame();
        frame.origin.y = hide ? screenHeight : screenHeight - frame.height();
        bottom->setFrame(frame);
    });
}
