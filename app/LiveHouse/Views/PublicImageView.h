#pragma once

// An image with three offset edges drawn behind it like a stack of album
// sheets. Its style is never kept: it always reads 0. Main thread.

#include <cstdint>
#include <memory>

#include "platform/ui/ImageView.h"

namespace ui {
class ShapeView;
}

class PublicImageView : public ui::ImageView {
public:
    static std::shared_ptr<PublicImageView> create(const gfx::Rect& frame);
    PublicImageView();

    std::int64_t style() const { return 0; }
    void setStyle(std::int64_t) {}
    void drawAlbumStyleBehindImageView();
    const std::shared_ptr<ui::ShapeView>& albumEdges() const { return albumEdges_; }
    std::string dumpClassName() const override { return "PublicImageView"; }

private:
    std::shared_ptr<ui::ShapeView> albumEdges_;
};
