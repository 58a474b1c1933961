#include "app/Room/Views/RMStarSendView.h"

#include <string>

#include "app/BaseUI/QVCircleProgressView.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVGestureRecognizer.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kStarBadgeStep = 0.2;
const gfx::Color kStarRingOn = gfx::Color::fromRgb(0xFFD862);
const gfx::Color kStarRingOff = gfx::Color::fromRgb(0xDCDCDC);

std::shared_ptr<ui::Window> firstWindow() {
    auto windows = ui::Window::applicationWindows();
    return windows.empty() ? nullptr : windows.front();
}

std::string badgeText(std::int64_t count) {
    if (count <= 0) return {};
    return count > 99 ? "99+" : std::to_string(count);
}

} // namespace

std::shared_ptr<RMStarSendView> RMStarSendView::initWithFrame(const gfx::Rect& frame) {
    auto view = std::make_shared<RMStarSendView>(frame);
    view->build();
    return view;
}

RMStarSendView::RMStarSendView(const gfx::Rect& frame)
    : ui::View(frame.width() <= 0 || frame.height() <= 0
                   ? gfx::Rect{frame.minX(), frame.minY(), kDefaultSide, kDefaultSide}
                   : frame) {}

RMStarSendView::~RMStarSendView() {
    if (windowViewContainer_) windowViewContainer_->removeFromSuperview();
    for (const auto& button : popButtons_) button->removeFromSuperview();
}

std::shared_ptr<RMStarSendView> RMStarSendView::sharedStar() {
    return std::static_pointer_cast<RMStarSendView>(sharedView());
}

void RMStarSendView::build() {
    setMultipleTouchEnabled(false);
    setExclusiveTouch(true);
    const double w = bounds().width();
    const double h = bounds().height();
    buttonContainer_ = ui::View::create(bounds());
    addSubview(buttonContainer_);
    sendButton_ = ui::Button::create(ui::ButtonType::Custom, buttonContainer_->bounds());
    sendButton_->setImage(gift_panel::skinImage("play_star"));
    sendButton_->setImage(gift_panel::skinImage("play_star_disabled"), ui::ControlState::Disabled);
    sendButton_->setEnabled(false);
    std::weak_ptr<RMStarSendView> weak = sharedStar();
    sendButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto view = weak.lock()) view->buttonTapped(1);
    });
    buttonContainer_->addSubview(sendButton_);
    progressView_ = QVCircleProgressView::create({0, 0, kRingSide, kRingSide}, 0, 4, kStarRingOn,
                                                 gfx::Color::clearColor(), gfx::Color::clearColor());
    progressView_->setCenter({h / 2, h / 2});
    progressView_->setUserInteractionEnabled(false);
    buttonContainer_->addSubview(progressView_);
    countLabel_ = ui::Label::create({0, 0, 21, 21});
    countLabel_->setCenter({w / 2 + 13, h / 2 - 13});
    countLabel_->setBackgroundColor(gfx::Color(0.98, 0.102, 0.2));
    countLabel_->setTextColor(gfx::Color::whiteColor());
    countLabel_->setFont(gift_panel::boldSystemFont(12));
    countLabel_->setTextAlignment(ui::TextAlignment::Center);
    countLabel_->setCornerRadius(10.5);
    countLabel_->setClipsToBounds(true);
    countLabel_->setAlpha(0);
    countLabel_->setUserInteractionEnabled(false);
    buttonContainer_->addSubview(countLabel_);
    setEnabled(true);
}

void RMStarSendView::setStarCount(std::int64_t count) {
    if (count < 0) count = 0;
    if (count == starCount_) return;
    starCount_ = count;
    const std::string text = badgeText(count);
    countLabel_->setText(text);
    countLabel_->setAlpha(text.empty() ? 0 : 1);
    for (const auto& button : popButtons_) button->setEnabled(button->tag() <= count);
}

