#pragma once
// The composer's picture grid: three columns, the grey "add" item first, then
// the picked pictures. It does not scroll (the page around it does) and is its
// own data source and delegate. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"

namespace gfx {
class Image;
}
class QVALAsset;

class QVpublishImageContentView : public ui::CollectionView,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate {
public:
    static constexpr double kSpacing = 10;
    static constexpr int kColumns = 3;

    static std::shared_ptr<QVpublishImageContentView> create(const gfx::Rect& frame);
    QVpublishImageContentView(const gfx::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout);

    // The placeholder image of the "add" item, then QVALAsset records.
    const std::vector<base::ObjectPtr>& assets() const { return assets_; }
    void setSelectBlock(std::function<void(std::int64_t index)> block) { selectBlock_ = std::move(block); }
    void setCloseBlock(std::function<void(const base::ObjectPtr&)> block) { closeBlock_ = std::move(block); }

    void reloadData(const std::vector<std::shared_ptr<QVALAsset>>& pictures);
    // A tap on item `index` (what the collection view's selection does).
    void selectItem(std::int64_t index);

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

private:
    void build();

    std::vector<base::ObjectPtr> assets_;
    std::shared_ptr<gfx::Image> addPlaceholder_;
    std::function<void(std::int64_t)> selectBlock_;
    std::function<void(const base::ObjectPtr&)> closeBlock_;
};
