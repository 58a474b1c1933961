#include "app/Shell/QVHomeNavigationBar.h"

#include "app/Shell/QVBarTint.h"

QVHomeNavigationBar::QVHomeNavigationBar() = default;
QVHomeNavigationBar::~QVHomeNavigationBar() = default;

double QVHomeNavigationBar::minOpacityForValue(double value) { return qvBarTintMinOpacityForValue(value); }
double QVHomeNavigationBar::convertValue(double value, double opacity) { return qvBarTintConvertValue(value, opacity); }

void QVHomeNavigationBar::setBarTintColor(const gfx::Color& color) {
    ui::NavigationBar::setBarTintColor(gfx::Color(color.red, color.green, color.blue, 0.66));
    if (!colorLayer_) {
        colorLayer_ = ui::View::create();
        colorLayer_->setUserInteractionEnabled(false);
        colorLayer_->setAlpha(0.4);
        insertLayerView(colorLayer_, subviews().size());
    }
    auto tint = qvBarTintFor(color);
    colorLayer_->setAlpha(tint.opacity);
    colorLayer_->setBackgroundColor(tint.color);
    setNeedsLayout();
}

void QVHomeNavigationBar::layoutSubviews() {
    ui::NavigationBar::layoutSubviews();
    if (!colorLayer_) return;
    const auto size = bounds().size;
    colorLayer_->setFrame({0, -20, size.width, size.height + 20});
    insertLayerView(colorLayer_, 1);
}
