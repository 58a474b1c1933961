#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"
#include "platform/gfx/Color.h"

namespace gfx {
class Image;
}

namespace ui {

class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };

// What the phone's bars lay out besides titles.
enum class BarButtonSystemItem { None, FixedSpace, FlexibleSpace };

// An item of a navigation or tool bar: a title or an image (or a view of its
// own) that sends its action to its target when tapped, or a fixed or
// flexible space. The target is held weakly. The bars that show items call
// sendAction() when one is tapped.
class BarButtonItem : public base::Object {
public:
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style = BarButtonItemStyle::Plain,
                                                   const std::shared_ptr<base::Object>& target = nullptr,
                                                   base::Selector action = {});
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<gfx::Image> image,
                                                   BarButtonItemStyle style = BarButtonItemStyle::Plain,
                                                   const std::shared_ptr<base::Object>& target = nullptr,
                                                   base::Selector action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    // A space: fixed (of `width` points; a negative width pulls the next item
    // closer to the edge) or flexible (shares what is left).
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    BarButtonItem() = default;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::shared_ptr<gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<gfx::Image> image) { image_ = std::move(image); }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    BarButtonSystemItem systemItem() const { return systemItem_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
    // 0: as wide as the content needs.
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    const std::optional<gfx::Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<gfx::Color> color) { tint_ = color; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }

    std::shared_ptr<base::Object> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<base::Object>& target) { target_ = target; }
    base::Selector action() const { return action_; }
    void setAction(base::Selector action) { action_ = action; }

    // The tap: the action goes to the live target (with the item as the
    // argument when the selector takes one). False when nothing was called
    // (disabled, no action, the target gone, or it refused the call).
    bool sendAction();

private:
    // What the title and image items share: the style and the action.
    static std::shared_ptr<BarButtonItem> withAction(BarButtonItemStyle style, const std::shared_ptr<base::Object>& target,
                                                     base::Selector action);

    std::optional<std::string> title_;
    std::shared_ptr<gfx::Image> image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    BarButtonSystemItem systemItem_ = BarButtonSystemItem::None;
    std::shared_ptr<View> customView_;
    double width_ = 0;
    std::optional<gfx::Color> tint_;
    bool enabled_ = true;
    std::int64_t tag_ = 0;
    std::weak_ptr<base::Object> target_;
    base::Selector action_;
};

} // namespace ui
