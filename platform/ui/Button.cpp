#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {
namespace {

constexpr double kTitleFontSize = 15;

struct Placement {
    gfx::Rect image;
    gfx::Rect title;
};

double shift(double lead, double trail, bool centred, bool leading) {
    if (centred) return (lead - trail) / 2;
    return leading ? lead : -trail;
}

} // namespace

std::shared_ptr<Button> Button::create(ButtonType type, const gfx::Rect& frame) {
    auto button = std::make_shared<Button>(type, frame);
    button->attachContentViews();
    return button;
}

Button::Button(ButtonType type, const gfx::Rect& frame) : Control(frame), type_(type) {}

Button::~Button() = default;

const std::shared_ptr<Label>& Button::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = Label::create();
        titleLabel_->setFont(typeset::Font::systemFont(kTitleFontSize));
        titleLabel_->setTextAlignment(TextAlignment::Center);
        titleLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateMiddle);
        updateContent();
    }
    attachContentViews();
    return titleLabel_;
}

const std::shared_ptr<ImageView>& Button::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::Center);
        updateContent();
    }
    attachContentViews();
    return imageView_;
}

void Button::attachContentViews() {
    if (!self()) return;  // still being constructed
    if (!titleLabel_) titleLabel();
    if (!imageView_) imageView();
    if (imageView_->superview().get() != this) addSubview(imageView_);
    if (titleLabel_->superview().get() != this) addSubview(titleLabel_);
}

void Button::didMoveToWindow() {
    attachContentViews();
    Control::didMoveToWindow();
}

template <class Get>
auto Button::lookup(Get get) const -> decltype(get(std::declval<const StateContent&>())) {
    ControlStates s = state();
    if (auto found = content_.find(s); found != content_.end())
        if (auto value = get(found->second)) return value;
    if (s & ControlState::Selected)
        if (auto found = content_.find(ControlState::Selected); found != content_.end())
            if (auto value = get(found->second)) return value;
    if (auto found = content_.find(ControlState::Normal); found != content_.end()) return get(found->second);
    return {};
}

void Button::setTitle(std::optional<std::string> title, ControlStates state) {
    content_[state].title = std::move(title);
    updateContent();
}

std::optional<std::string> Button::titleForState(ControlStates state) const {
    auto found = content_.find(state);
    if (found != content_.end() && found->second.title) return found->second.title;
    if (state != ControlState::Normal) return titleForState(ControlState::Normal);
    return std::nullopt;
}

void Button::setTitleColor(std::optional<gfx::Color> color, ControlStates state) {
    content_[state].titleColor = color;
    updateContent();
}

std::optional<gfx::Color> Button::titleColorForState(ControlStates state) const {
    auto found = content_.find(state);
    if (found != content_.end() && found->second.titleColor) return found->second.titleColor;
    if (state != ControlState::Normal) return titleColorForState(ControlState::Normal);
    return std::nullopt;
}

void Button::setTitleShadowColor(std::optional<gfx::Color> color, ControlStates state) {
    content_[state].titleShadowColor = color;
    updateContent();
}

std::optional<gfx::Color> Button::titleShadowColorForState(ControlStates state) const {
    auto found = content_.find(state);
    if (found != content_.end() && found->second.titleShadowColor) return found->second.titleShadowColor;
    if (state != ControlState::Normal) return titleShadowColorForState(ControlState::Normal);
    return std::nullopt;
}

void Button::setImage(std::shared_ptr<gfx::Image> image, ControlStates state) {
    content_[state].image = std::move(image);
    updateContent();
}

std::shared_ptr<gfx::Image> Button::imageForState(ControlStates state) const {
    auto found = content_.find(state);
    if (found != content_.end() && found->second.image) return found->second.image;
    if (state != ControlState::Normal) return imageForState(ControlState::Normal);
    return nullptr;
}

void Button::setBackgroundImage(std::shared_ptr<gfx::Image> image, ControlStates state) {
    content_[state].backgroundImage = std::move(image);
    updateContent();
}

std::shared_ptr<gfx::Image> Button::backgroundImageForState(ControlStates state) const {
    auto found = content_.find(state);
    if (found != content_.end() && found->second.backgroundImage) return found->second.backgroundImage;
    if (state != ControlState::Normal) return backgroundImageForState(ControlState::Normal);
    return nullptr;
}

std::string Button::currentTitle() const {
    return lookup([](const StateContent& c) { return c.title; }).value_or("");
}

gfx::Color Button::currentTitleColor() const {
    if (auto color = lookup([](const StateContent& c) { return c.titleColor; })) {
        if (type_ == ButtonType::System && highlighted()) return color->withAlpha(color->alpha * 0.2);
        return *color;
    }
    if (type_ == ButtonType::Custom) return gfx::Color::whiteColor();
    if (!enabled()) return gfx::Color::fromWhite(0.56, 0.5);
    return highlighted() ? tint_.withAlpha(tint_.alpha * 0.2) : tint_;
}

std::optional<gfx::Color> Button::currentTitleShadowColor() const {
    return lookup([](const StateContent& c) { return c.titleShadowColor; });
}

std::shared_ptr<gfx::Image> Button::currentImage() const {
    return lookup([](const StateContent& c) { return c.image; });
}

std::shared_ptr<gfx::Image> Button::currentBackgroundImage() const {
    return lookup([](const StateContent& c) { return c.backgroundImage; });
}

