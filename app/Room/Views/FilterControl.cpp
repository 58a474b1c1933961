#include "app/Room/Views/FilterControl.h"

#include <algorithm>
#include <cmath>

#include "app/Room/Views/GiftPanelMetrics.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

using gift_panel::hex;

namespace {

// The handle reports its touches in the slider's coordinates.
class FilterHandle : public ui::Button {
public:
    explicit FilterHandle(std::weak_ptr<FilterControl> owner) : ui::Button(ui::ButtonType::Custom), owner_(std::move(owner)) {}
    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override {
        if (auto owner = owner_.lock()) owner->handleTouchDown(touch.locationInView(owner.get()));
        return ui::Button::beginTracking(touch, event);
    }
    bool continueTracking(const ui::Touch& touch, const ui::Event& event) override {
        if (auto owner = owner_.lock()) owner->handleDrag(touch.locationInView(owner.get()));
        return ui::Button::continueTracking(touch, event);
    }
    void endTracking(const ui::Touch* touch, const ui::Event* event) override {
        ui::Button::endTracking(touch, event);
        if (auto owner = owner_.lock()) owner->handleRelease();
    }

private:
    std::weak_ptr<FilterControl> owner_;
};

} // namespace

std::shared_ptr<FilterControl> FilterControl::initWithFrameTitles(const gfx::Rect& frame, std::vector<std::string> titles) {
    auto control = std::make_shared<FilterControl>(gfx::Rect{frame.origin.x, frame.origin.y, frame.width(), kHeight});
    control->titles_ = std::move(titles);
    control->addRecognizers(false);
    control->makeHandler(65);
    const std::size_t n = control->stopCount();
    control->oneSlotSize_ = n > 1 ? (frame.width() - kMargin - kMargin - 1) / static_cast<double>(n - 1) : 0;
    for (std::size_t i = 0; i < n; ++i) control->addSubview(control->makeLabel(i));
    return control;
}

std::shared_ptr<FilterControl> FilterControl::initWithFrame(const gfx::Rect& frame) {
    auto control = std::make_shared<FilterControl>(gfx::Rect{frame.origin.x, frame.origin.y, frame.width(), kHeight});
    control->addRecognizers(true);
    control->makeHandler(45);
    return control;
}

FilterControl::FilterControl(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::clearColor());
    progressColor_ = hex(0x67ADCA);
}

void FilterControl::addRecognizers(bool withPan) {
    auto weak = std::weak_ptr<FilterControl>(std::static_pointer_cast<FilterControl>(sharedView()));
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer& r) {
        auto control = weak.lock();
        if (control && r.state() == ui::GestureRecognizerState::Ended) control->itemSelectedAt(r.locationInView(control.get()));
    });
    addGestureRecognizer(tap);
    if (!withPan) return;
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addHandler([weak](ui::GestureRecognizer& r) {
        if (auto control = weak.lock()) control->itemSelectedAt(r.locationInView(control.get()));
    });
    addGestureRecognizer(pan);
}

void FilterControl::makeHandler(double side) {
    handler_ = std::make_shared<FilterHandle>(std::static_pointer_cast<FilterControl>(sharedView()));
    handler_->setFrame({0, 0, side, side});
    handler_->setImage(gift_panel::skinImage("btn_select_present_count"));
    handler_->setAdjustsImageWhenHighlighted(false);
    handler_->setCenter({kMargin, bounds().height() - 40});
    addSubview(handler_);
}

std::shared_ptr<ui::Label> FilterControl::makeLabel(std::size_t index) {
    auto label = ui::Label::create();
    label->setFont(gift_panel::namedFont("Optima", 14));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setLineBreakMode(typeset::LineBreakMode::TruncateMiddle);
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setTextColor(index == 0 ? hex(0x1069B2) : hex(0x6AB2D5));
    label->setTag(kLabelTag + static_cast<std::int64_t>(index));
    label->setText(titles_[index]);
    placeLabel(*label, index);
    return label;
}

void FilterControl::placeLabel(ui::Label& label, std::size_t index) const {
    const gfx::Point stop = getCenterPointForIndex(static_cast<std::int64_t>(index));
    label.setFrame({0, 0, oneSlotSize_, 12});
    label.setCenter({stop.x, stop.y + 45});
}

void FilterControl::build(std::vector<std::string> titles) {
    if (!titles_.empty()) return;
    titles_ = std::move(titles);
    const std::size_t n = stopCount();
    oneSlotSize_ = n > 1 ? (bounds().width() - kMargin - kMargin - 1) / static_cast<double>(n - 1) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto label = makeLabel(i);
        addSubview(label);
        lbls_.push_back(label);
    }
    setSelectedIndex(0);
    setNeedsDisplay();
}

void FilterControl::setFrame(const gfx::Rect& frame) {
    ui::Control::setFrame(frame);
    for (std::size_t i = 0; i < lbls_.size(); ++i) placeLabel(*lbls_[i], i);
}

