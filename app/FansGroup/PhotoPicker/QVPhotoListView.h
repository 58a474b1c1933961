#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"
#include "platform/base/Object.h"
#include "platform/gfx/Color.h"
#include "platform/ui/CollectionView.h"

class QVALAsset;
class QVALAssetsGroup;
class QVPhotoEmptyView;

// The picker's grid: four columns, the camera cell first, then the album's
// camera photos and its pictures newest first. In single selection a tap
// hands a picture of at least 600 x 600 pixels over; in multiple selection
// check marks build the selection (in tap order, up to the maximum) and a
// tap opens the preview. The selection outlives album switches.
class QVPhotoListView : public ui::CollectionView,
                        public ui::CollectionViewDataSource,
                        public ui::CollectionViewDelegate,
                        public QVAssetSelectProtocol,
                        public QVImagePickerButtomToolProtocol,
                        public QVImagePickerNavControllerDelegate,
                        public QVPhotoListCellDelegate {
public:
    static constexpr std::int64_t kDefaultMaximum = 9;
    static constexpr double kSpacing = 4;
    static constexpr double kMinimumPixels = 600;
    static constexpr const char* kSizeMessage = "您上传的图片尺寸不足600*600，请重试";

    // Opens the preview of the grid's pictures at `index` (the photo-posting
    // screens fill it; without one a tap in multiple selection does nothing).
    using PreviewPresenter = std::function<void(QVPhotoListView& grid,
                                                const std::vector<std::shared_ptr<QVALAsset>>& assets,
                                                std::int64_t index)>;
    static void setPreviewPresenter(PreviewPresenter presenter);
    // Shows the maximum and size messages (the in-app notification bar, joined
    // at start-up): background colour, text, display level.
    using MessagePresenter = std::function<void(const gfx::Color&, const std::string&, std::int64_t)>;
    static void setMessagePresenter(MessagePresenter presenter);

    static std::shared_ptr<QVPhotoListView> create(const gfx::Rect& frame);
    QVPhotoListView(const gfx::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout);

    const std::shared_ptr<QVALAssetsGroup>& assetsGroup() const { return assetsGroup_; }
    void setAssetsGroup(std::shared_ptr<QVALAssetsGroup> group);
    bool isMultipleSelected() const { return isMultipleSelected_; }
    void setIsMultipleSelected(bool multiple);
    std::int64_t maxMunNumberOfSelection() const { return maxMunNumberOfSelection_; }
    void setMaxMunNumberOfSelection(std::int64_t maximum) { maxMunNumberOfSelection_ = maximum; }
    // Item 0 is the camera cell's placeholder image, then QVALAsset records.
    std::vector<base::ObjectPtr>& assets() { return assets_; }
    std::vector<std::shared_ptr<QVALAsset>>& selectAssets() { return selectAssets_; }
    const std::shared_ptr<QVPhotoEmptyView>& emptyView() const { return emptyView_; }
    const std::shared_ptr<QVImagePickerNavController>& imagePicker() const { return imagePicker_; }
    void setMy_delegate(std::weak_ptr<QVPhotoListProtocol> delegate) { my_delegate_ = std::move(delegate); }

    void qv_reloadData();
    void setupAssets();
    // A tap on item `item` (what the collection view's selection does).
    void selectItem(int item);

    // ---- Collection view
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

    // ---- Cells
    void didSelected(QVPhotoListCell& cell) override;

    // ---- The preview's questions
    void requestToChangeSelect(const std::shared_ptr<QVALAsset>& asset) override;
    std::int64_t requestToSelectedCount() override;
    bool canSelectAsset(bool showMessage) override;
    void requestToConfirm() override;

    // ---- The camera
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                    const std::shared_ptr<gfx::Image>& image) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController& controller,
                                                         const std::shared_ptr<gfx::Image>& photo) override;

    void layoutSubviews() override;

private:
    void build();
    void showMaximumMessage();
    static void showMessage(const std::string& text);

    std::shared_ptr<QVALAssetsGroup> assetsGroup_;
    bool isMultipleSelected_ = false;
    std::int64_t maxMunNumberOfSelection_ = kDefaultMaximum;
    std::vector<base::ObjectPtr> assets_;
    std::vector<std::shared_ptr<QVALAsset>> selectAssets_;
    std::shared_ptr<QVPhotoEmptyView> emptyView_;
    std::shared_ptr<QVImagePickerNavController> imagePicker_;
    std::weak_ptr<QVPhotoListProtocol> my_delegate_;
    std::shared_ptr<gfx::Image> cameraPlaceholder_;
};
