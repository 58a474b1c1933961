#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"

class QVPhotoPickerView;

// The album entry's screen, the root of a QVImagePickerNavController: the
// picker in multiple selection (at most 9). Its hand-over finishes the
// navigation controller's picking and its close cancels it. The picker is
// made when the screen's view loads, so a controller used only for the
// camera never reads the library.
class QVImagePickerAlbumViewController : public BaseViewController, public QVPhotoPickerViewDelegate {
    QV_CLASS(QVImagePickerAlbumViewController, BaseViewController)
public:
    static constexpr std::int64_t kMaximumPictures = 9;

    static std::shared_ptr<QVImagePickerAlbumViewController> create();
    QVImagePickerAlbumViewController();

    const std::shared_ptr<QVPhotoPickerView>& pickerView() const { return pickerView_; }

    void viewDidLoad() override;
    void photoPickerDidSelected(QVPhotoPickerView& picker, std::vector<std::shared_ptr<QVALAsset>>& assets) override;
    void photoPickerClosed(QVPhotoPickerView& picker) override;

private:
    std::shared_ptr<QVPhotoPickerView> pickerView_;
};
