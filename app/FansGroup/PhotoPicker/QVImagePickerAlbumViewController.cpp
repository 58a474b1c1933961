#include "app/FansGroup/PhotoPicker/QVImagePickerAlbumViewController.h"

#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerView.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVImagePickerAlbumViewController)

std::shared_ptr<QVImagePickerAlbumViewController> QVImagePickerAlbumViewController::create() {
    return std::make_shared<QVImagePickerAlbumViewController>();
}

QVImagePickerAlbumViewController::QVImagePickerAlbumViewController() { setHidesNavigationBarWhenPushed(*this, true); }

void QVImagePickerAlbumViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    pickerView_ = QVPhotoPickerView::create(view()->bounds());
    pickerView_->setDelegate(std::static_pointer_cast<QVImagePickerAlbumViewController>(self()));
    pickerView_->setIsMultipleSelected(true);
    pickerView_->setMaxMunNumberOfSelection(kMaximumPictures);
    view()->addSubview(pickerView_);
}

void QVImagePickerAlbumViewController::photoPickerDidSelected(QVPhotoPickerView&,
                                                              std::vector<std::shared_ptr<QVALAsset>>& assets) {
    auto navigation = std::dynamic_pointer_cast<QVImagePickerNavController>(navigationController());
    if (!navigation || assets.empty()) return;
    // A copy: the delegate usually dismisses the controller, and the grid's list with it.
    const std::vector<std::shared_ptr<QVALAsset>> picked = assets;
    navigation->finishPickedAssets(picked);
}

void QVImagePickerAlbumViewController::photoPickerClosed(QVPhotoPickerView&) {
    if (auto navigation = std::dynamic_pointer_cast<QVImagePickerNavController>(navigationController()))
        navigation->cancelPickedAssets();
}
