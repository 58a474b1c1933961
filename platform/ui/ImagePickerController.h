#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace gfx {
class Image;
}

namespace ui {

class Button;
class ImageView;
class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // The photo as taken (the "original image").
    virtual void imagePickerControllerDidFinishPickingImage(ImagePickerController& picker,
                                                            const std::shared_ptr<gfx::Image>& image) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

// The system camera on Linux: the device's camera is the picture the device
// setting "cameraPicture" names (a file); without a readable one there is no
// camera. Presented, it shows that picture as the viewfinder with "拍照"
// (take it) and "取消" buttons, and tells its delegate; the delegate dismisses it.
class ImagePickerController : public ViewController {
public:
    static std::shared_ptr<ImagePickerController> create();

    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;

    // What the two buttons do.
    void takePicture();
    void cancel();

private:
    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::shared_ptr<gfx::Image> picture_;
};

} // namespace ui
