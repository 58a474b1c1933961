#include "app/Tools/Views/QVNavTabbar.h"

#include <algorithm>
#include <cmath>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Label.h"

namespace {

// Tabs centred on a point are left alone while they sit this close to the middle.
constexpr double kNavTabbarCentreSlack = 30;
constexpr double kNavTabbarFadeWidth = 20;

} // namespace

std::shared_ptr<QVNavTabbar> QVNavTabbar::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVNavTabbar>(frame);
    bar->setUp();
    return bar;
}

QVNavTabbar::QVNavTabbar(const gfx::Rect& frame)
    : ui::View(frame),
      container_(ui::View::create({{0, 0}, frame.size})),
      scrollView_(ui::ScrollView::create({{0, 0}, frame.size})),
      indicator_(ui::View::create({0, frame.size.height - kIndicatorHeight, 0, kIndicatorHeight})),
      mask_(ui::GradientView::create({{0, 0}, frame.size})) {}

void QVNavTabbar::setUp() {
    addSubview(container_);
    indicator_->setBackgroundColor(gfx::Color::fromWhite(1, 0.6));
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setDelegate(std::static_pointer_cast<QVNavTabbar>(self()));
    scrollView_->addSubview(indicator_);
    container_->addSubview(scrollView_);
    mask_->setStartPoint({0, 0});
    mask_->setEndPoint({1, 0});
    mask_->setColors({gfx::Color::clearColor(), gfx::Color::whiteColor(), gfx::Color::whiteColor(),
                      gfx::Color::clearColor()});
    mask_->setLocations({0, 0, 1, 1});
    container_->setMaskView(mask_);
}

void QVNavTabbar::setFrame(const gfx::Rect& frame) {
    gfx::Size old = this->frame().size;
    ui::View::setFrame(frame);
    if (old == frame.size) return;
    for (auto& button : buttons_) {
        gfx::Rect r = button->frame();
        r.size.height = frame.size.height;
        button->setFrame(r);
    }
    scrollView_->setFrame({{0, 0}, frame.size});
    container_->setFrame({{0, 0}, frame.size});
    mask_->setFrame({{0, 0}, container_->frame().size});
    indicator_->setFrame({indicator_->frame().origin.x, frame.size.height - kIndicatorHeight, indicator_->frame().size.width,
                          kIndicatorHeight});
    adjustScrollSize();
    updateMask();
}

void QVNavTabbar::adjustScrollSize() {
    double contentWidth = scrollView_->contentSize().width;
    if (contentWidth < scrollView_->frame().size.width) {
        gfx::Size size{contentWidth, bounds().size.height};
        scrollView_->setFrame({{0, 0}, size});
        container_->setFrame({{(bounds().size.width - contentWidth) / 2, 0}, size});
        mask_->setFrame({{0, 0}, size});
    }
}

void QVNavTabbar::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    auto font = typeset::Font::systemFont(kTitleFontSize);
    std::weak_ptr<QVNavTabbar> weakSelf = std::static_pointer_cast<QVNavTabbar>(self());
    double x = 0;
    const double height = bounds().size.height;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->setTag(std::int64_t(i));
        button->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control& control) {
            if (auto strong = weakSelf.lock()) strong->buttonTapped(static_cast<ui::Button&>(control));
        });
        button->setExclusiveTouch(true);
        button->titleLabel()->setFont(font);
        double width = widthForFont(items_[i], font) + kTitlePadding;
        button->setFrame({x, 0, width, height});
        button->setTitle(items_[i]);
        button->setTitleColor(gfx::Color::whiteColor());
        if (i > 0) {
            button->setAlpha(kDimmedAlpha);
            button->setTransform(gfx::AffineTransform::identity());
        }
        x += width;
        scrollView_->addSubview(button);
        buttons_.push_back(button);
    }
    scrollView_->setContentSize({x, height});
    scrollView_->setContentOffset({0, 0});
    selectedIndex_ = 0;
    adjustScrollSize();
    setIndexProgress(0);
    updateMask();
}

void QVNavTabbar::setSelectedIndex(std::size_t index) {
    selectedIndex_ = index;
    adjustScrollSize();
    setIndexProgress(double(index));
    updateMask();
    displayCurrendIndex();
}

