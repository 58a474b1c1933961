#include "app/Room/Views/RMNewMassageHintView.h"

#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<RMNewMassageHintView> RMNewMassageHintView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<RMNewMassageHintView>(frame);
    view->build();
    return view;
}

RMNewMassageHintView::RMNewMassageHintView(const gfx::Rect& frame) : ui::View(frame) {}

void RMNewMassageHintView::build() {
    const gfx::Size size = bounds().size;
    imageV_ = ui::ImageView::create();
    imageV_->setFrame({8, 8, 10, 10});
    imageV_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(imageV_);
    auto label = [](const gfx::Rect& frame) {
        auto made = ui::Label::create(frame);
        made->setTextColor(gfx::Color::blackColor());
        made->setFont(typeset::Font::systemFont(12));
        made->setTextAlignment(ui::TextAlignment::Center);
        return made;
    };
    showNewMessageCountLabel_ = label({size.width - 66, 0, 24, size.height});
    addSubview(showNewMessageCountLabel_);
    unitLabel_ = label({size.width - 42, 0, 37, size.height});
    unitLabel_->setText("新消息");
    addSubview(unitLabel_);
}

void RMNewMassageHintView::setImage(std::shared_ptr<gfx::Image> image) {
    image_ = std::move(image);
    imageV_->setImage(image_);
}

void RMNewMassageHintView::setTitle(std::string title) {
    title_ = std::move(title);
    showNewMessageCountLabel_->setText(title_);
}

void RMNewMassageHintView::touchesEnded(const ui::TouchSet&, const ui::Event&) {
    setHidden(true);
    if (onClick) onClick();
}
