#pragma once
// The live house's anchor rank card (kind 0): a title bar over a grid of
// circular faces with place marks, three to a line; a tapped face goes to
// the page's delegate. Its grid cell, and a stand-alone face view that no
// screen makes. Main thread only.

#include <cstdint>
#include <memory>

#include "app/Room/Audience/QVBaseAudienceCell.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class QVAudienceAnchorRankShowItem;
class QVAudienceAnchorRankShowModel;
class QVWebImageView;

class QVAudienceAnchorCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kItemWidth = 80;
    static constexpr double kItemHeight = 149;

    explicit QVAudienceAnchorCollectionViewCell(const gfx::Rect& frame = {});
    std::int64_t index = 0;  // the place, from 1
    const std::shared_ptr<QVAudienceAnchorRankShowItem>& model() const { return model_; }
    // Fills the cell and lays it out at once.
    void setModel(const std::shared_ptr<QVAudienceAnchorRankShowItem>& model);
    void layoutSubviews() override;

    const std::shared_ptr<ui::View>& faceBgView() const { return faceBgView_; }
    const std::shared_ptr<QVWebImageView>& faceImageView() const { return faceImageView_; }
    const std::shared_ptr<ui::View>& numFirstBgView() const { return numFirstBgView_; }
    const std::shared_ptr<ui::Label>& numLabel() const { return numLabel_; }
    const std::shared_ptr<ui::ImageView>& numImageView() const { return numImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& desLabel() const { return desLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }

private:
    std::shared_ptr<ui::View> faceBgView_;
    std::shared_ptr<QVWebImageView> faceImageView_;
    std::shared_ptr<ui::View> numFirstBgView_;
    std::shared_ptr<ui::Label> numLabel_;
    std::shared_ptr<ui::ImageView> numImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> desLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<QVAudienceAnchorRankShowItem> model_;
};

class QVAudienceAnchorRankShowCell : public QVBaseAudienceCell,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate {
    QV_CLASS(QVAudienceAnchorRankShowCell, QVBaseAudienceCell)
public:
    explicit QVAudienceAnchorRankShowCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                          std::string reuseIdentifier = {});
    void didCreate() override;
    void didMoveToSuperview() override;
    // A list whose first element is an anchor board; anything else is ignored.
    void setModels(base::ObjectPtr models) override;
    void layoutSubviews() override;

    const std::shared_ptr<QVAudienceAnchorRankShowModel>& model() const { return model_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& titleView() const { return titleView_; }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

private:
    std::shared_ptr<QVAudienceAnchorRankShowModel> model_;
    std::shared_ptr<base::Array> modelArr_;
    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::View> leftView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> faceItemBgView_;
    std::shared_ptr<ui::View> bottomLineView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
};

// The same parts as a grid cell in a plain view; it cannot be given data.
class QVAudienceAnchorFaceView : public ui::View {
public:
    // The face with its parts added (the constructor only makes them).
    static std::shared_ptr<QVAudienceAnchorFaceView> create(const gfx::Rect& frame);
    explicit QVAudienceAnchorFaceView(const gfx::Rect& frame = {});

private:
    std::shared_ptr<ui::View> faceBgView_;
    std::shared_ptr<ui::ImageView> faceImageView_;
    std::shared_ptr<ui::View> numFirstBgView_;
    std::shared_ptr<ui::Label> numLabel_;
    std::shared_ptr<ui::ImageView> numImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> desLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Button> faceBtn_;
};
