#pragma once
// The paged guide: one full-size page per asset, a page control, a skip
// button on every page and a start button on the last one.

#include <memory>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class QVLGuideAsset;
class QVLGuideView;
namespace ui {
class Button;
class CollectionViewFlowLayout;
class PageControl;
}  // namespace ui

class QVLGuideViewDelegate {
public:
    virtual ~QVLGuideViewDelegate();
    virtual void QVLGuideViewDidSelectedSkip(QVLGuideView&, ui::Button&) {}
    virtual void QVLGuideViewDidSelectedStart(QVLGuideView&, ui::Button&) {}
};

class QVLGuideViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVLGuideViewCell";

    QVLGuideViewCell();
    ~QVLGuideViewCell() override;

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& attachmentView() const { return attachmentView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> attachmentView_;
};

class QVLGuideView : public ui::View, public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    static constexpr double kPageChangeSeconds = 1.0;

    static std::shared_ptr<QVLGuideView> create(const gfx::Rect& frame,
                                                std::vector<std::shared_ptr<QVLGuideAsset>> assets = {});
    QVLGuideView(const gfx::Rect& frame, std::vector<std::shared_ptr<QVLGuideAsset>> assets);  // use create()

    const std::vector<std::shared_ptr<QVLGuideAsset>>& assets() const { return assets_; }
    std::shared_ptr<QVLGuideViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLGuideViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }
    std::shared_ptr<ui::PageControl> pageControl() const { return pageControl_.lock(); }
    std::shared_ptr<ui::Button> skipButton() const { return skipButton_.lock(); }
    std::shared_ptr<ui::Button> startButton() const { return startButton_.lock(); }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // Shows the start button on the last page only.
    void pageChanged();

private:
    void setUp();

    std::vector<std::shared_ptr<QVLGuideAsset>> assets_;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout_;
    std::weak_ptr<ui::CollectionView> collectionView_;
    std::weak_ptr<ui::PageControl> pageControl_;
    std::weak_ptr<ui::Button> skipButton_;
    std::weak_ptr<ui::Button> startButton_;
    std::weak_ptr<QVLGuideViewDelegate> delegate_;
};
