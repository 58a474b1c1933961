#include "app/Room/Views/QVPresentPopView.h"

#include <algorithm>

#include "app/Room/Views/GiftPanelMetrics.h"

std::shared_ptr<QVPresentPopView> QVPresentPopView::initWithContentView(const std::shared_ptr<ui::View>& content) {
    auto pop = std::make_shared<QVPresentPopView>();
    pop->build();
    pop->setContent(content);
    return pop;
}

QVPresentPopView::QVPresentPopView() {
    setLineWidth(1);
    setCornerRadius(10);
    setShadowColor(gfx::Color::blackColor());
    setShadowRadius(4);
    setShadowOpacity(0.5);
    setShadowOffset({0, 1});
}

void QVPresentPopView::build() { buildCatcher(); }

void QVPresentPopView::setBubbleColor(const gfx::Color& color) {
    setFillColor(color);
    setStrokeColor(color);
}

gfx::Path QVPresentPopView::newPathFromPoints(const std::vector<gfx::Point>& points, double radius) {
    gfx::Path path;
    if (points.size() < 7) return path;
    const auto& bl = points[0];
    const auto& tl = points[1];
    const auto& tr = points[2];
    const auto& br = points[3];
    path.moveTo({bl.x, bl.y - radius});
    path.addArcTo(tl, tr, radius);
    path.addArcTo(tr, br, radius);
    path.addArcTo(br, bl, radius);
    path.lineTo(points[4]);
    path.lineTo(points[5]);
    path.lineTo(points[6]);
    path.addArcTo(bl, tl, radius);
    path.closePath();
    return path;
}

void QVPresentPopView::preparePopFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>&) {
    const gfx::Size content = contentView_ ? contentView_->bounds().size : gfx::Size();
    const double s = gift_panel::portraitScreenSize().width;
    const double y = rect.origin.y;
    const double left = (s - content.width) / 2;
    const double right = (s + content.width) / 2;
    const double top = y - content.height - kArrowGap;
    const double bottom = y - kArrowGap;
    std::vector<gfx::Point> points = {{left, bottom}, {left, top}, {right, top}, {right, bottom},
                                      {s / 2 + kArrowHalfWidth, bottom}, {s / 2, y - 2},
                                      {s / 2 - kArrowHalfWidth, bottom}};
    const gfx::Rect box{left, top, content.width, y - 2 - top};
    for (auto& point : points) point = {point.x - box.origin.x, point.y - box.origin.y};
    setFrame(box);
    setPath(newPathFromPoints(points, kCornerRadius));
    setUserInteractionEnabled(true);
}

void QVPresentPopView::popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host, bool animated) {
    if (!host) return;
    backView_->setUserInteractionEnabled(true);
    preparePopFromRect(rect, host);
    if (!placeOnHost(host, gfx::Color::fromWhite(0, 0.06), animated)) return;
    setAlpha(0);
    setTransform(gfx::AffineTransform::scale(0.99, 0.99));
    backView_->setBackgroundColor(gfx::Color::clearColor());
    auto weak = std::weak_ptr<QVPresentPopView>(std::static_pointer_cast<QVPresentPopView>(sharedView()));
    ui::View::animate(CountCardPopView::kShowSeconds, 0, ui::AnimationOptions::CurveEaseOut, [weak] {
        auto pop = weak.lock();
        if (!pop) return;
        pop->setAlpha(1);
        pop->setTransform(gfx::AffineTransform());
        pop->backView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.05));
    });
}

void QVPresentPopView::dismissWithAnimated(bool animated) {
    if (!animated) {
        removeViews();
        return;
    }
    auto self = std::static_pointer_cast<QVPresentPopView>(sharedView());
    ui::View::animate(
        CountCardPopView::kHideSeconds, 0, ui::AnimationOptions::CurveEaseOut,
        [self] {
            self->setAlpha(0);
            self->setTransform(gfx::AffineTransform::scale(0.97, 0.97));
            self->backView_->setBackgroundColor(gfx::Color::clearColor());
        },
        [self](bool) {
            self->setTransform(gfx::AffineTransform());
            self->removeViews();
        });
}
