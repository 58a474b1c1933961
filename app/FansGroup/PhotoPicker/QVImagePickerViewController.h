#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/PhotoPicker/QVImageCropViewController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"

namespace gfx {
class Image;
}
class BaseRequest;
class QVPhotoPickerView;

// Choosing one picture (album or camera), cropping it square and uploading it
// as the user's new avatar. Callers set saveBlock, wrap the screen in a root
// navigation controller and present that; the screen dismisses the whole
// presentation itself: 1 s after "上传成功", or at once on close.
class QVImagePickerViewController : public BaseViewController,
                                    public QVPhotoPickerViewDelegate,
                                    public QVImageCropViewControllerDelegate {
    QV_CLASS(QVImagePickerViewController, BaseViewController)
public:
    using SaveBlock = std::function<void(const std::shared_ptr<gfx::Image>& image)>;
    static constexpr double kAvatarSide = 600;
    static constexpr double kDismissDelaySeconds = 1;

    static std::shared_ptr<QVImagePickerViewController> create();
    QVImagePickerViewController();

    const std::shared_ptr<QVPhotoPickerView>& pickerView() const { return pickerView_; }
    void setSaveBlock(SaveBlock block) { saveBlock_ = std::move(block); }

    void viewDidLoad() override;

    void photoPickerDidSelected(QVPhotoPickerView& picker, std::vector<std::shared_ptr<QVALAsset>>& assets) override;
    void photoPickerClosed(QVPhotoPickerView& picker) override;
    void imageCropViewControllerDidCropImage(QVImageCropViewController& controller,
                                             const std::shared_ptr<gfx::Image>& croppedImage,
                                             const gfx::Rect& cropRect) override;

private:
    std::shared_ptr<QVPhotoPickerView> pickerView_;
    SaveBlock saveBlock_;
    std::shared_ptr<BaseRequest> uploadRequest_;
};
