#include "platform/ui/Toolbar.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace ui {
namespace {

constexpr gfx::Color kToolbarDefaultBackground = gfx::Color::fromRgb(0xF7F7F7);
constexpr gfx::Color kToolbarHairline = gfx::Color::fromRgb(0xB2B2B2);
constexpr double kToolbarCompactHeight = 32;

std::pair<int, int> toolbarKey(BarPosition position, BarMetrics metrics) {
    return {static_cast<int>(position), static_cast<int>(metrics)};
}

} // namespace

std::shared_ptr<Toolbar> Toolbar::create(const gfx::Rect& frame) { return std::make_shared<Toolbar>(frame); }

Toolbar::Toolbar(const gfx::Rect& frame) : View(frame) { setContentMode(ContentMode::Redraw); }

Toolbar::~Toolbar() = default;

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated) {
    for (const auto& view : itemViews_)
        if (view) view->removeFromSuperview();
    itemViews_.clear();
    items_ = std::move(items);
    for (const auto& item : items_) {
        auto view = makeItemView(item);
        if (view) {
            if (animated) view->setAlpha(0);
            addSubview(view);
        }
        itemViews_.push_back(view);
    }
    layoutIfNeeded();
    setNeedsLayout();
    if (animated)
        View::animate(0.25, [views = itemViews_] {
            for (const auto& view : views)
                if (view) view->setAlpha(1);
        });
}

std::shared_ptr<View> Toolbar::makeItemView(const std::shared_ptr<BarButtonItem>& item) {
    if (!item || item->systemItem() != BarButtonSystemItem::None) return nullptr;
    if (item->customView()) return item->customView();
    auto button = Button::create(ButtonType::System);
    gfx::Color color = item->tintColor().value_or(tint_);
    if (item->image()) button->setImage(item->image());
    if (item->title()) {
        button->setTitle(*item->title());
        button->titleLabel()->setFont(item->style() == BarButtonItemStyle::Done ? typeset::Font::boldSystemFont(17)
                                                                                : typeset::Font::systemFont(17));
    }
    button->setTitleColor(color);
    button->setTintColor(color);
    button->setEnabled(item->isEnabled());
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addHandler(ControlEvent::TouchUpInside, [weakItem](Control&) {
        if (auto live = weakItem.lock()) live->sendAction();
    });
    return button;
}

std::vector<std::shared_ptr<View>> Toolbar::itemViews() const { return itemViews_; }

void Toolbar::setBarTintColor(std::optional<gfx::Color> color) {
    barTint_ = color;
    setNeedsDisplay();
}

void Toolbar::setTintColor(const gfx::Color& color) {
    tint_ = color;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = std::dynamic_pointer_cast<Button>(itemViews_[i]);
        if (!button || items_[i]->customView() || items_[i]->tintColor()) continue;
        button->setTitleColor(color);
        button->setTintColor(color);
    }
}

void Toolbar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    setNeedsDisplay();
}

void Toolbar::setBarPosition(BarPosition position) {
    position_ = position;
    setNeedsDisplay();
}

std::shared_ptr<gfx::Image> Toolbar::backgroundImage(BarPosition position, BarMetrics metrics) const {
    auto found = backgrounds_.find(toolbarKey(position, metrics));
    return found == backgrounds_.end() ? nullptr : found->second;
}

void Toolbar::setBackgroundImage(std::shared_ptr<gfx::Image> image, BarPosition position, BarMetrics metrics) {
    if (image)
        backgrounds_[toolbarKey(position, metrics)] = std::move(image);
    else
        backgrounds_.erase(toolbarKey(position, metrics));
    setNeedsDisplay();
}

void Toolbar::setShadowImage(std::shared_ptr<gfx::Image> image) {
    shadowImage_ = std::move(image);
    setNeedsDisplay();
}

BarMetrics Toolbar::currentMetrics() const {
    return bounds().height() <= kToolbarCompactHeight ? BarMetrics::Compact : BarMetrics::Default;
}

std::shared_ptr<gfx::Image> Toolbar::shownBackgroundImage() const {
    BarMetrics metrics = currentMetrics();
    for (auto [position, m] : {std::pair{position_, metrics}, std::pair{BarPosition::Any, metrics},
                               std::pair{position_, BarMetrics::Default}, std::pair{BarPosition::Any, BarMetrics::Default}})
        if (auto image = backgroundImage(position, m)) return image;
    return nullptr;
}

gfx::Size Toolbar::sizeThatFits(gfx::Size size) const { return {size.width > 0 ? size.width : bounds().width(), kHeight}; }

void Toolbar::layoutSubviews() {
    gfx::Size size = bounds().size;
    // Widths: fixed items as they say, flexible spaces share what is left.
    std::vector<double> widths(items_.size(), 0);
    double used = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            ++flexible;
            continue;
        }
        if (item->systemItem() == BarButtonSystemItem::FixedSpace) {
            widths[i] = item->width();
        } else if (item->width() > 0) {
            widths[i] = item->width();
        } else if (itemViews_[i]) {
            widths[i] = item->customView() ? itemViews_[i]->frame().width() : itemViews_[i]->sizeThatFits({0, 0}).width;
        }
        used += widths[i];
    }
    std::size_t shownItems = static_cast<std::size_t>(std::count_if(itemViews_.begin(), itemViews_.end(),
                                                                    [](const auto& v) { return v != nullptr; }));
    double gaps = shownItems > 1 ? kItemGap * static_cast<double>(shownItems - 1) : 0;
    double spare = std::max(0.0, size.width - 2 * kEdgeMargin - used - gaps);
    double x = kEdgeMargin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            x += spare / flexible;
            continue;
        }
        if (auto view = itemViews_[i]) {
            double height = items_[i]->customView() ? std::min(view->frame().height(), size.height) : size.height;
            view->setFrame({x, (size.height - height) / 2, widths[i], height});
            x += widths[i] + kItemGap;
        } else {
            x += widths[i];
        }
    }
}

void Toolbar::draw(gfx::Context& context, const gfx::Rect& rect) {
    View::draw(context, rect);
    gfx::Rect b = bounds();
    if (auto image = shownBackgroundImage()) {
        context.drawImage(*image, b);
        return;
    }
    gfx::Color fill = barTint_.value_or(kToolbarDefaultBackground);
    if (translucent_ && !barTint_) fill = fill.withAlpha(0.94);
    context.setFillColor(fill);
    context.fillRect(b);
    if (shadowImage_) {
        context.drawImage(*shadowImage_, {0, position_ == BarPosition::Top ? b.height() - 1 : 0, b.width(), 1});
    } else {
        context.setFillColor(kToolbarHairline);
        context.fillRect({0, position_ == BarPosition::Top ? b.height() - 0.5 : 0, b.width(), 0.5});
    }
}

} // namespace ui
