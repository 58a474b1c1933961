#pragma once

// The tab screens' navigation bar: a translucent bar plus a colour layer
// (reaching 20 points up under the status bar) tinted so that together they
// show exactly the wanted colour.

#include <memory>

#include "platform/ui/NavigationBar.h"

class QVHomeNavigationBar : public ui::NavigationBar {
public:
    QVHomeNavigationBar();
    ~QVHomeNavigationBar() override;

    void setBarTintColor(const gfx::Color& color);
    // Made on the first tint.
    const std::shared_ptr<ui::View>& colorLayer() const { return colorLayer_; }
    void layoutSubviews() override;

    static double minOpacityForValue(double value);
    static double convertValue(double value, double opacity);

private:
    std::shared_ptr<ui::View> colorLayer_;
};