void QVNavTabbar::beginUpdates() {
    setUserInteractionEnabled(false);
    lastIndexProgress_ = selectedIndex_;
    updating_ = true;
}

void QVNavTabbar::setIndexProgress(double progress) {
    lastIndexProgress_ = progress > 0 ? std::size_t(progress) : 0;
    if (buttons_.empty()) return;
    const double last = double(buttons_.size() - 1);
    double p = std::clamp(progress, 0.0, last);
    std::size_t i0 = std::size_t(std::floor(p));
    std::size_t i1 = i0 + 1;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        double alpha = kDimmedAlpha;
        if (i == i0) alpha = kDimmedAlpha + (1 - kDimmedAlpha) * (double(i1) - p);
        if (i == i1) alpha = kDimmedAlpha + (1 - kDimmedAlpha) * (p - double(i0));
        buttons_[i]->setAlpha(alpha);
        buttons_[i]->setTransform(gfx::AffineTransform::identity());
    }
    double f = p - double(i0);
    const auto& a = buttons_[i0];
    const auto& b = i1 < buttons_.size() ? buttons_[i1] : a;
    double width = (1 - f) * a->frame().size.width + f * b->frame().size.width - kTitlePadding;
    double centerX = (1 - f) * a->center().x + f * b->center().x;
    gfx::Rect frame = indicator_->frame();
    frame.size.width = width;
    frame.origin.x = centerX - width / 2;
    indicator_->setFrame(frame);
}

void QVNavTabbar::endUpdates() {
    setUserInteractionEnabled(true);
    std::size_t last = buttons_.empty() ? 0 : buttons_.size() - 1;
    selectedIndex_ = std::min(lastIndexProgress_, last);
    ui::View::animate(kAnimationSeconds, 0, ui::AnimationOptions::BeginFromCurrentState,
                      [this] { displayCurrendIndex(); });
    updating_ = false;
}

void QVNavTabbar::buttonTapped(ui::Button& button) {
    std::size_t tapped = std::size_t(button.tag());
    if (tapped == selectedIndex_ || tapped >= buttons_.size()) return;
    setUserInteractionEnabled(false);
    std::weak_ptr<QVNavTabbar> weakSelf = std::static_pointer_cast<QVNavTabbar>(self());
    ui::View::animate(
        kAnimationSeconds, 0, ui::AnimationOptions::BeginFromCurrentState,
        [this, tapped] {
            if (selectedIndex_ < buttons_.size()) {
                buttons_[selectedIndex_]->setAlpha(kDimmedAlpha);
                buttons_[selectedIndex_]->setTransform(gfx::AffineTransform::identity());
            }
            const auto& target = buttons_[tapped];
            target->setAlpha(1);
            target->setTransform(gfx::AffineTransform::identity());
            gfx::Rect frame = indicator_->frame();
            frame.size.width = target->frame().size.width - kTitlePadding;
            frame.origin.x = target->center().x - frame.size.width / 2;
            indicator_->setFrame(frame);
            selectedIndex_ = tapped;
            displayCurrendIndex();
        },
        [weakSelf](bool) {
            if (auto strong = weakSelf.lock()) strong->setUserInteractionEnabled(true);
        });
    if (selectedAction_) {
        auto action = selectedAction_;
        action(tapped, items_[tapped]);
    }
}

void QVNavTabbar::displayCurrendIndex() {
    if (selectedIndex_ >= buttons_.size()) return;
    double c = buttons_[selectedIndex_]->center().x;
    double x = scrollView_->contentOffset().x;
    double w = scrollView_->frame().size.width;
    if (std::abs(w / 2 - (c - x)) > kNavTabbarCentreSlack) {
        double maxOffset = std::max(0.0, scrollView_->contentSize().width - w);
        scrollView_->setContentOffset({std::clamp(c - w / 2, 0.0, maxOffset), 0});
    }
}

void QVNavTabbar::scrollViewDidScroll(ui::ScrollView&) { updateMask(); }

void QVNavTabbar::updateMask() {
    double width = mask_->bounds().size.width;
    if (scrollView_->contentOffset().x > 0 && width > 0) {
        mask_->setLocations({0, kNavTabbarFadeWidth / width, 1, 1});
    } else {
        mask_->setLocations({0, 0, 1, 1});
    }
}