void RMStarSendView::setStarCount(std::int64_t count, bool animated) {
    if (count < 0) count = 0;
    if (count == starCount_) return;
    if (!animated) {
        setStarCount(count);
        return;
    }
    static constexpr auto options =
        ui::AnimationOptions::BeginFromCurrentState | ui::AnimationOptions::AllowUserInteraction;
    std::weak_ptr<ui::Label> weak = countLabel_;
    ui::View::animate(
        kStarBadgeStep, 0, options,
        [&] {
            setStarCount(count);
            countLabel_->setTransform(gfx::AffineTransform::scale(1.1, 1.1));
        },
        [weak](bool) {
            ui::View::animate(
                kStarBadgeStep, 0, options,
                [weak] {
                    if (auto label = weak.lock()) label->setTransform(gfx::AffineTransform::scale(0.97, 0.97));
                },
                [weak](bool) {
                    ui::View::animate(kStarBadgeStep, 0, options, [weak] {
                        if (auto label = weak.lock()) label->setTransform(gfx::AffineTransform::identity());
                    });
                });
        });
}

void RMStarSendView::setProgress(double progress) {
    progress_ = progress > 1 ? 1 : (progress > 0 ? progress : 0);
    progressView_->setProgress(progress_);
}

void RMStarSendView::setProgress(double progress, double duration) {
    if (duration <= 0) {
        setProgress(progress);
        return;
    }
    progress_ = progress > 1 ? 1 : (progress > 0 ? progress : 0);
    progressView_->setProgressWithDuration(progress_, duration);
}

double RMStarSendView::progressOnScreen() const { return progressView_->currentDisplayProgress(); }

void RMStarSendView::setEnabled(bool enabled) {
    enabled_ = enabled;
    sendButton_->setEnabled(enabled);
    progressView_->setProgressStrokeColor(enabled ? kStarRingOn : kStarRingOff);
    if (!enabled) setShowing(false);
}

void RMStarSendView::buttonTapped(std::uint64_t count) {
    if (auto block = sendStarWithCount) block(count);
}

const std::shared_ptr<ui::View>& RMStarSendView::windowViewContainer() {
    if (windowViewContainer_) return windowViewContainer_;
    const gfx::Size screen = gift_panel::portraitScreenSize();
    windowViewContainer_ = ui::View::create({0, 0, screen.width, screen.height});
    auto touchArea = ui::View::create(windowViewContainer_->bounds());
    auto recognizer = std::make_shared<QVGestureRecognizer>();
    std::weak_ptr<RMStarSendView> weak = sharedStar();
    recognizer->action = [weak](QVGestureRecognizer& r, std::uint64_t phase) {
        auto view = weak.lock();
        if (!view || (phase != QVGestureRecognizer::Moved && phase != QVGestureRecognizer::Ended)) return;
        // A touch that began on a pop-out button is that button's.
        auto layer = view->windowViewContainer_;
        const gfx::Point start = r.startPoint();
        for (const auto& button : view->popButtons_) {
            const gfx::Rect frame = button->superview() && layer
                                        ? button->superview()->convertRectToView(button->frame(), r.view().get())
                                        : button->frame();
            if (frame.contains(start)) return;
        }
        view->setShowing(false);
    };
    touchArea->addGestureRecognizer(recognizer);
    windowViewContainer_->addSubview(touchArea);
    return windowViewContainer_;
}

const std::vector<std::shared_ptr<ui::Button>>& RMStarSendView::popButtons() {
    if (!popButtons_.empty()) return popButtons_;
    struct StarButton {
        const char* image;
        const char* disabled;
        int tag;
    } starButtons[] = {{"star_one", "star_one_disable", 1}, {"star_ten", "star_ten_disable", 10},
                 {"star_fifty", "star_fifty_disable", 50}};
    std::weak_ptr<RMStarSendView> weak = sharedStar();
    for (const auto& star : starButtons) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kDefaultSide, kDefaultSide});
        button->setImage(gift_panel::skinImage(star.image));
        button->setImage(gift_panel::skinImage(star.disabled), ui::ControlState::Disabled);
        button->setTag(star.tag);
        button->setEnabled(star.tag <= starCount_);
        const auto count = static_cast<std::uint64_t>(star.tag);
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, count](ui::Control&) {
            if (auto view = weak.lock()) view->buttonTapped(count);
        });
        popButtons_.push_back(button);
    }
    return popButtons_;
}

