#pragma once

#include <memory>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class QVPhotoListCellDelegate;

// A square of the picker's grid: the camera cell (its object is the
// placeholder image) or a picture (a QVALAsset) with its check mark in
// multiple selection.
class QVPhotoListCell : public ui::CollectionViewCell {
public:
    explicit QVPhotoListCell(const gfx::Rect& frame = {});

    const base::ObjectPtr& object() const { return object_; }
    void setObject(base::ObjectPtr object);
    // Applies the object again and pops the check mark.
    void playAnimation();

    void setMy_delegate(std::weak_ptr<QVPhotoListCellDelegate> delegate) { my_delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Button>& selectButton() const { return selectButton_; }
    const std::shared_ptr<ui::ImageView>& camraImageView() const { return camraImageView_; }
    const std::shared_ptr<ui::Label>& camraLabel() const { return camraLabel_; }

    void layoutSubviews() override;

private:
    void build();

    base::ObjectPtr object_;
    std::weak_ptr<QVPhotoListCellDelegate> my_delegate_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::ImageView> camraImageView_;
    std::shared_ptr<ui::Label> camraLabel_;
};
