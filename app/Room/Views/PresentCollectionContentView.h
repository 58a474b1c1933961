#pragma once

// One page of the portrait gift panel: a vertically scrolling grid of
// PresentCells holding one kind of item, given by the owning panel right
// after it made the page. The page reports taps through `selectBlock`, the
// direction of the first movement of each drag to its delegate, and runs the
// empty states of its kind: the packet tip for an empty packet page, and the
// loading, failure and empty states of an anchor list with a retry. The panel
// keeps the items' marks and reloads a row after changing one. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}
class PresentCell;
class PresentCollectionContentView;

// Every call optional.
class PresentCollectionContentViewDelegate {
public:
    virtual ~PresentCollectionContentViewDelegate() = default;
    // "up" or "down", once per drag.
    virtual void scrollViewDraggingWithDirection(const std::string& /*direction*/) {}
    virtual void collectionDidScroll(gfx::Point /*offset*/) {}
    // The retry of an anchor list: fetch the anchors; false when not answered.
    using AnchorsSuccess = std::function<void(const std::vector<base::ObjectPtr>& anchors)>;
    virtual bool refreshMultiActorsAction(AnchorsSuccess /*success*/, std::function<void()> /*failed*/) {
        return false;
    }
    virtual void refreshMultiActorsCompleted() {}
};

class PresentCollectionContentView : public ui::CollectionView,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate {
public:
    // Page kinds.
    static constexpr std::int64_t kTypeGifts = 0;
    static constexpr std::int64_t kTypePacket = 1;
    static constexpr std::int64_t kTypeAnchors = 2;
    static constexpr std::int64_t kTypeLoading = 3;
    static constexpr const char* kPacketEmptyText = "你的包裹是空的\n什么都没有哦";
    static constexpr const char* kAnchorsEmptyText = "艺人列表为空";
    static constexpr const char* kLoadingText = "努力加载中...";
    static constexpr const char* kFailedText = "当前网络状态不太给力,请稍后重试";

    // (the page, the cell, where, the cell's item)
    using SelectBlock = std::function<void(PresentCollectionContentView& page, PresentCell& cell,
                                           const ui::IndexPath& indexPath, const base::ObjectPtr& item)>;

    static std::shared_ptr<PresentCollectionContentView> create(const gfx::Rect& frame,
                                                                std::shared_ptr<ui::CollectionViewLayout> layout);
    PresentCollectionContentView(const gfx::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout);

    const std::vector<base::ObjectPtr>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<base::ObjectPtr> items);
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    bool showEmptyTip() const { return showEmptyTip_; }
    void setShowEmptyTip(bool show);
    void setSelectBlock(SelectBlock block) { selectBlock_ = std::move(block); }
    std::shared_ptr<PresentCollectionContentViewDelegate> myDelegate() const { return myDelegate_.lock(); }
    void setMyDelegate(std::weak_ptr<PresentCollectionContentViewDelegate> delegate) { myDelegate_ = std::move(delegate); }

    // The packet tip's views, made hidden.
    void setupTipViews();
    // The anchor list's empty text alone.
    void setupMultiTipViewsEx();
    // The anchor list's loading text, indicator and hidden retry button.
    void setupMultiTipViews();
    // 1 loading, 2 failed, 3 empty; other values change nothing.
    void setMultipActiviting(std::int64_t state);
    void refreshAction();
    void clearMutiTipViews();
    std::int64_t switchCollectionToCellType(std::int64_t type) const { return type; }

    const std::shared_ptr<ui::ImageView>& emptyTipView() const { return emptyTipView_; }
    const std::shared_ptr<ui::Label>& emptyTipLabel() const { return emptyTipLabel_; }
    const std::shared_ptr<ui::Label>& cribeLabel() const { return cribeLabel_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activity() const { return activity_; }
    const std::shared_ptr<ui::Button>& refreshBtn() const { return refreshBtn_; }

    // ---- collection view
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

    std::string dumpClassName() const override { return "PresentCollectionContentView"; }

private:
    void build();

    std::vector<base::ObjectPtr> dataArray_;
    std::int64_t type_ = 0;
    bool isLiveHouse_ = false;
    bool showEmptyTip_ = false;
    SelectBlock selectBlock_;
    std::weak_ptr<PresentCollectionContentViewDelegate> myDelegate_;
    std::shared_ptr<ui::ImageView> emptyTipView_;
    std::shared_ptr<ui::Label> emptyTipLabel_;
    std::shared_ptr<ui::Label> cribeLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> activity_;
    std::shared_ptr<ui::Button> refreshBtn_;
    bool isFirstInvoke_ = true;
    float currentContentOffset_ = 0;
    float lastContentOffset_ = 0;
};
