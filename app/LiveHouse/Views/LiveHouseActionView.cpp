#include "app/LiveHouse/Views/LiveHouseActionView.h"

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"
#include "platform/ui/Button.h"

std::shared_ptr<LiveHouseActionView> LiveHouseActionView::create() {
    auto bar = std::make_shared<LiveHouseActionView>();
    bar->build();
    return bar;
}

LiveHouseActionView::LiveHouseActionView() : ui::View({0, 0, DeviceQVAdd::screenSize().width, kHeight}) {}

void LiveHouseActionView::build() {
    const double W = bounds().size.width;
    rootView_ = ui::View::create(bounds());
    addSubview(rootView_);
    const double middle = W / 2, buttonWidth = W / 2 - 30;
    entryBtn_ = ui::Button::create(ui::ButtonType::Custom, {middle - 3 - buttonWidth, 0, buttonWidth, kHeight});
    giftBtn_ = ui::Button::create(ui::ButtonType::Custom, {middle + 3, 0, buttonWidth, kHeight});
    const gfx::Size size{buttonWidth, kHeight};
    entryBtn_->setImage(imgForIcon("live_icon_red", "进入Ta的频道", size, false), ui::ControlState::Normal);
    entryBtn_->setImage(imgForIcon("live_icon_white", "进入Ta的频道", size, true), ui::ControlState::Highlighted);
    giftBtn_->setImage(imgForIcon("present_icon_white", "送礼", size, true), ui::ControlState::Normal);
    giftBtn_->setImage(imgForIcon("present_icon_red", "送礼", size, false), ui::ControlState::Highlighted);
    rootView_->addSubview(entryBtn_);
    rootView_->addSubview(giftBtn_);
}

std::shared_ptr<gfx::Image> LiveHouseActionView::imgForIcon(const std::string& icon, const std::string& title,
                                                            gfx::Size size, bool isSolid) {
    QVImageContext canvas(size, false, 0);
    auto& context = canvas.context();
    const auto red = QVColorFromHex(0xDD4345);
    context.setStrokeColor(red);
    context.setLineWidth(1);
    const auto frame = gfx::Path::withRoundedRect({1, 1, size.width - 2, size.height - 2}, 2);
    if (isSolid) {
        context.setFillColor(red);
        context.fillPath(frame);
    }
    context.strokePath(frame);
    auto font = typeset::Font::systemFont(15);
    auto image = anchor_look::skin(icon);
    const double iconWidth = image ? image->size().width : 0;
    const typeset::TextLine line(title, font);
    const double x0 = (size.width - iconWidth - line.width()) / 2;
    line.draw(context, {x0 + iconWidth + 2, 7 + line.ascent()}, isSolid ? gfx::Color::whiteColor() : red);
    if (image) {
        const auto iconSize = image->size();
        context.drawImage(*image, {x0 - 2, (32 - iconSize.height) / 2, iconSize.width, iconSize.height});
    }
    return canvas.image();
}
