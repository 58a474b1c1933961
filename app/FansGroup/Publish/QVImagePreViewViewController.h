#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"
#include "app/FansGroup/Publish/QVImagePreViewCell.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class CollectionViewFlowLayout;
}
class QVALAsset;
class QVImagePickerButtomTool;
class QVImagePreViewTopTool;
class QVPhotoListView;

// Picked pictures full screen, one page each, with pinch and double-tap zoom.
// Select mode (the picker grid's): a check mark within the picker's maximum
// and "确定" that ends the picking. Delete mode (the composer's): the page
// label and a delete button. The preview owns no selection: it tells every
// change to its selectDelegate and asks it for the count; the records are
// shared, so both see isSlected change. A single tap hides or shows both bars.
class QVImagePreViewViewController : public BaseViewController,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate,
                                     public QVImagePickerButtomToolProtocol,
                                     public QVImagePreViewDelegate {
    QV_CLASS(QVImagePreViewViewController, BaseViewController)
public:
    static constexpr const char* kCellIdentifier = "qvImagePreViewCell";
    static constexpr double kBarsSeconds = 0.3;
    static constexpr std::int64_t kDeletingMaximum = 9;

    // Select mode.
    static std::shared_ptr<QVImagePreViewViewController> create();
    // YES: delete mode.
    static std::shared_ptr<QVImagePreViewViewController> initWithPreViewType(bool canDelete);
    QVImagePreViewViewController();

    // The picker grid's preview (the grid's preview presenter): select mode
    // over the grid's records at `index`, pushed on the grid's navigation controller.
    static void showFromPhotoList(QVPhotoListView& grid, const std::vector<std::shared_ptr<QVALAsset>>& assets,
                                  std::int64_t index);

    // The composer's preview: delete mode over its pictures at `index`, at
    // most 9, pushed on `owner`'s navigation controller; `selection` (the
    // composer) gives pictures up as they are deleted.
    static void showForDeleting(ui::ViewController& owner, std::weak_ptr<QVAssetSelectProtocol> selection,
                                const std::vector<std::shared_ptr<QVALAsset>>& assets, std::int64_t index);

    const std::vector<std::shared_ptr<QVALAsset>>& assetsArray() const { return assetsArray_; }
    // Appends the records and sets the page shown first.
    void setAssets(const std::vector<std::shared_ptr<QVALAsset>>& assets, std::int64_t currentIndex);
    std::int64_t beginIndex() const { return beginIndex_; }
    bool canDelete() const { return canDelete_; }
    std::int64_t maxSelectCount() const { return maxSelectCount_; }
    void setMaxSelectCount(std::int64_t count) { maxSelectCount_ = count; }
    std::int64_t selectedCount() const { return selectedCount_; }
    void setSelectedCount(std::int64_t count) { selectedCount_ = count; }
    // Held weakly; in select mode it also answers "确定" (QVImagePickerButtomToolProtocol).
    std::shared_ptr<QVAssetSelectProtocol> selectDelegate() const { return selectDelegate_.lock(); }
    void setSelectDelegate(std::weak_ptr<QVAssetSelectProtocol> delegate) { selectDelegate_ = std::move(delegate); }

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::CollectionViewFlowLayout>& flowLayout() const { return flowLayout_; }
    const std::shared_ptr<QVImagePreViewTopTool>& topTool() const { return topTool_; }
    const std::shared_ptr<QVImagePickerButtomTool>& buttomTool() const { return buttomTool_; }

    void viewDidLoad() override;

    // Index at or past the pages: ignored.
    void setCurrentPageIndex(std::int64_t index);
    void updateTopTool();
    void hidenToolBar(bool hide);
    // The top bar's check mark and delete button.
    void selectCurrentAsset();
    void deleteCurrentAsset();

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    void requestToConfirm() override;
    void didImagePreViewSingleTap() override;
    void didImagePreViewZooming() override {}

private:
    std::shared_ptr<QVImagePreViewViewController> me();
    std::shared_ptr<QVALAsset> currentAsset() const;
    void showPage(std::int64_t index);

    std::vector<std::shared_ptr<QVALAsset>> assetsArray_;
    std::int64_t beginIndex_ = 0;
    bool canDelete_ = false;
    std::int64_t maxSelectCount_ = 0;
    std::int64_t selectedCount_ = 0;
    std::weak_ptr<QVAssetSelectProtocol> selectDelegate_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> flowLayout_;
    std::shared_ptr<QVImagePreViewTopTool> topTool_;
    std::shared_ptr<QVImagePickerButtomTool> buttomTool_;
};
