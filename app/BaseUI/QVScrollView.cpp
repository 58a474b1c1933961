#include "app/BaseUI/QVScrollView.h"

#include "platform/ui/Control.h"

std::shared_ptr<QVScrollView> QVScrollView::create(const gfx::Rect& frame) {
    return std::make_shared<QVScrollView>(frame);
}

QVScrollView::QVScrollView(const gfx::Rect& frame) : ui::ScrollView(frame) {
    setDelaysContentTouches(false);
    setCanCancelContentTouches(true);
}

bool QVScrollView::touchesShouldCancelInContentView(ui::View& view) {
    if (dynamic_cast<ui::Control*>(&view)) return true;
    return ui::ScrollView::touchesShouldCancelInContentView(view);
}
