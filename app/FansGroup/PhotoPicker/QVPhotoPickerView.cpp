#include "app/FansGroup/PhotoPicker/QVPhotoPickerView.h"

#include <fmt/format.h>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVALAssetsGroup.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNav.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kPhotoPickerGridBottomInset = 49;
constexpr double kPhotoPickerStatusStrip = 20;
}  // namespace

std::shared_ptr<QVPhotoPickerView> QVPhotoPickerView::defaulyView() { return create(ui::Screen::main().bounds()); }

std::shared_ptr<QVPhotoPickerView> QVPhotoPickerView::create(const gfx::Rect& frame) {
    auto picker = std::make_shared<QVPhotoPickerView>(frame);
    picker->build();
    return picker;
}

QVPhotoPickerView::QVPhotoPickerView(const gfx::Rect& frame) : ui::View(frame) {}

void QVPhotoPickerView::build() {
    const double W = bounds().width();
    const double H = bounds().height();
    auto self = std::static_pointer_cast<QVPhotoPickerView>(sharedView());
    std::weak_ptr<QVPhotoPickerView> weak = self;

    listView_ = QVPhotoListView::create({0, kBarHeight, W, H - kBarHeight});
    listView_->setMy_delegate(weak);
    gfx::EdgeInsets insets = listView_->contentInset();
    insets.bottom = kPhotoPickerGridBottomInset;
    listView_->setContentInset(insets);
    addSubview(listView_);

    photoView_ = QVPhotoGroupView::create({0, kBarHeight, W, H - kBarHeight});
    photoView_->setHidden(true);
    photoView_->setMy_delegate(weak);
    photoView_->setAssetsFilter(assetsFilter_);
    addSubview(photoView_);

    bar_ = QVImagePickerNav::create({0, 0, W, kBarHeight});
    bar_->setCloseBlock([weak] {
        auto picker = weak.lock();
        if (!picker) return;
        if (auto delegate = picker->delegate()) delegate->photoPickerClosed(*picker);
    });
    bar_->setOkBlock([weak] {
        auto picker = weak.lock();
        if (picker) picker->imagePickerWillPublish(picker->listView_->selectAssets());
    });
    bar_->setChangeGroupBlock([weak](bool open) {
        auto picker = weak.lock();
        if (!picker) return;
        if (open) picker->closeGroupView();
        else picker->openGroupView();
    });
    addSubview(bar_);
    photoView_->setupGroup();
}

void QVPhotoPickerView::setIsMultipleSelected(bool multiple) {
    isMultipleSelected_ = multiple;
    listView_->setIsMultipleSelected(multiple);
    bar_->setRightHidden(!multiple);
    const double top = multiple ? 44 : kBarHeight;
    const double H = bounds().height();
    const double W = bounds().width();
    listView_->setFrame({0, top, W, H - top});
    photoView_->setFrame({0, top, W, H - top});
    bar_->setFrame({0, multiple ? -kPhotoPickerStatusStrip : 0, W, kBarHeight});
}

void QVPhotoPickerView::setMaxMunNumberOfSelection(std::int64_t maximum) {
    maxMunNumberOfSelection_ = maximum;
    listView_->setMaxMunNumberOfSelection(maximum);
}

void QVPhotoPickerView::reloadSelectCount(std::int64_t count) {
    reloadSelectAssets(count);
    listView_->qv_reloadData();
}

void QVPhotoPickerView::openGroupView() {
    bar_->setIsOpen(true);
    photoView_->playAnimation(true);
}

void QVPhotoPickerView::closeGroupView() {
    bar_->setIsOpen(false);
    photoView_->playAnimation(false);
}

void QVPhotoPickerView::didSelectGroup(const std::shared_ptr<QVALAssetsGroup>& group) {
    if (!group) return;
    listView_->setAssetsGroup(group);
    if (group->group()) bar_->setTitle(group->group()->name());
    closeGroupView();
    reloadSelectAssets(static_cast<std::int64_t>(listView_->selectAssets().size()));
}

void QVPhotoPickerView::closeGroup() {
    closeGroupView();
    reloadSelectAssets(static_cast<std::int64_t>(listView_->selectAssets().size()));
}

void QVPhotoPickerView::reloadSelectAssets(std::int64_t count) {
    bar_->setRightTitle(fmt::format("{}/{} 确定", count, maxMunNumberOfSelection_), count);
}

void QVPhotoPickerView::imagePickerWillPublish(std::vector<std::shared_ptr<QVALAsset>>& assets) {
    if (assets.empty()) return;
    auto keep = std::static_pointer_cast<QVPhotoPickerView>(sharedView());
    if (auto target = delegate()) target->photoPickerDidSelected(*this, assets);
}
