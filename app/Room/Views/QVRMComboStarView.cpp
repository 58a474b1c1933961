#include "app/Room/Views/QVRMComboStarView.h"

#include "app/Tools/Category/ImageResource.h"

std::shared_ptr<QVRMComboStarView> QVRMComboStarView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVRMComboStarView>(frame);
    view->build();
    return view;
}

QVRMComboStarView::QVRMComboStarView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ui::View> QVRMComboStarView::_starLayer() const {
    auto star = ui::View::create({0, 0, 10, 10});
    star->setContents(ImageResource::imageNamed("QVKitRoomMessages.bundle/star_8pt"));
    star->setUserInteractionEnabled(false);
    return star;
}

void QVRMComboStarView::build() {
    for (auto& slot : starLayers_) {
        auto star = _starLayer();
        addSubview(star);
        slot = star;
        star->setHidden(true);
    }
    setLevel(0);
}

std::shared_ptr<ui::View> QVRMComboStarView::starLayer(std::size_t index) const {
    return index < starLayers_.size() ? starLayers_[index].lock() : nullptr;
}

void QVRMComboStarView::layoutSubviews() {
    const gfx::Size size = bounds().size;
    const double s = size.height * 0.25;
    for (std::size_t i = 0; i < starLayers_.size(); ++i)
        if (auto star = starLayers_[i].lock()) star->setFrame({(size.width - s) / 2, s * static_cast<double>(i), s, s});
}

void QVRMComboStarView::setLevel(std::uint64_t level) {
    for (std::size_t i = 0; i < starLayers_.size(); ++i)
        if (auto star = starLayers_[i].lock()) star->setHidden(i >= level);
    level_ = level;
}