void Button::setContentEdgeInsets(const gfx::EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const gfx::EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const gfx::EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::setTintColor(const gfx::Color& color) {
    tint_ = color;
    updateContent();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    adjustsImageWhenHighlighted_ = adjusts;
    updateContent();
}

void Button::stateDidChange() {
    updateContent();
    Control::stateDidChange();
}

void Button::updateContent() {
    if (titleLabel_) {
        titleLabel_->setText(currentTitle());
        titleLabel_->setTextColor(currentTitleColor());
        titleLabel_->setShadowColor(currentTitleShadowColor());
        titleLabel_->setHidden(currentTitle().empty());
    }
    if (imageView_) {
        auto image = currentImage();
        imageView_->setImage(image);
        imageView_->setHidden(!image);
        bool dim = highlighted() && adjustsImageWhenHighlighted_ && type_ == ButtonType::Custom;
        imageView_->setAlpha(dim ? 0.6 : (type_ == ButtonType::System && highlighted() ? 0.2 : 1));
    }
    setNeedsLayout();
    setNeedsDisplay();
}

gfx::Size Button::titleSize() const {
    std::string title = currentTitle();
    if (title.empty() || !titleLabel_) return {0, 0};
    return titleLabel_->sizeThatFits({0, 0});
}

gfx::Size Button::imageSize() const {
    auto image = currentImage();
    return image ? image->size() : gfx::Size{0, 0};
}

gfx::Rect Button::contentRectForBounds(const gfx::Rect& bounds) const { return bounds.inset(contentInsets_); }

namespace {

Placement place(const gfx::Rect& content, gfx::Size image, gfx::Size title, const gfx::EdgeInsets& imageInsets,
                const gfx::EdgeInsets& titleInsets, ContentHorizontalAlignment h, ContentVerticalAlignment v) {
    title.width = std::max(0.0, std::min(title.width, content.size.width - image.width - titleInsets.left -
                                                          titleInsets.right));
    double total = image.width + title.width;
    double x = content.origin.x;
    switch (h) {
    case ContentHorizontalAlignment::Center: x += (content.size.width - total) / 2; break;
    case ContentHorizontalAlignment::Right: x += content.size.width - total; break;
    case ContentHorizontalAlignment::Left: break;
    case ContentHorizontalAlignment::Fill: title.width = std::max(0.0, content.size.width - image.width); break;
    }
    auto y = [&](double height) {
        switch (v) {
        case ContentVerticalAlignment::Top: return content.origin.y;
        case ContentVerticalAlignment::Bottom: return content.maxY() - height;
        case ContentVerticalAlignment::Center:
        case ContentVerticalAlignment::Fill: break;
        }
        return content.origin.y + (content.size.height - height) / 2;
    };
    if (v == ContentVerticalAlignment::Fill) {
        image.height = content.size.height;
        title.height = content.size.height;
    }
    bool hCentre = h == ContentHorizontalAlignment::Center || h == ContentHorizontalAlignment::Fill;
    bool hLead = h == ContentHorizontalAlignment::Left;
    bool vCentre = v == ContentVerticalAlignment::Center || v == ContentVerticalAlignment::Fill;
    bool vLead = v == ContentVerticalAlignment::Top;
    Placement p;
    p.image = {x + shift(imageInsets.left, imageInsets.right, hCentre, hLead),
               y(image.height) + shift(imageInsets.top, imageInsets.bottom, vCentre, vLead), image.width,
               image.height};
    p.title = {x + image.width + shift(titleInsets.left, titleInsets.right, hCentre, hLead),
               y(title.height) + shift(titleInsets.top, titleInsets.bottom, vCentre, vLead), title.width,
               title.height};
    return p;
}

} // namespace

gfx::Rect Button::titleRectForContentRect(const gfx::Rect& contentRect) const {
    return place(contentRect, imageSize(), titleSize(), imageInsets_, titleInsets_, contentHorizontalAlignment(),
                 contentVerticalAlignment())
        .title;
}

gfx::Rect Button::imageRectForContentRect(const gfx::Rect& contentRect) const {
    return place(contentRect, imageSize(), titleSize(), imageInsets_, titleInsets_, contentHorizontalAlignment(),
                 contentVerticalAlignment())
        .image;
}

gfx::Size Button::sizeThatFits(gfx::Size) const {
    gfx::Size image = imageSize();
    gfx::Size title = titleSize();
    gfx::Size size{image.width + title.width, std::max(image.height, title.height)};
    if (auto background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    size.width += contentInsets_.left + contentInsets_.right;
    size.height += contentInsets_.top + contentInsets_.bottom;
    if (type_ == ButtonType::System) size.height = std::max(size.height, 30.0);
    return {std::ceil(size.width), std::ceil(size.height)};
}

gfx::Size Button::intrinsicContentSize() const { return sizeThatFits({0, 0}); }

void Button::layoutSubviews() {
    attachContentViews();
    gfx::Rect content = contentRectForBounds(bounds());
    auto p = place(content, imageSize(), titleSize(), imageInsets_, titleInsets_, contentHorizontalAlignment(),
                   contentVerticalAlignment());
    if (imageView_) imageView_->setFrame(p.image);
    if (titleLabel_) titleLabel_->setFrame(p.title);
}

void Button::draw(gfx::Context& context, const gfx::Rect& rect) {
    Control::draw(context, rect);
    if (auto background = currentBackgroundImage()) context.drawImage(*background, bounds());
}

namespace {
Button::PointInsideHook& buttonPointInsideHook() {
    static Button::PointInsideHook hook;
    return hook;
}
} // namespace

void Button::setPointInsideHook(PointInsideHook hook) { buttonPointInsideHook() = std::move(hook); }

bool Button::pointInside(gfx::Point point, const Event* event) const {
    if (const auto& hook = buttonPointInsideHook())
        if (auto answer = hook(*this, point)) return *answer;
    return Control::pointInside(point, event);
}

} // namespace ui
