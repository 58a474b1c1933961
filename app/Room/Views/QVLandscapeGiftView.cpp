#include "app/Room/Views/QVLandscapeGiftView.h"

std::shared_ptr<QVLandscapeGiftView> QVLandscapeGiftView::initWithFrame(const gfx::Rect& frame, bool isLiveHouse) {
    return std::make_shared<QVLandscapeGiftView>(frame, isLiveHouse);
}

QVLandscapeGiftView::QVLandscapeGiftView(const gfx::Rect& frame, bool isLiveHouse)
    : ui::View(frame), isLiveHouse_(isLiveHouse) {}
