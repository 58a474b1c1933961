#pragma once
// One square of the composer's picture grid: the grey "add" item (its object
// is the placeholder image) or a picked picture (a QVALAsset) with its close
// button. Main thread.

#include <functional>
#include <memory>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class QVpublishImageCell : public ui::CollectionViewCell {
public:
    static constexpr double kCloseSide = 16;
    static constexpr double kCloseMargin = 4;

    explicit QVpublishImageCell(const gfx::Rect& frame = {});

    const base::ObjectPtr& object() const { return object_; }
    void setObject(base::ObjectPtr object);
    void setCloseBlock(std::function<void(const base::ObjectPtr&)> block) { closeBlock_ = std::move(block); }
    // What the close button does.
    void tapClose();

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Label>& addLabel() const { return addLabel_; }
    const std::shared_ptr<ui::ImageView>& addImageView() const { return addImageView_; }

    void layoutSubviews() override;

private:
    void build();

    base::ObjectPtr object_;
    std::function<void(const base::ObjectPtr&)> closeBlock_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Label> addLabel_;
    std::shared_ptr<ui::ImageView> addImageView_;
};
