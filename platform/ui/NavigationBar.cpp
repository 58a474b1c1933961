#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace ui {

namespace {
constexpr gfx::Color kNavBarDefaultBackground = gfx::Color::fromRgb(0xF7F7F7);
constexpr gfx::Color kNavBarShadowColour{0, 0, 0, 0.3};
constexpr double kNavBarItemGap = 8;
} // namespace

NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance defaults;
    return defaults;
}

std::shared_ptr<NavigationBar> NavigationBar::create(const gfx::Rect& frame) {
    return std::make_shared<NavigationBar>(frame);
}

NavigationBar::NavigationBar(const gfx::Rect& frame) : View(frame) {
    const auto& defaults = appearance();
    if (defaults.tintColor) tint_ = *defaults.tintColor;
    barTint_ = defaults.barTintColor;
    if (defaults.titleTextAttributes) titleAttributes_ = *defaults.titleTextAttributes;
}

NavigationBar::~NavigationBar() = default;

void NavigationBar::rebuildItems() {
    if (!built_) {
        // Subviews cannot be added while the bar is being constructed.
        built_ = true;
        background_ = View::create();
        shadowLine_ = ImageView::create();
        background_->addSubview(shadowLine_);
        content_ = View::create();
        titleLabel_ = Label::create();
        titleLabel_->setTextAlignment(TextAlignment::Center);
        content_->addSubview(titleLabel_);
        insertSubview(background_, 0);
        addSubview(content_);
        applyBackground();
    }
    for (const auto& v : leftViews_) v->removeFromSuperview();
    for (const auto& v : rightViews_) v->removeFromSuperview();
    if (backButton_) backButton_->removeFromSuperview();
    for (const auto& v : content_->subviews())
        if (v != titleLabel_) v->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    backButton_.reset();
    leftItems_.clear();
    rightItems_.clear();
    if (!top_) {
        titleLabel_->setText("");
        setNeedsLayout();
        return;
    }
    titleLabel_->setFont(titleAttributes_.font ? titleAttributes_.font : typeset::Font::boldSystemFont(17));
    titleLabel_->setTextColor(titleAttributes_.color.value_or(gfx::Color::blackColor()));
    titleLabel_->setText(top_->title());
    titleLabel_->setHidden(top_->titleView() != nullptr);
    if (top_->titleView()) content_->addSubview(top_->titleView());
    leftItems_ = top_->leftBarButtonItems();
    rightItems_ = top_->rightBarButtonItems();
    if (leftItems_.empty() && back_ && !top_->hidesBackButton()) {
        std::string title = back_->backTitle().value_or(back_->title());
        if (title.empty()) title = "返回";
        backButton_ = Button::create(ButtonType::System);
        backButton_->setTitle("‹ " + title);
        backButton_->titleLabel()->setFont(typeset::Font::systemFont(17));
        backButton_->setTintColor(tint_);
        std::weak_ptr<NavigationBar> weakBar = std::static_pointer_cast<NavigationBar>(self());
        backButton_->addHandler(ControlEvent::TouchUpInside, [weakBar](Control&) {
            if (auto bar = weakBar.lock(); bar && bar->onBack) bar->onBack();
        });
        content_->addSubview(backButton_);
    }
    for (const auto& item : leftItems_)
        if (auto v = viewForItem(item)) leftViews_.push_back(v);
    for (const auto& item : rightItems_)
        if (auto v = viewForItem(item)) rightViews_.push_back(v);
    for (const auto& v : leftViews_) content_->addSubview(v);
    for (const auto& v : rightViews_) content_->addSubview(v);
    setNeedsLayout();
}

std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) {
    if (item->systemItem() != BarButtonSystemItem::None) return nullptr;
    if (item->customView()) return item->customView();
    auto button = Button::create(ButtonType::System);
    if (item->title()) button->setTitle(*item->title());
    if (item->image()) button->setImage(item->image());
    button->titleLabel()->setFont(item->style() == BarButtonItemStyle::Done ? typeset::Font::boldSystemFont(17)
                                                                             : typeset::Font::systemFont(17));
    button->setTintColor(item->tintColor().value_or(tint_));
    button->setEnabled(item->isEnabled());
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addHandler(ControlEvent::TouchUpInside, [weakItem](Control&) {
        if (auto i = weakItem.lock()) i->sendAction();
    });
    return button;
}

std::shared_ptr<View> NavigationBar::titleViewShown() const {
    if (top_ && top_->titleView()) return top_->titleView();
    return titleLabel_;
}

