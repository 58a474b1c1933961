#include "app/FansGroup/PhotoPicker/QVImagePickerViewController.h"

#include <chrono>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerView.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Image.h"
#include "platform/ui/NavigationController.h"

QV_REGISTER_CLASS(QVImagePickerViewController)

std::shared_ptr<QVImagePickerViewController> QVImagePickerViewController::create() {
    auto screen = std::make_shared<QVImagePickerViewController>();
    screen->pickerView_ = QVPhotoPickerView::defaulyView();
    screen->pickerView_->setDelegate(screen);
    screen->pickerView_->setIsMultipleSelected(false);
    return screen;
}

QVImagePickerViewController::QVImagePickerViewController() { setHidesNavigationBarWhenPushed(*this, true); }

void QVImagePickerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    if (pickerView_) {
        pickerView_->setFrame(view()->bounds());
        view()->addSubview(pickerView_);
    }
}

void QVImagePickerViewController::photoPickerDidSelected(QVPhotoPickerView&,
                                                         std::vector<std::shared_ptr<QVALAsset>>& assets) {
    if (assets.empty() || !assets.front()) return;
    auto image = assets.front()->image();
    if (!image) return;
    auto crop = QVImageCropViewController::create(image);
    crop->setMaskOutlineColor(gfx::Color::whiteColor());
    crop->setMaskOutlineWidth(1);
    crop->setDelegate(std::static_pointer_cast<QVImagePickerViewController>(self()));
    if (auto navigation = navigationController()) navigation->pushViewController(crop, true);
}

void QVImagePickerViewController::photoPickerClosed(QVPhotoPickerView&) { dismissViewController(true); }

void QVImagePickerViewController::imageCropViewControllerDidCropImage(QVImageCropViewController& controller,
                                                                      const std::shared_ptr<gfx::Image>& croppedImage,
                                                                      const gfx::Rect&) {
    if (!croppedImage) return;
    controller.showChrysanthemumHUD(true);
    auto resized = ImageQVAdd::imageByResizeToSize(croppedImage, {kAvatarSide, kAvatarSide});
    std::weak_ptr<QVImagePickerViewController> weakScreen =
        std::static_pointer_cast<QVImagePickerViewController>(self());
    std::weak_ptr<QVImageCropViewController> weakCrop =
        std::static_pointer_cast<QVImageCropViewController>(controller.self());
    uploadRequest_ = HomeRequestManager::sendUploadAvatarRequestWithImage(
        resized, "new",
        [weakScreen, weakCrop, resized](const base::ObjectPtr& data) {
            auto screen = weakScreen.lock();
            auto crop = weakCrop.lock();
            if (!screen || !crop) return;
            if (screen->saveBlock_) screen->saveBlock_(resized);
            if (auto current = QVProfile::currentProfile()) {
                auto profile = std::static_pointer_cast<QVProfile>(current->copy());
                auto address = stringForKey(data, "img120");
                profile->avatarURL = address ? base::URL::URLWithString(address->utf8()) : nullptr;
                QVProfile::setCurrentProfile(profile);
            }
            crop->removeAllHUDViews(false);
            crop->showTimedHUD(true, "上传成功");
            base::DispatchQueue::main().after(std::chrono::duration_cast<base::Duration>(
                                                  std::chrono::duration<double>(kDismissDelaySeconds)),
                                              [weakScreen] {
                                                  if (auto later = weakScreen.lock()) later->dismissViewController(true);
                                              });
        },
        [weakScreen, weakCrop](const base::Error& error) {
            auto screen = weakScreen.lock();
            auto crop = weakCrop.lock();
            if (!screen || !crop) return;
            crop->removeAllHUDViews(false);
            crop->dealWithError(&error);
        });
}