void FilterControl::setTitlesAvailable(std::int64_t available) {
    titlesAvailable_ = available;
    for (std::size_t i = 0; i < lbls_.size(); ++i) {
        const bool usable = static_cast<std::int64_t>(i) < available;
        lbls_[i]->setTextColor(!usable ? hex(0xC9C9C9) : i == 0 ? hex(0x1069B2) : hex(0x6AB2D5));
    }
    setNeedsDisplay();
}

gfx::Point FilterControl::getCenterPointForIndex(std::int64_t index) const {
    const std::size_t n = stopCount();
    if (n < 2) return {kMargin, kHeight - 55};
    const float fraction = static_cast<float>(index) / static_cast<float>(n - 1);
    const float x = static_cast<float>(kMargin) + fraction * static_cast<float>(bounds().width() - 2 * kMargin);
    return {x, kHeight - 55};
}

std::int64_t FilterControl::getSelectedTitleInPoint(gfx::Point point) const {
    const std::size_t n = stopCount();
    if (n < 2 || oneSlotSize_ <= 0) return 0;
    const auto nearest = static_cast<std::int64_t>(std::round((point.x - kMargin) / oneSlotSize_));
    return std::clamp<std::int64_t>(nearest, 0, static_cast<std::int64_t>(n) - 1);
}

gfx::Point FilterControl::fixFinalPoint(gfx::Point origin) const {
    const double half = handler_ ? handler_->bounds().width() / 2 : 0;
    origin.x = std::max(origin.x, kMargin - half);
    origin.x = std::min(origin.x, bounds().width() - kMargin - half);
    return origin;
}

void FilterControl::setSelectedIndex(std::int64_t index) {
    if (index >= titlesAvailable_) return;
    const std::int64_t last = std::max<std::int64_t>(static_cast<std::int64_t>(stopCount()) - 1, 0);
    index = std::clamp<std::int64_t>(index, 0, last);
    selectedIndex_ = index;
    animateTitlesToIndex(index);
    animateHandlerToIndex(index);
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void FilterControl::animateTitlesToIndex(std::int64_t index) {
    if (index >= titlesAvailable_) return;
    auto weak = std::weak_ptr<FilterControl>(std::static_pointer_cast<FilterControl>(sharedView()));
    const std::int64_t available = titlesAvailable_;
    ui::View::animate(0.25, 0, ui::AnimationOptions::BeginFromCurrentState, [weak, index, available] {
        auto control = weak.lock();
        if (!control) return;
        for (std::int64_t k = 0; k < available; ++k) {
            auto label = std::dynamic_pointer_cast<ui::Label>(control->viewWithTag(kLabelTag + k));
            if (label) label->setTextColor(k == index ? hex(0x1069B2) : hex(0x6AB2D5));
        }
    });
    selectingIndex_ = index;
    sendActionsForControlEvents(ui::ControlEvent::TouchDragInside);
}

void FilterControl::animateHandlerToIndex(std::int64_t index) {
    if (index >= titlesAvailable_ || !handler_) return;
    const gfx::Point stop = getCenterPointForIndex(index);
    const gfx::Point origin = fixFinalPoint({stop.x - handler_->bounds().width() / 2, handler_->frame().minY()});
    auto handle = handler_;
    ui::View::animate(0.25, [handle, origin] {
        auto frame = handle->frame();
        frame.origin = origin;
        handle->setFrame(frame);
    });
}

void FilterControl::handleTouchDown(gfx::Point location) {
    diffPoint_ = {location.x - handler_->frame().minX(), location.y - handler_->frame().minY()};
    sendActionsForControlEvents(ui::ControlEvent::TouchDown);
}

void FilterControl::handleDrag(gfx::Point location) {
    auto frame = handler_->frame();
    frame.origin = fixFinalPoint({location.x - diffPoint_.x, frame.minY()});
    ui::View::performWithoutAnimation([&] { handler_->setFrame(frame); });
    animateTitlesToIndex(getSelectedTitleInPoint(handler_->center()));
}

void FilterControl::handleRelease() {
    setSelectedIndex(getSelectedTitleInPoint(handler_->center()));
    animateHandlerToIndex(selectedIndex_);
    sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void FilterControl::itemSelectedAt(gfx::Point location) {
    setSelectedIndex(getSelectedTitleInPoint(location));
    setSelectedIndex(selectedIndex_);
    sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void FilterControl::draw(gfx::Context& context, const gfx::Rect& rect) {
    ui::Control::draw(context, rect);
    const double w = bounds().width();
    const double h = bounds().height();
    if (auto track = gift_panel::skinImage("present_count_select_bar"))
        context.drawImage(*track, {5, h - 42.5, w - 10, track->size().height});
    for (std::size_t i = 0; i < stopCount(); ++i) {
        const gfx::Point stop = getCenterPointForIndex(static_cast<std::int64_t>(i));
        context.setFillColor(static_cast<std::int64_t>(i) < titlesAvailable_ ? hex(0x5DABD2) : hex(0xC9C9C9));
        context.fillEllipse({stop.x - 3.5, h - 42.5, 6, 6});
    }
}
