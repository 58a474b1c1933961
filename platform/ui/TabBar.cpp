#include "platform/ui/TabBar.h"

#include <algorithm>

#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

namespace {
constexpr gfx::Color kTabBarDefaultBackground = gfx::Color::fromRgb(0xF7F7F7);
constexpr gfx::Color kTabBarNormalTitle = gfx::Color::fromRgb(0x929292);
constexpr gfx::Color kTabBarBadge = gfx::Color::fromRgb(0xFF3B30);
} // namespace

TabBarButton::TabBarButton(std::shared_ptr<TabBarItem> item, gfx::Color tint) : item_(std::move(item)), tint_(tint) {}

void TabBarButton::setTint(gfx::Color tint) {
    tint_ = tint;
    refresh();
}

void TabBarButton::refresh() {
    if (!built_) {
        built_ = true;
        image_ = ImageView::create();
        image_->setUserInteractionEnabled(false);
        title_ = Label::create();
        title_->setTextAlignment(TextAlignment::Center);
        badge_ = Label::create();
        badge_->setTextAlignment(TextAlignment::Center);
        badge_->setFont(typeset::Font::systemFont(13));
        badge_->setTextColor(gfx::Color::whiteColor());
        badge_->setBackgroundColor(kTabBarBadge);
        badge_->setClipsToBounds(true);
        addSubview(image_);
        addSubview(title_);
        addSubview(badge_);
    }
    bool on = selected();
    auto attributes = item_->titleTextAttributes(on ? ControlState::Selected : ControlState::Normal);
    // Without an image the title alone fills the tab, a little larger.
    double size = item_->image() ? 10 : 13;
    title_->setFont(attributes.font ? attributes.font : typeset::Font::systemFont(size));
    gfx::Color colour = attributes.color.value_or(on ? tint_ : kTabBarNormalTitle);
    if (!enabled()) colour.alpha *= 0.5;
    title_->setTextColor(colour);
    title_->setText(item_->title());
    image_->setImage(on && item_->selectedImage() ? item_->selectedImage() : item_->image());
    badge_->setHidden(!item_->badgeValue());
    badge_->setText(item_->badgeValue().value_or(""));
    setNeedsLayout();
}

void TabBarButton::stateDidChange() {
    Control::stateDidChange();
    if (built_) refresh();
}

void TabBarButton::layoutSubviews() {
    if (!built_) refresh();
    gfx::Rect b = bounds();
    gfx::Size imageSize = image_->image() ? image_->image()->size() : gfx::Size{0, 0};
    bool hasTitle = !item_->title().empty();
    double titleHeight = hasTitle ? 12 : 0;
    double top = hasTitle ? std::max(2.0, (b.height() - imageSize.height - titleHeight - 2) / 2) : (b.height() - imageSize.height) / 2;
    image_->setFrame({(b.width() - imageSize.width) / 2, top, imageSize.width, imageSize.height});
    double titleY = imageSize.height > 0 ? top + imageSize.height + 2 : (b.height() - titleHeight) / 2;
    if (hasTitle && imageSize.height == 0) {
        titleHeight = 18;
        titleY = (b.height() - titleHeight) / 2;
    }
    title_->setFrame({0, titleY, b.width(), titleHeight});
    if (!badge_->hidden()) {
        double w = badge_->text().empty() ? 10 : std::max(18.0, badge_->sizeThatFits({}).width + 10);
        double h = badge_->text().empty() ? 10 : 18;
        double x = b.width() / 2 + std::max(imageSize.width / 2, 8.0) - 4;
        badge_->setFrame({x, 2, w, h});
        badge_->setCornerRadius(h / 2);
    }
}

std::string TabBarButton::displayedText() const { return item_->title(); }

std::shared_ptr<TabBar> TabBar::create(const gfx::Rect& frame) { return std::make_shared<TabBar>(frame); }

TabBar::TabBar(const gfx::Rect& frame) : View(frame) { setBackgroundColor(kTabBarDefaultBackground); }

void TabBar::applyBarTint() { setBackgroundColor(barTint_.value_or(kTabBarDefaultBackground)); }

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    for (const auto& b : buttons_) {
        b->item()->onChange = nullptr;
        b->removeFromSuperview();
    }
    buttons_.clear();
    items_ = std::move(items);
    if (!topLine_) {
        topLine_ = View::create();
        topLine_->setBackgroundColor({0, 0, 0, 0.3});
        addSubview(topLine_);
    }
    std::weak_ptr<TabBar> weakBar = std::static_pointer_cast<TabBar>(self());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = std::make_shared<TabBarButton>(items_[i], tint_);
        button->setEnabled(items_[i]->isEnabled());
        button->setSelected(selected_ == i);
        std::weak_ptr<TabBarButton> weakButton = button;
        items_[i]->onChange = [weakButton] {
            if (auto b = weakButton.lock()) {
                b->setEnabled(b->item()->isEnabled());
                b->refresh();
            }
        };
        button->addHandler(ControlEvent::TouchUpInside, [weakBar, i](Control&) {
            if (auto bar = weakBar.lock(); bar && bar->onTap) bar->onTap(i);
        });
        addSubview(button);
        buttons_.push_back(button);
        button->refresh();
    }
    setNeedsLayout();
}

void TabBar::setSelectedIndex(std::optional<std::size_t> index) {
    selected_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(index == i);
}

void TabBar::setTintColor(const gfx::Color& color) {
    tint_ = color;
    for (const auto& b : buttons_) b->setTint(color);
}

void TabBar::setBarTintColor(std::optional<gfx::Color> color) {
    barTint_ = color;
    applyBarTint();
}

void TabBar::layoutSubviews() {
    gfx::Rect b = bounds();
    if (topLine_) topLine_->setFrame({0, -0.5, b.width(), 0.5});
    if (buttons_.empty()) return;
    double w = b.width() / double(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setFrame({w * double(i), 0, w, kHeight});
}

} // namespace ui
