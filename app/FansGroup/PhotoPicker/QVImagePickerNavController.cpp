#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"

#include "app/FansGroup/PhotoPicker/QVImagePickerAlbumViewController.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageAdditions.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/AlertView.h"

std::shared_ptr<QVImagePickerNavController> QVImagePickerNavController::initWithDefault(std::int64_t) {
    auto controller = std::make_shared<QVImagePickerNavController>();
    controller->setViewControllers({QVImagePickerAlbumViewController::create()});
    return controller;
}

std::shared_ptr<QVImagePickerNavController> QVImagePickerNavController::initWithCamara(
    const std::shared_ptr<ui::ViewController>& parent) {
    auto controller = initWithDefault(0);
    controller->parentNav_ = parent;
    return controller;
}

QVImagePickerNavController::QVImagePickerNavController() = default;

void QVImagePickerNavController::openCamara(const std::shared_ptr<ui::ViewController>& parent) {
    parentNav_ = parent;
    choosePhoto(ui::ImagePickerSourceType::Camera);
    base::NotificationCenter::defaultCenter().postOnMainThread(kCameraStatusOpenedNotification);
}

void QVImagePickerNavController::choosePhoto(ui::ImagePickerSourceType sourceType) {
    if (!ui::ImagePickerController::isSourceTypeAvailable(sourceType)) {
        ui::AlertView::create("Error accessing photo library", "Device does not support a photo library", {}, "Drat!")
            ->show();
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setAllowsEditing(false);
    picker->setSourceType(sourceType);
    picker->setDelegate(imagePickerNavDelegate_);
    auto parentNav = parentNav_.lock();
    if (!parentNav) return;
    parentNav->presentViewController(picker, true, [] {
        DeviceQVAdd::cameraAuthorzied(
            [] { base::NotificationCenter::defaultCenter().postOnMainThread(kOutCamerStatusNotification); },
            [] {
                base::DispatchQueue::main().async([] {
                    ui::AlertView::create("", "提醒：没有相机权限，无法拍摄。请在设置 -> 隐私 -> 相机中开启权限。", {},
                                          std::nullopt, {"确定"})
                        ->show();
                    base::NotificationCenter::defaultCenter().postOnMainThread(kOutCamerStatusNotification);
                });
            });
    });
}

void QVImagePickerNavController::finishPickedAssets(const std::vector<std::shared_ptr<QVALAsset>>& assets) {
    if (auto delegate = imagePickerNavDelegate()) delegate->imagePickerNavControllerDidFinishPickingWithAssetsArray(*this, assets);
}

void QVImagePickerNavController::cancelPickedAssets() {
    if (auto delegate = imagePickerNavDelegate()) delegate->imagePickerNavControllerDidCancel(*this);
}

void QVImagePickerNavController::imagePickerControllerDidFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const std::shared_ptr<gfx::Image>& originalImage) {
    auto photo = ImageAdditions::compressImageIfNeed(originalImage);
    picker.dismissViewController(false);
    if (auto delegate = imagePickerNavDelegate()) delegate->imagePickerControllerDidFinishPickingFormCamera(*this, photo);
}

void QVImagePickerNavController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewController(true);
}
