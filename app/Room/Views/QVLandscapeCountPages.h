#pragma once

// Two strips of the landscape gift panel. The count page: a back item, then
// the chosen gift's count entries (the last, "自定义" with number -1, stands
// for typing a count); a pull of more than 120 points past its start goes
// back too. The recipient page: the live house's anchors as round faces,
// behind a vertical caption, centred while they fit. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

namespace ui {
class CollectionViewFlowLayout;
class Label;
}
class GiftSegmentInfo;
class QVAudienceAnchorRankShowItem;
class QVEmptyView;
class QVLandscapeCollectionViewCell;

class QVLandscapeCountCollectionView : public ui::View,
                                       public ui::CollectionViewDataSource,
                                       public ui::CollectionViewDelegate {
public:
    static constexpr double kPullBack = -120;

    static std::shared_ptr<QVLandscapeCountCollectionView> initWithFrame(const gfx::Rect& frame);
    explicit QVLandscapeCountCollectionView(const gfx::Rect& frame);
    ~QVLandscapeCountCollectionView() override;

    const std::vector<std::shared_ptr<GiftSegmentInfo>>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<std::shared_ptr<GiftSegmentInfo>> entries) { dataArray_ = std::move(entries); }
    // (entry, typed: the entry's number is below 0)
    std::function<void(const std::shared_ptr<GiftSegmentInfo>& entry, bool typed)> selectBlock;
    std::function<void(const base::ObjectPtr&)> backBlock;
    bool defaultSelect = false;
    void reloadData();
    void clearAllSelectStatus();

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::CollectionViewFlowLayout>& followLayout() const { return followLayout_; }

    int numberOfItemsInSection(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::optional<gfx::Size> sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

    std::string dumpClassName() const override { return "QVLandscapeCountCollectionView"; }

private:
    void build();

    std::vector<std::shared_ptr<GiftSegmentInfo>> dataArray_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> followLayout_;
};

class QVLandscapeAnchorCollectionView : public ui::View,
                                        public ui::CollectionViewDataSource,
                                        public ui::CollectionViewDelegate {
public:
    static constexpr const char* kEmptyTitle = "你的送礼列表是空的，什么都没有哦～";
    static constexpr const char* kCaption = "请\n选\n择\n送\n礼\n对\n象";

    static std::shared_ptr<QVLandscapeAnchorCollectionView> initWithFrame(const gfx::Rect& frame);
    explicit QVLandscapeAnchorCollectionView(const gfx::Rect& frame);
    ~QVLandscapeAnchorCollectionView() override;

    const std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>>& dataArray() const { return dataArray_; }
    // Stores the list and centres the row; no reload.
    void setDataArray(std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors);
    std::function<void(QVLandscapeCollectionViewCell& cell)> selectBlock;
    const std::shared_ptr<QVEmptyView>& emptyView() const { return emptyView_; }
    // The owner's empty view (the page makes none).
    void setEmptyView(std::shared_ptr<QVEmptyView> view);
    void reloadData();
    void clearAllSelectStatus();

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::CollectionViewFlowLayout>& followLayout() const { return followLayout_; }
    const std::shared_ptr<ui::Label>& captionLabel() const { return captionLabel_; }

    int numberOfItemsInSection(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

    std::string dumpClassName() const override { return "QVLandscapeAnchorCollectionView"; }

private:
    void build();

    std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> dataArray_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> followLayout_;
    std::shared_ptr<QVEmptyView> emptyView_;
    std::shared_ptr<ui::Label> captionLabel_;
};
