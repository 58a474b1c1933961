#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarMetrics.h"
#include "platform/ui/View.h"

namespace typeset {
class Font;
}

namespace ui {

class BarButtonItem;
class Button;
class Label;
class NavigationItem;


// The font and colour of a bar's titles (unset: the bar's defaults).
struct BarTitleAttributes {
    std::shared_ptr<const typeset::Font> font;
    std::optional<gfx::Color> color;
};

// The bar over a navigation controller's screens: the top item's title (or
// title view) in the middle, its left items (or a back button to the item
// below) and right items at the edges, fixed spaces between them (negative
// ones pull items towards the edge). Its background reaches up under the
// status bar: the bar tint (a little see-through when translucent) or a
// background image per bar metrics, with a shadow line (or image) along its
// bottom. Subclasses and callers may add views (layers) at an index under the
// items. New bars take their tint, bar tint and title attributes from the
// class-wide appearance defaults.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kEdgeMargin = 8;

    struct Appearance {
        std::optional<gfx::Color> tintColor;
        std::optional<gfx::Color> barTintColor;
        std::optional<BarTitleAttributes> titleTextAttributes;
    };
    // The defaults of bars made from now on.
    static Appearance& appearance();

    static std::shared_ptr<NavigationBar> create(const gfx::Rect& frame = {});
    explicit NavigationBar(const gfx::Rect& frame = {});
    ~NavigationBar() override;

    gfx::Color tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& color);
    const std::optional<gfx::Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<gfx::Color> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    std::shared_ptr<gfx::Image> backgroundImage(BarMetrics metrics = BarMetrics::Default) const;
    void setBackgroundImage(std::shared_ptr<gfx::Image> image, BarMetrics metrics = BarMetrics::Default);
    const std::shared_ptr<gfx::Image>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<gfx::Image> image);
    const BarTitleAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(BarTitleAttributes attributes);

    // Adds a view to the bar's own layers at `index` (0: under everything).
    void insertLayerView(const std::shared_ptr<View>& view, std::size_t index);

    // What the bar shows: the top item, and the item below it for the back button.
    void setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> back, bool animated = false);
    const std::shared_ptr<NavigationItem>& topItem() const { return top_; }
    const std::shared_ptr<NavigationItem>& backItem() const { return back_; }
    // Called when the back button is tapped.
    std::function<void()> onBack;

    // The views made for the top item, for tests: the back button (if shown),
    // the left and right item views in order, and the title's view.
    const std::shared_ptr<Button>& backButton() const { return backButton_; }
    const std::vector<std::shared_ptr<View>>& leftItemViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightItemViews() const { return rightViews_; }
    std::shared_ptr<View> titleViewShown() const;

    void layoutSubviews() override;
    std::shared_ptr<View> hitTest(gfx::Point point, const Event* event = nullptr) override;

private:
    void rebuildItems();
    void applyBackground();
    std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item);

    gfx::Color tint_ = gfx::Color::fromRgb(0x007AFF);
    std::optional<gfx::Color> barTint_;
    bool translucent_ = true;
    std::map<BarMetrics, std::shared_ptr<gfx::Image>> backgrounds_;
    std::shared_ptr<gfx::Image> shadowImage_;
    BarTitleAttributes titleAttributes_;
    std::shared_ptr<View> background_;
    std::shared_ptr<View> shadowLine_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
    std::vector<std::shared_ptr<BarButtonItem>> leftItems_;
    std::vector<std::shared_ptr<BarButtonItem>> rightItems_;
    std::shared_ptr<NavigationItem> top_;
    std::shared_ptr<NavigationItem> back_;
    bool built_ = false;
};

} // namespace ui
