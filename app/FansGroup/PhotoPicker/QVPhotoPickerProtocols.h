#pragma once

// The conversations between the picker's parts: the grid and the picker
// view, a grid cell and the grid, the album drop-down and the picker view,
// the picker view and the screen that embeds it, and the preview and the
// owner of the selection.

#include <cstdint>
#include <memory>
#include <vector>

class QVALAsset;
class QVALAssetsGroup;
class QVPhotoListCell;
class QVPhotoPickerView;

class QVPhotoListProtocol {
public:
    virtual ~QVPhotoListProtocol() = default;
    virtual void reloadSelectAssets(std::int64_t count) = 0;
    virtual void imagePickerWillPublish(std::vector<std::shared_ptr<QVALAsset>>& assets) = 0;
};

class QVPhotoListCellDelegate {
public:
    virtual ~QVPhotoListCellDelegate() = default;
    virtual void didSelected(QVPhotoListCell& cell) = 0;
};

class QVPhotoGroupViewProtocol {
public:
    virtual ~QVPhotoGroupViewProtocol() = default;
    virtual void didSelectGroup(const std::shared_ptr<QVALAssetsGroup>& group) = 0;
    virtual void closeGroup() = 0;
};

class QVPhotoPickerViewDelegate {
public:
    virtual ~QVPhotoPickerViewDelegate() = default;
    // A non-empty array. It is the grid's own selection list in multiple
    // selection: the holder may change it and then call reloadSelectCount.
    virtual void photoPickerDidSelected(QVPhotoPickerView& picker, std::vector<std::shared_ptr<QVALAsset>>& assets) = 0;
    virtual void photoPickerClosed(QVPhotoPickerView& picker) = 0;
};

// What the preview asks of the owner of the selection.
class QVAssetSelectProtocol {
public:
    virtual ~QVAssetSelectProtocol() = default;
    virtual void requestToChangeSelect(const std::shared_ptr<QVALAsset>& asset) = 0;
    virtual std::int64_t requestToSelectedCount() = 0;
    // Whether one more may be selected; shows the maximum message when asked to.
    virtual bool canSelectAsset(bool showMessage) = 0;
};

class QVImagePickerButtomToolProtocol {
public:
    virtual ~QVImagePickerButtomToolProtocol() = default;
    virtual void requestToConfirm() = 0;
};
