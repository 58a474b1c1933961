#include "app/Room/RedPacket/Views/RedEnvelopeBaseView.h"

#include "app/Room/RedPacket/Views/RedEnvelopeLook.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"

namespace look = red_envelope_look;

RedEnvelopeBaseView::RedEnvelopeBaseView(const char* backgroundKey) : backgroundKey_(backgroundKey) {}

void RedEnvelopeBaseView::setupConfig() { contentSize_ = {look::kEnvelopeSide, look::kEnvelopeSide}; }

// The order of first access is the stacking order, bottom first.
void RedEnvelopeBaseView::createUI() {
    setFrame({0, 0, contentSize_.width, contentSize_.height});
    setBackgroundColor(gfx::Color::clearColor());
    bgImageView();
    closeButton();
    createContent();
}

std::shared_ptr<ui::Button> RedEnvelopeBaseView::wire(std::shared_ptr<ui::Button> button,
                                                      void (RedEnvelopeBaseView::*action)(ui::Button&)) {
    std::weak_ptr<RedEnvelopeBaseView> weak = std::static_pointer_cast<RedEnvelopeBaseView>(self());
    button->addHandler(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control& control) {
        auto strong = weak.lock();
        if (auto tapped = dynamic_cast<ui::Button*>(&control); strong && tapped) ((*strong).*action)(*tapped);
    });
    addSubview(button);
    return button;
}

const std::shared_ptr<ui::ImageView>& RedEnvelopeBaseView::bgImageView() {
    if (!bgImageView_) {
        bgImageView_ = ui::ImageView::create(ImageResource::imageForKey(backgroundKey_));
        bgImageView_->setFrame({0, 0, look::kEnvelopeSide, look::kEnvelopeSide});
        bgImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        addSubview(bgImageView_);
    }
    return bgImageView_;
}

const std::shared_ptr<ui::Button>& RedEnvelopeBaseView::closeButton() {
    if (!closeButton_) {
        const gfx::Rect picture = bgImageView()->frame();
        closeButton_ = wire(look::closeButton({picture.maxX() - 40, picture.minY(), 40, 40}),
                            &RedEnvelopeBaseView::closeButtonClicked);
    }
    return closeButton_;
}

void RedEnvelopeBaseView::grabButtonClicked(ui::Button& button) {
    if (grabBlock) grabBlock(button);
}

void RedEnvelopeBaseView::detailButtonClicked(ui::Button& button) {
    if (detailBlock) detailBlock(button);
}

void RedEnvelopeBaseView::closeButtonClicked(ui::Button& button) {
    if (closeBlock) closeBlock(button);
}
