#include "platform/ui/ImagePickerController.h"

#include <filesystem>

#include "platform/base/DeviceSettings.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

std::shared_ptr<gfx::Image> cameraPickerPicture() {
    auto path = base::DeviceSettings::shared().setting("cameraPicture");
    if (!path || path->empty()) return nullptr;
    auto image = gfx::Image::fromFile(*path);
    return image ? *image : nullptr;
}

} // namespace

std::shared_ptr<ImagePickerController> ImagePickerController::create() {
    return std::make_shared<ImagePickerController>();
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    if (type != ImagePickerSourceType::Camera) return true;
    auto path = base::DeviceSettings::shared().setting("cameraPicture");
    std::error_code error;
    return path && !path->empty() && std::filesystem::is_regular_file(*path, error);
}

void ImagePickerController::loadView() {
    const gfx::Rect screen = Screen::main().bounds();
    auto root = View::create(screen);
    root->setBackgroundColor(gfx::Color::blackColor());
    setView(root);
    if (sourceType_ == ImagePickerSourceType::Camera) picture_ = cameraPickerPicture();

    auto finder = ImageView::create(picture_);
    finder->setFrame({0, 0, screen.width(), screen.height() - 96});
    finder->setContentMode(ContentMode::ScaleAspectFit);
    root->addSubview(finder);

    std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(self());
    auto shutter = Button::create(ButtonType::Custom, {(screen.width() - 80) / 2, screen.height() - 88, 80, 80});
    shutter->setTitle("拍照");
    shutter->setTitleColor(gfx::Color::blackColor());
    shutter->setBackgroundColor(gfx::Color::whiteColor());
    shutter->setCornerRadius(40);
    shutter->addHandler(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto picker = weak.lock()) picker->takePicture();
    });
    shutter->setEnabled(picture_ != nullptr);
    root->addSubview(shutter);

    auto cancelButton = Button::create(ButtonType::Custom, {10, screen.height() - 70, 60, 44});
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(gfx::Color::whiteColor());
    cancelButton->addHandler(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto picker = weak.lock()) picker->cancel();
    });
    root->addSubview(cancelButton);
}

void ImagePickerController::takePicture() {
    if (!picture_) return;
    auto keep = std::static_pointer_cast<ImagePickerController>(self());
    if (auto target = delegate()) target->imagePickerControllerDidFinishPickingImage(*this, picture_);
}

void ImagePickerController::cancel() {
    auto keep = std::static_pointer_cast<ImagePickerController>(self());
    if (auto target = delegate()) target->imagePickerControllerDidCancel(*this);
}

} // namespace ui
