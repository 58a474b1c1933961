#pragma once

// The pages of the landscape gift area: one horizontally scrolling row of
// round items each. A gift page holds a section's catalogue gifts (led by a
// back item in a one-section multi-recipient live house, which a pull past
// -120 also reports); the packet page holds the user's packet items. Each
// shows its empty view and title when it has nothing. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

namespace ui {
class CollectionViewFlowLayout;
}
class QVEmptyView;
class QVLandscapeCollectionViewCell;

class QVLandscapeItemsPage : public ui::View,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate {
public:
    static constexpr double kPullBack = -120;

    explicit QVLandscapeItemsPage(const gfx::Rect& frame);
    ~QVLandscapeItemsPage() override;

    const std::vector<base::ObjectPtr>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<base::ObjectPtr> items) { dataArray_ = std::move(items); }
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    std::function<void(QVLandscapeCollectionViewCell& cell)> selectBlock;
    virtual void reloadData() = 0;

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::CollectionViewFlowLayout>& followLayout() const { return followLayout_; }
    const std::shared_ptr<QVEmptyView>& emptyView() const { return emptyView_; }
    void layoutSubviews() override;

    int numberOfItemsInSection(ui::CollectionView&, int) override;

protected:
    void build(const char* cellIdentifier);
    void showEmpty(const char* title);

    std::vector<base::ObjectPtr> dataArray_;
    bool isLiveHouse_ = false;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> followLayout_;
    std::shared_ptr<QVEmptyView> emptyView_;
};

class QVLandscapeGiftCollectionView : public QVLandscapeItemsPage {
public:
    static constexpr const char* kEmptyTitle = "礼物列表是空的，什么都没有哦～";

    static std::shared_ptr<QVLandscapeGiftCollectionView> initWithFrame(const gfx::Rect& frame = {});
    explicit QVLandscapeGiftCollectionView(const gfx::Rect& frame);

    bool hasBack() const { return hasBack_; }
    void setHasBack(bool back) { hasBack_ = back; }
    std::function<void()> backBlock;
    void reloadData() override;

    int numberOfItemsInSection(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::optional<gfx::Size> sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    std::string dumpClassName() const override { return "QVLandscapeGiftCollectionView"; }

private:
    bool hasBack_ = false;
};

class QVLandscapePacketCollectionView : public QVLandscapeItemsPage {
public:
    static constexpr const char* kEmptyTitle = "你的包裹列表是空的，什么都没有哦～";

    static std::shared_ptr<QVLandscapePacketCollectionView> initWithFrame(const gfx::Rect& frame = {});
    explicit QVLandscapePacketCollectionView(const gfx::Rect& frame);
    void reloadData() override;

    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::string dumpClassName() const override { return "QVLandscapePacketCollectionView"; }
};
