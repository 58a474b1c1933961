#include "app/LiveHouse/Views/QVBrokenLineView.h"

#include <algorithm>

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/base/Timer.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/ShapeView.h"

QVBrokenLineView::~QVBrokenLineView() {
    if (stepTimer_) stepTimer_->invalidate();
}

gfx::Path QVBrokenLineView::pathFromPoints(const std::vector<gfx::Point>& points) {
    gfx::Path path;
    if (points.empty()) return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    path.closePath();
    return path;
}

std::shared_ptr<QVBrokenLineView> QVBrokenLineView::initWithPoints(const std::vector<gfx::Point>& points) {
    if (points.empty()) return std::make_shared<QVBrokenLineView>(gfx::Rect{});
    const auto path = pathFromPoints(points);
    auto view = std::make_shared<QVBrokenLineView>(path.bounds());
    view->setUserInteractionEnabled(false);
    view->setStartPoint({0, 0.5});
    view->setEndPoint({1, 0.5});
    view->setColors({QVColorFromHex(0xF07222), QVColorFromHex(0x27AFA7), QVColorFromHex(0x87BC40), QVColorFromHex(0xF07222)});
    view->setLocations({0.4, 0.7, 0.85, 0.95});
    view->setMaskView(view->produceShapeLayerWithPoints(points, path));
    return view;
}

std::shared_ptr<ui::ShapeView> QVBrokenLineView::produceShapeLayerWithPoints(const std::vector<gfx::Point>&,
                                                                             const gfx::Path& path) {
    const auto frame = this->frame();
    auto moved = path;
    moved.apply(gfx::AffineTransform::translation(-frame.minX(), -frame.minY()));
    auto shape = ui::ShapeView::create({0, 0, frame.size.width, frame.size.height});
    shape->setPath(moved);
    shape->setFillColor(gfx::Color::blackColor());
    return shape;
}

void QVBrokenLineView::setupMulticolor() {
    setStartPoint({0, 0});
    setEndPoint({1, 0});
    std::vector<gfx::Color> hues;
    for (int i = 0; i <= 36; ++i) hues.push_back(gfx::Color::fromHsb(i / 36.0, 1, 1, 1));
    setColors(std::move(hues));
}

void QVBrokenLineView::performAnimation() {
    auto rotated = colors();
    if (!rotated.empty()) std::rotate(rotated.rbegin(), rotated.rbegin() + 1, rotated.rend());
    setColors(std::move(rotated));
    if (stepTimer_) stepTimer_->invalidate();
    std::weak_ptr<QVBrokenLineView> weak = std::static_pointer_cast<QVBrokenLineView>(sharedView());
    stepTimer_ = base::Timer::scheduled(base::fromSeconds(kStepSeconds), false, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->performAnimation();
    });
}