void NavigationBar::layoutSubviews() {
    if (!built_) rebuildItems();
    double w = bounds().width(), h = bounds().height();
    background_->setFrame({0, -kStatusBarHeight, w, h + kStatusBarHeight});
    double lineHeight = shadowImage_ ? shadowImage_->size().height : 0.5;
    shadowLine_->setFrame({0, h + kStatusBarHeight, w, lineHeight});
    content_->setFrame({0, 0, w, h});
    auto widthOf = [](const std::shared_ptr<BarButtonItem>& item, const std::shared_ptr<View>& view) {
        if (item && item->width() > 0) return item->width();
        return view->sizeThatFits({}).width;
    };
    // Left: the back button or the items, from the edge inwards.
    double left = kEdgeMargin;
    if (backButton_) {
        gfx::Size s = backButton_->sizeThatFits({});
        backButton_->setFrame({left, (h - s.height) / 2, s.width, s.height});
        left += s.width + kNavBarItemGap;
    }
    std::size_t shown = 0;
    for (const auto& item : leftItems_) {
        if (item->systemItem() == BarButtonSystemItem::FixedSpace) {
            left += item->width();
            continue;
        }
        if (item->systemItem() != BarButtonSystemItem::None || shown >= leftViews_.size()) continue;
        const auto& v = leftViews_[shown++];
        double width = widthOf(item, v);
        double height = item->customView() ? v->bounds().height() : std::min(h, v->sizeThatFits({}).height);
        v->setFrame({left, (h - height) / 2, width, height});
        left += width + kNavBarItemGap;
    }
    double right = w - kEdgeMargin;
    shown = 0;
    for (const auto& item : rightItems_) {
        if (item->systemItem() == BarButtonSystemItem::FixedSpace) {
            right -= item->width();
            continue;
        }
        if (item->systemItem() != BarButtonSystemItem::None || shown >= rightViews_.size()) continue;
        const auto& v = rightViews_[shown++];
        double width = widthOf(item, v);
        double height = item->customView() ? v->bounds().height() : std::min(h, v->sizeThatFits({}).height);
        right -= width;
        v->setFrame({right, (h - height) / 2, width, height});
        right -= kNavBarItemGap;
    }
    // The title in the middle, kept clear of the items.
    auto title = titleViewShown();
    if (title) {
        gfx::Size s = title == titleLabel_ ? titleLabel_->sizeThatFits({}) : title->bounds().size;
        double room = std::max(0.0, std::min(w / 2 - left, right - w / 2) * 2);
        double width = std::min(s.width, std::max(room, 0.0));
        if (width < s.width && title == titleLabel_) width = std::max(0.0, right - left);
        double x = title == titleLabel_ && width < s.width ? left : (w - width) / 2;
        title->setFrame({x, (h - s.height) / 2, width, s.height});
    }
}

std::shared_ptr<View> NavigationBar::hitTest(gfx::Point point, const Event* event) {
    auto hit = View::hitTest(point, event);
    // The background takes touches that miss the items, so they stop at the bar.
    if (hit == background_ || hit == shadowLine_ || hit == content_) return std::static_pointer_cast<View>(self());
    return hit;
}

void NavigationBar::applyBackground() {
    if (!background_) return;
    auto image = backgroundImage(BarMetrics::Default);
    if (image) {
        background_->setContents(image);
        background_->setBackgroundColor(gfx::Color::clearColor());
    } else {
        background_->setContents(nullptr);
        gfx::Color colour = barTint_.value_or(kNavBarDefaultBackground);
        if (translucent_) colour.alpha *= 0.94;
        background_->setBackgroundColor(colour);
    }
    if (shadowImage_) {
        static_cast<ImageView&>(*shadowLine_).setImage(shadowImage_);
        shadowLine_->setBackgroundColor(gfx::Color::clearColor());
    } else {
        static_cast<ImageView&>(*shadowLine_).setImage(nullptr);
        shadowLine_->setBackgroundColor(kNavBarShadowColour);
    }
    setNeedsLayout();
}

void NavigationBar::setTintColor(const gfx::Color& color) {
    tint_ = color;
    if (built_) rebuildItems();
}

void NavigationBar::setBarTintColor(std::optional<gfx::Color> color) {
    barTint_ = color;
    applyBackground();
}

void NavigationBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    applyBackground();
}

std::shared_ptr<gfx::Image> NavigationBar::backgroundImage(BarMetrics metrics) const {
    auto it = backgrounds_.find(metrics);
    return it == backgrounds_.end() ? nullptr : it->second;
}

void NavigationBar::setBackgroundImage(std::shared_ptr<gfx::Image> image, BarMetrics metrics) {
    backgrounds_[metrics] = std::move(image);
    applyBackground();
}

void NavigationBar::setShadowImage(std::shared_ptr<gfx::Image> image) {
    shadowImage_ = std::move(image);
    applyBackground();
}

void NavigationBar::setTitleTextAttributes(BarTitleAttributes attributes) {
    titleAttributes_ = std::move(attributes);
    if (built_) rebuildItems();
}

void NavigationBar::insertLayerView(const std::shared_ptr<View>& view, std::size_t index) {
    if (!built_) rebuildItems();
    insertSubview(view, std::min(index, subviews().size()));
}

void NavigationBar::setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> back, bool) {
    if (top_ && top_ != top) top_->onChange = nullptr;
    top_ = std::move(top);
    back_ = std::move(back);
    if (top_) {
        std::weak_ptr<NavigationBar> weakBar = std::static_pointer_cast<NavigationBar>(self());
        top_->onChange = [weakBar] {
            if (auto bar = weakBar.lock()) bar->rebuildItems();
        };
    }
    rebuildItems();
}

} // namespace ui
