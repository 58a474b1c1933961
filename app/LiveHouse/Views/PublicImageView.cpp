#include "app/LiveHouse/Views/PublicImageView.h"

#include "platform/gfx/Path.h"
#include "platform/ui/ShapeView.h"

std::shared_ptr<PublicImageView> PublicImageView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<PublicImageView>();
    view->setFrame(frame);
    view->drawAlbumStyleBehindImageView();
    return view;
}

PublicImageView::PublicImageView() : ui::ImageView(nullptr, nullptr) {}

void PublicImageView::drawAlbumStyleBehindImageView() {
    const auto size = bounds().size;
    const double w = size.width, h = size.height;
    gfx::Path path;
    const gfx::Point strokes[3][3] = {
        {{w + 1, 2}, {w + 3, h + 3}, {3, h + 3}},
        {{w + 5, 5}, {w + 5, h + 5}, {5, h + 5}},
        {{w + 7, 7}, {w + 7, h + 7}, {7, h + 7}},
    };
    for (const auto& stroke : strokes) {
        path.moveTo(stroke[0]);
        path.lineTo(stroke[1]);
        path.lineTo(stroke[2]);
    }
    albumEdges_ = ui::ShapeView::create({0, 0, w, h});
    albumEdges_->setPath(path);
    albumEdges_->setFillColor(gfx::Color::clearColor());
    albumEdges_->setStrokeColor(gfx::Color::fromRgb(0x00FF00));
    albumEdges_->setLineWidth(0.5);
    albumEdges_->setLineJoin(gfx::LineJoin::Miter);
    albumEdges_->setLineCap(gfx::LineCap::Butt);
    albumEdges_->setUserInteractionEnabled(false);
    addSubview(albumEdges_);
}
