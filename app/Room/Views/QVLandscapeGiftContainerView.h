#pragma once

// The gift area of the landscape gift panel: the catalogue sections stored
// under a catalogue key, one page each stacked in a vertically paging pager,
// with a tab column at the left when there are two or more; outside live
// houses a last page "包裹" holds the user's packet items. It reports a tapped
// item (with the image view that flies), the gift chosen by default and the
// back item. The chosen item is marked in the item itself. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {
class CollectionView;
class ImageView;
}
class GiftObject;
class GiftsSectionObject;
class QVLandscapeCollectionViewCell;
class QVLandscapeGiftHeaderView;
class QVLandscapeItemsPage;
class QVScrollView;
class QVUserPackObject;

class QVLandscapeGiftContainerView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr std::int64_t kPacketSectionId = 999999;
    static constexpr const char* kPacketSectionName = "包裹";

    static std::shared_ptr<QVLandscapeGiftContainerView> initWithFrame(
        const gfx::Rect& frame, const std::string& categoryId = {}, bool isLiveHouse = false,
        std::vector<std::shared_ptr<QVUserPackObject>> packets = {});
    explicit QVLandscapeGiftContainerView(const gfx::Rect& frame);
    ~QVLandscapeGiftContainerView() override;

    const std::string& catalogId() const { return catalogId_; }
    void setCatalogId(const std::string& key) { catalogId_ = key; }
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    bool canMultiSendGift() const { return canMultiSendGift_; }
    void setCanMultiSendGift(bool multi) { canMultiSendGift_ = multi; }
    const std::vector<std::shared_ptr<QVUserPackObject>>& packs() const { return packs_; }
    void setPacks(std::vector<std::shared_ptr<QVUserPackObject>> packs);
    const std::vector<std::shared_ptr<GiftsSectionObject>>& sectionDataArray() const { return sectionDataArray_; }
    std::int64_t currentPage() const { return currentPage_; }

    std::function<void(const std::shared_ptr<ui::ImageView>& imageView, const base::ObjectPtr& item)> selectBlock;
    std::function<void(const std::shared_ptr<GiftObject>& gift)> defaultSelectBlock;
    std::function<void()> backBlock;

    void reloadData();
    void setSelected(QVLandscapeCollectionViewCell* cell);
    void setDefaultSelected();
    void clearAllObjectSelectStatus();
    void clearAllCellSelectStatus();
    void clearCollectionViewCellStatus(ui::CollectionView& collectionView);

    const std::shared_ptr<QVScrollView>& containerCollectionView() const { return containerCollectionView_; }
    const std::shared_ptr<QVLandscapeGiftHeaderView>& headerView() const { return headerView_; }
    const std::vector<std::shared_ptr<QVLandscapeItemsPage>>& pages() const { return pages_; }

    void scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity, gfx::Point& target) override;
    std::string dumpClassName() const override { return "QVLandscapeGiftContainerView"; }

private:
    void build();
    void initialDatas();
    void initialViews();
    static bool isPacketSection(const GiftsSectionObject& section);

    std::string catalogId_;
    bool isLiveHouse_ = false;
    bool canMultiSendGift_ = false;
    std::vector<std::shared_ptr<QVUserPackObject>> packs_;
    std::vector<std::shared_ptr<GiftsSectionObject>> sectionDataArray_;
    std::shared_ptr<QVScrollView> containerCollectionView_;
    std::shared_ptr<QVLandscapeGiftHeaderView> headerView_;
    std::vector<std::shared_ptr<QVLandscapeItemsPage>> pages_;
    std::int64_t currentPage_ = 0;
};
