#include "app/Room/RedPacket/Views/RMRedEnvelopeDispatchDetailCell.h"

#include "app/Room/RedPacket/RMRedPackUserModel.h"
#include "app/Room/RedPacket/Views/RedEnvelopeLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/String.h"
#include "platform/ui/Label.h"

namespace look = red_envelope_look;

RMRedEnvelopeDispatchDetailCell::RMRedEnvelopeDispatchDetailCell(ui::TableViewCellStyle style,
                                                                 std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

const std::shared_ptr<ui::Label>& RMRedEnvelopeDispatchDetailCell::userNameLabel() {
    if (!userNameLabel_) {
        userNameLabel_ = look::label({20, 0, 150, 15}, 12, QVColorFromHex(0x2D2D2D), ui::TextAlignment::Left);
        contentView()->addSubview(userNameLabel_);
    }
    return userNameLabel_;
}

const std::shared_ptr<ui::Label>& RMRedEnvelopeDispatchDetailCell::coinsLabel() {
    if (!coinsLabel_) {
        coinsLabel_ = look::label({0, 0, 150, 15}, 12, QVColorFromHex(0xFDBC51), ui::TextAlignment::Right);
        contentView()->addSubview(coinsLabel_);
    }
    return coinsLabel_;
}

void RMRedEnvelopeDispatchDetailCell::setObject(const std::shared_ptr<RMRedPackUserModel>& user) {
    userNameLabel()->setText(user && user->userNick ? user->userNick->utf8() : std::string());
    coinsLabel()->setText(ToolsHelper::shortPrice(user ? user->coins : 0) + "星币");
    setNeedsLayout();
}

void RMRedEnvelopeDispatchDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const gfx::Rect content = contentView()->bounds();
    userNameLabel()->setFrame({20, content.midY() - 7.5, 150, 15});
    coinsLabel()->setFrame({content.maxX() - 20 - 150, content.midY() - 7.5, 150, 15});
}
