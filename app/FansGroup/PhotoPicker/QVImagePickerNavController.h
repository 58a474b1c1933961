#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"

namespace gfx {
class Image;
}
class QVALAsset;
class QVImagePickerNavController;

inline constexpr const char* kCameraStatusOpenedNotification = "CameraStatusOpenedNotification";
inline constexpr const char* kCameraStatusClosedNotification = "CameraStatusClosedNotification";
inline constexpr const char* kOutCamerStatusNotification = "OutCamerStatus";

// Who takes the camera's photo. It is also the system camera's delegate: it
// forwards a taken photo to imagePickerControllerDidFinishPickingMediaWithInfo
// of the navigation controller and dismisses the camera on cancel.
class QVImagePickerNavControllerDelegate : public ui::ImagePickerControllerDelegate {
public:
    virtual void imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController&,
                                                                 const std::shared_ptr<gfx::Image>&) {}
    virtual void imagePickerNavControllerDidFinishPickingWithAssetsArray(
        QVImagePickerNavController&, const std::vector<std::shared_ptr<QVALAsset>>&) {}
    virtual void imagePickerNavControllerDidCancel(QVImagePickerNavController&) {}
};

// Runs the system camera for a screen and hands the photo to its delegate.
// Presented itself, it is the album entry: its root screen hosts the picker in
// multiple selection (at most 9), whose hand-over reaches the delegate through
// finishPickedAssets and whose close through cancelPickedAssets.
class QVImagePickerNavController : public ui::NavigationController {
public:
    static std::shared_ptr<QVImagePickerNavController> initWithDefault(std::int64_t unused);
    static std::shared_ptr<QVImagePickerNavController> initWithCamara(const std::shared_ptr<ui::ViewController>& parent);
    QVImagePickerNavController();

    std::shared_ptr<QVImagePickerNavControllerDelegate> imagePickerNavDelegate() const {
        return imagePickerNavDelegate_.lock();
    }
    void setImagePickerNavDelegate(std::weak_ptr<QVImagePickerNavControllerDelegate> delegate) {
        imagePickerNavDelegate_ = std::move(delegate);
    }
    // Held weakly: the screen that shows the picker owns it through its views.
    std::shared_ptr<ui::ViewController> parentNav() const { return parentNav_.lock(); }
    void setParentNav(std::weak_ptr<ui::ViewController> parent) { parentNav_ = std::move(parent); }

    // Presents the camera from `parent`, then posts "CameraStatusOpenedNotification".
    void openCamara(const std::shared_ptr<ui::ViewController>& parent);
    void choosePhoto(ui::ImagePickerSourceType sourceType);
    void finishPickedAssets(const std::vector<std::shared_ptr<QVALAsset>>& assets);
    void cancelPickedAssets();

    // The system camera's results, forwarded by the delegate.
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const std::shared_ptr<gfx::Image>& originalImage);
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker);

private:
    std::weak_ptr<QVImagePickerNavControllerDelegate> imagePickerNavDelegate_;
    std::weak_ptr<ui::ViewController> parentNav_;
};
