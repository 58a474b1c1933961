#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/BarMetrics.h"
#include "platform/ui/View.h"

namespace gfx {
class Image;
}

namespace ui {

class BarButtonItem;
class Button;

// Where a bar sits, with the phone's values.
enum class BarPosition { Any = 0, Bottom = 1, Top = 2, TopAttached = 3 };
// The bar's height class, with the phone's values.

// A bar of items along the bottom (or top) of a screen: titles, images,
// custom views and fixed or flexible spaces, laid out left to right. Its
// background is the image set for its position and metrics (falling back to
// any position, then to the default metrics), else the bar tint, else the
// phone's light grey with a hairline on top.
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kEdgeMargin = 12;
    static constexpr double kItemGap = 8;

    static std::shared_ptr<Toolbar> create(const gfx::Rect& frame = {});
    explicit Toolbar(const gfx::Rect& frame = {});
    ~Toolbar() override;

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

    const std::optional<gfx::Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<gfx::Color> color);
    // The colour of items' titles and template images.
    gfx::Color tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    BarPosition barPosition() const { return position_; }
    void setBarPosition(BarPosition position);

    std::shared_ptr<gfx::Image> backgroundImage(BarPosition position, BarMetrics metrics) const;
    void setBackgroundImage(std::shared_ptr<gfx::Image> image, BarPosition position, BarMetrics metrics);
    // The image shown now, by the fallbacks above (none: drawn plainly).
    std::shared_ptr<gfx::Image> shownBackgroundImage() const;
    const std::shared_ptr<gfx::Image>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<gfx::Image> image);

    // The view standing for each item (null for spaces), in item order.
    std::vector<std::shared_ptr<View>> itemViews() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    std::string dumpClassName() const override { return "Toolbar"; }

private:
    std::shared_ptr<View> makeItemView(const std::shared_ptr<BarButtonItem>& item);
    BarMetrics currentMetrics() const;

    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    std::optional<gfx::Color> barTint_;
    gfx::Color tint_ = gfx::Color::fromRgb(0x007AFF);
    bool translucent_ = true;
    BarPosition position_ = BarPosition::Bottom;
    std::map<std::pair<int, int>, std::shared_ptr<gfx::Image>> backgrounds_;
    std::shared_ptr<gfx::Image> shadowImage_;
};

} // namespace ui