void RMStarSendView::setShowing(bool showing) {
    if (showing == showing_) return;
    if (showing) {
        if (!firstWindow()) return;
        showing_ = true;
        open();
        return;
    }
    showing_ = false;
    close();
}

void RMStarSendView::open() {
    auto window = firstWindow();
    const auto& layer = windowViewContainer();
    layer->setUserInteractionEnabled(true);
    window->addSubview(layer);
    // The star keeps its place on screen while it sits in the layer.
    const gfx::Point center = convertPointToView(buttonContainer_->center(), layer.get());
    layer->addSubview(buttonContainer_);
    buttonContainer_->setCenter(center);
    const auto& buttons = popButtons();
    const auto options = ui::AnimationOptions::BeginFromCurrentState;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& button = buttons[i];
        button->setCenter(center);
        button->setAlpha(0);
        layer->insertSubviewBelow(button, buttonContainer_);
        const double rise = kPopStep * static_cast<double>(i + 1);
        std::weak_ptr<ui::Button> weak = button;
        ui::View::animateWithSpring(0.2, 0.05 * static_cast<double>(i), 0.8, 0, options, [weak, center, rise] {
            if (auto b = weak.lock()) {
                b->setAlpha(1);
                b->setCenter({center.x, center.y - rise});
            }
        });
    }
}

void RMStarSendView::close() {
    if (!windowViewContainer_) return;
    const gfx::Point center = buttonContainer_->center();
    const auto options = ui::AnimationOptions::BeginFromCurrentState;
    for (std::size_t i = 0; i < popButtons_.size(); ++i) {
        std::weak_ptr<ui::Button> weak = popButtons_[i];
        ui::View::animateWithSpring(0.3, 0.05 * static_cast<double>(i), 1.0, 0.1, options, [weak, center] {
            if (auto b = weak.lock()) {
                b->setAlpha(0);
                b->setCenter(center);
            }
        });
    }
    addSubview(buttonContainer_);
    buttonContainer_->setCenter(bounds().center());
    windowViewContainer_->setUserInteractionEnabled(false);
}

void RMStarSendView::playAnimation(std::uint64_t count) {
    auto image = gift_panel::skinImage(("star_additional_" + std::to_string(count)).c_str());
    auto window = firstWindow();
    if (!image || !window) return;
    const gfx::Rect star = sendButton_->frame();
    const gfx::Point top = sendButton_->superview()->convertPointToView({star.midX(), star.minY()}, window.get());
    auto floater = ui::ImageView::create(image);
    floater->setUserInteractionEnabled(false);
    floater->setAlpha(0);
    floater->setCenter({top.x, top.y - 132});
    window->addSubview(floater);
    std::weak_ptr<ui::ImageView> weak = floater;
    ui::View::animate(
        0.2,
        [&] {
            floater->setAlpha(1);
            floater->setCenter({top.x, top.y - 134});
        },
        [weak, top](bool) {
            auto view = weak.lock();
            if (!view) return;
            ui::View::animate(
                0.6, 0.25, ui::AnimationOptions::CurveLinear,
                [&] {
                    view->setAlpha(0);
                    view->setCenter({top.x, top.y - 154});
                    view->setTransform(gfx::AffineTransform::scale(1.2, 1.2));
                },
                [weak](bool) {
                    if (auto v = weak.lock()) v->removeFromSuperview();
                });
        });
}
