#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}

// What the grid shows without access to the photos.
class QVPhotoEmptyView : public ui::View {
public:
    static constexpr double kWidth = 260;
    static constexpr double kHeight = 235;

    static std::shared_ptr<QVPhotoEmptyView> create(const gfx::Rect& frame);
    explicit QVPhotoEmptyView(const gfx::Rect& frame);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }

private:
    void build();

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> descLabel_;
};
