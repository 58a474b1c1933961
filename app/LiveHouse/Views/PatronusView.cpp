#include "app/LiveHouse/Views/PatronusView.h"

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<PatronusView> PatronusView::create() {
    auto seat = std::make_shared<PatronusView>();
    seat->build();
    return seat;
}

double PatronusView::gap() { return (DeviceQVAdd::screenSize().width - 40 - 212) / 3; }

PatronusView::PatronusView() : ui::Button(ui::ButtonType::Custom, {0, 0, kSide, kHeight}) {}

// Subviews go in once the seat is owned, so they know their superview.
void PatronusView::build() {
    avataView_ = QVWebImageView::create({0, 0, kSide, kSide});
    avataView_->setCornerRadius(kSide / 2);
    avataView_->setClipsToBounds(true);
    avataView_->setBackgroundColor(gfx::Color::clearColor());
    avataView_->setUserInteractionEnabled(false);
    addSubview(avataView_);
    levelView_ = anchor_look::imageView("nian");
    levelView_->setContentMode(ui::ContentMode::Center);
    levelView_->setBackgroundColor(gfx::Color::clearColor());
    setRight(*levelView_, right(*avataView_));
    setBottom(*levelView_, bottom(*avataView_));
    levelView_->setHidden(true);
    levelView_->setUserInteractionEnabled(false);
    addSubview(levelView_);
    const double G = gap();
    nameLabel_ = anchor_look::label({-G / 2, bottom(*avataView_) + 5, kSide + G, 11}, 10, anchor_look::hex("828282"),
                                    ui::TextAlignment::Center);
    nameLabel_->setUserInteractionEnabled(false);
    addSubview(nameLabel_);
}
