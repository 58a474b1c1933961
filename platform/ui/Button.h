#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/Control.h"

namespace gfx {
class Image;
}

namespace ui {

class ImageView;
class Label;

enum class ButtonType {
    Custom,  // shows exactly what it is given
    System,  // tinted title; dims while highlighted
};

// A control showing a title and an image over a background image, each set
// per state (normal, highlighted, disabled, selected and their combinations).
// A state without its own value shows the value of the selected state when
// selected, else the normal state's. The image sits left of the title, the
// pair aligned in the content rectangle (bounds less contentEdgeInsets);
// titleEdgeInsets and imageEdgeInsets move each within its share. The
// background image (resizable images stretch between their caps) fills the
// bounds.
class Button : public Control {
public:
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {});
    explicit Button(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {});
    ~Button() override;

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlStates state = ControlState::Normal);
    std::optional<std::string> titleForState(ControlStates state) const;
    void setTitleColor(std::optional<gfx::Color> color, ControlStates state = ControlState::Normal);
    std::optional<gfx::Color> titleColorForState(ControlStates state) const;
    void setTitleShadowColor(std::optional<gfx::Color> color, ControlStates state = ControlState::Normal);
    std::optional<gfx::Color> titleShadowColorForState(ControlStates state) const;
    void setImage(std::shared_ptr<gfx::Image> image, ControlStates state = ControlState::Normal);
    std::shared_ptr<gfx::Image> imageForState(ControlStates state) const;
    void setBackgroundImage(std::shared_ptr<gfx::Image> image, ControlStates state = ControlState::Normal);
    std::shared_ptr<gfx::Image> backgroundImageForState(ControlStates state) const;

    // What shows in the current state.
    std::string currentTitle() const;
    gfx::Color currentTitleColor() const;
    std::optional<gfx::Color> currentTitleShadowColor() const;
    std::shared_ptr<gfx::Image> currentImage() const;
    std::shared_ptr<gfx::Image> currentBackgroundImage() const;

    gfx::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const gfx::EdgeInsets& insets);

    // The title's label (font, shadow offset, line breaking) and the image's view.
    const std::shared_ptr<Label>& titleLabel();
    const std::shared_ptr<ImageView>& imageView();

    // The colour of a system button's title (and of its template images).
    gfx::Color tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& color);
    // A custom button dims its image while highlighted unless told not to.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);

    gfx::Rect contentRectForBounds(const gfx::Rect& bounds) const;
    gfx::Rect titleRectForContentRect(const gfx::Rect& contentRect) const;
    gfx::Rect imageRectForContentRect(const gfx::Rect& contentRect) const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    gfx::Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return currentTitle(); }

    // A program-wide answer to the hit test of every button (none: the usual test).
    using PointInsideHook = std::function<std::optional<bool>(const Button&, gfx::Point)>;
    static void setPointInsideHook(PointInsideHook hook);
    bool pointInside(gfx::Point point, const Event* event = nullptr) const override;

protected:
    void stateDidChange() override;
    void didMoveToWindow() override;

private:
    struct StateContent {
        std::optional<std::string> title;
        std::optional<gfx::Color> titleColor;
        std::optional<gfx::Color> titleShadowColor;
        std::shared_ptr<gfx::Image> image;
        std::shared_ptr<gfx::Image> backgroundImage;
    };
    template <class Get>
    auto lookup(Get get) const -> decltype(get(std::declval<const StateContent&>()));
    // Puts the current values into the label and image view.
    void updateContent();
    // Adds the label and image view as subviews (not possible while being constructed).
    void attachContentViews();
    gfx::Size titleSize() const;
    gfx::Size imageSize() const;

    ButtonType type_;
    std::map<ControlStates, StateContent> content_;
    gfx::EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    gfx::Color tint_ = gfx::Color::fromRgb(0x007AFF);
    bool adjustsImageWhenHighlighted_ = true;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
};

} // namespace ui
