#pragma once

// The box a live house shows when the viewer's lucky gift wins coin prizes:
// a framed white panel with the prize icon over its top right corner, the
// prize text in red and an OK button. Hidden until shown; fades in 0.3 s and
// out 0.3 s, the last completion deciding whether it stays. Main thread.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

class LuckPresentMessageBoxView : public ui::View {
public:
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kLabelWidth = 180;
    static constexpr double kFontSize = 12;

    static std::shared_ptr<LuckPresentMessageBoxView> create(const gfx::Rect& frame);
    explicit LuckPresentMessageBoxView(const gfx::Rect& frame);

    // Hides View::setFrame: the label and the button follow the height.
    void setFrame(const gfx::Rect& frame);
    void showMessageBox(const std::string& text);
    void tapOkButton();

    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& lblMessage() const { return lblMessage_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }

    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    std::string dumpClassName() const override { return "LuckPresentMessageBoxView"; }

private:
    void build();

    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> lblMessage_;
    std::shared_ptr<ui::Button> okButton_;
};
