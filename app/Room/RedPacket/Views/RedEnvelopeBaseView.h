#pragma once

// What the two envelopes share, 250 × 250: the picture with its close
// button, the grab, details and close blocks their buttons run, and the
// states the display manager marks. Each envelope lays out and switches its
// own texts. Subviews are made on first access. Main thread.

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
}

class RedEnvelopeBaseView : public ui::View {
public:
    using ButtonBlock = std::function<void(ui::Button& button)>;

    void setupConfig();
    // Sizes the view and makes every subview: the picture, its close
    // button, then the envelope's own, bottom first.
    void createUI();

    bool grabing() const { return grabing_; }
    void setGrabing(bool grabing) { grabing_ = grabing; }
    bool grabOver() const { return grabOver_; }
    bool grabbed() const { return grabbed_; }

    ButtonBlock grabBlock;
    ButtonBlock detailBlock;
    ButtonBlock closeBlock;

    gfx::Size contentSize() const { return contentSize_; }

    const std::shared_ptr<ui::ImageView>& bgImageView();
    const std::shared_ptr<ui::Button>& closeButton();

    void grabButtonClicked(ui::Button& button);
    void detailButtonClicked(ui::Button& button);
    void closeButtonClicked(ui::Button& button);

protected:
    // `backgroundKey`: the picture's image in the skin.
    explicit RedEnvelopeBaseView(const char* backgroundKey);

    // The subviews above the picture and the close button, bottom first.
    virtual void createContent() = 0;
    // Adds the button and runs `action` on this view when it is tapped.
    std::shared_ptr<ui::Button> wire(std::shared_ptr<ui::Button> button,
                                     void (RedEnvelopeBaseView::*action)(ui::Button&));

    bool grabing_ = false;
    bool grabOver_ = false;
    bool grabbed_ = false;
    gfx::Size contentSize_;

private:
    const char* backgroundKey_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Button> closeButton_;
};
