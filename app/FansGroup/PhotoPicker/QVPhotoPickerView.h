#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/View.h"

class QVImagePickerNav;
class QVPhotoGroupView;
class QVPhotoListView;

// The full-screen picker a screen embeds: the top bar (close, album title,
// done), the album drop-down and the grid.
class QVPhotoPickerView : public ui::View, public QVPhotoGroupViewProtocol, public QVPhotoListProtocol {
public:
    static constexpr double kBarHeight = 64;

    // The size of the main screen.
    static std::shared_ptr<QVPhotoPickerView> defaulyView();
    static std::shared_ptr<QVPhotoPickerView> create(const gfx::Rect& frame);
    explicit QVPhotoPickerView(const gfx::Rect& frame);

    std::shared_ptr<QVPhotoPickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVPhotoPickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isMultipleSelected() const { return isMultipleSelected_; }
    void setIsMultipleSelected(bool multiple);
    std::int64_t maxMunNumberOfSelection() const { return maxMunNumberOfSelection_; }
    void setMaxMunNumberOfSelection(std::int64_t maximum);
    media::PhotoAssetsFilter assetsFilter() const { return assetsFilter_; }

    const std::shared_ptr<QVImagePickerNav>& bar() const { return bar_; }
    const std::shared_ptr<QVPhotoGroupView>& photoView() const { return photoView_; }
    const std::shared_ptr<QVPhotoListView>& listView() const { return listView_; }

    void reloadSelectCount(std::int64_t count);
    void openGroupView();
    void closeGroupView();

    void didSelectGroup(const std::shared_ptr<QVALAssetsGroup>& group) override;
    void closeGroup() override;
    void reloadSelectAssets(std::int64_t count) override;
    void imagePickerWillPublish(std::vector<std::shared_ptr<QVALAsset>>& assets) override;

private:
    void build();

    std::weak_ptr<QVPhotoPickerViewDelegate> delegate_;
    bool isMultipleSelected_ = false;
    std::int64_t maxMunNumberOfSelection_ = 9;
    media::PhotoAssetsFilter assetsFilter_ = media::PhotoAssetsFilter::AllAssets;
    std::shared_ptr<QVImagePickerNav> bar_;
    std::shared_ptr<QVPhotoGroupView> photoView_;
    std::shared_ptr<QVPhotoListView> listView_;
};
