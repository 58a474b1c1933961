#include "app/Web/WebViewProgressView.h"

#include <algorithm>

#include "platform/ui/Animation.h"

namespace {

constexpr double kWebProgressBarAnimation = 0.27;
constexpr double kWebProgressFadeDelay = 0.1;
constexpr double kWebProgressFadeDuration = 0.27;

} // namespace

std::shared_ptr<WebViewProgressView> WebViewProgressView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<WebViewProgressView>(frame);
    // The bar joins once the view is owned.
    view->addSubview(view->bar_);
    return view;
}

WebViewProgressView::WebViewProgressView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    bar_ = View::create(gfx::Rect{0, 0, 0, frame.size.height});
    // The bar takes the app's accent yellow.
    bar_->setBackgroundColor(gfx::Color(1.0, 216.0 / 255, 85.0 / 255));
}

void WebViewProgressView::setProgress(double progress, bool animated) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    const bool growing = progress_ > 0;
    // A growth or fade still under way would draw the old segment on top.
    if (!growing) bar_->removeAllAnimations();
    const gfx::Rect frame{0, 0, progress_ * bounds().size.width, bounds().size.height};
    auto bar = bar_;
    ui::View::animate(animated && growing ? kWebProgressBarAnimation : 0, [bar, frame] { bar->setFrame(frame); });
    if (progress_ >= 1) {
        ui::View::animate(animated ? kWebProgressFadeDuration : 0, animated ? kWebProgressFadeDelay : 0,
                          ui::AnimationOptions{}, [bar] { bar->setAlpha(0); }, {});
    } else {
        ui::View::animate(animated ? kWebProgressFadeDuration : 0, [bar] { bar->setAlpha(1); });
    }
}
