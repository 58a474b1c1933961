#include "app/LiveHouse/Views/GiftPodium.h"

#include <cmath>

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

struct PlaceLook {
    double stepHeight;
    std::uint32_t stepColor;
    std::uint32_t textColor;
    double placeFont;
};

constexpr PlaceLook kLooks[GiftPodium::kPlaces] = {
    {120, 0xF5D8D7, 0x7E1717, 18},
    {108, 0xF7E2CC, 0x6C3B01, 15},
    {102, 0xDDE8FD, 0x2A3363, 13},
};

} // namespace

void GiftPodium::build(ui::View& content, std::function<void(ui::View&, int, gfx::Point)> onTap) {
    const double c = std::floor(content.bounds().size.width / 3);
    const double xs[kPlaces] = {c, 0, 2 * c};
    for (int k = 0; k < kPlaces; ++k) {
        const auto& look = kLooks[k];
        auto column = ui::View::create({xs[k], kColumnTop, c, kColumnHeight});
        column->setTag(k);
        const auto stepColor = QVColorFromHex(look.stepColor);
        auto step = ui::View::create({0, kColumnHeight - look.stepHeight, c, look.stepHeight});
        step->setBackgroundColor(stepColor);
        step->setCornerRadius(3);
        column->addSubview(step);
        // Squares over the inner lower corners: only the podium's outer corners stay round.
        auto leftSquare = ui::View::create({0, 116, 4, 4});
        auto rightSquare = ui::View::create({c - 4, 116, 4, 4});
        leftSquare->setBackgroundColor(stepColor);
        rightSquare->setBackgroundColor(stepColor);
        leftSquare->setHidden(k == 1);
        rightSquare->setHidden(k == 2);
        column->addSubview(leftSquare);
        column->addSubview(rightSquare);

        const auto textColor = QVColorFromHex(look.textColor);
        auto place = anchor_look::label({0, kColumnHeight - look.stepHeight + 0.3 * look.placeFont, c, 1.2 * look.placeFont},
                           look.placeFont, textColor, ui::TextAlignment::Center);
        place->setText("第" + std::to_string(k + 1) + "名");
        if (k == 0) setTop(*place, top(*place) + 4);
        column->addSubview(place);

        auto frame = ui::ImageView::create();
        frame->setFrame({0, 36, 47, 47});
        setCenterX(*frame, c / 2);
        frame->setBackgroundColor(gfx::Color::fromWhite(1, 0.51));
        frame->setCornerRadius(23.5);
        frame->setBorderWidth(1.5);
        frame->setBorderColor(gfx::Color::fromWhite(0, 0.1));
        frame->setClipsToBounds(true);
        frame->setContentMode(ui::ContentMode::ScaleAspectFill);
        frame->setTag(k);
        column->addSubview(frame);
        auto avatar = QVWebImageView::create({0, 0, 37, 37});
        avatar->setCenter(frame->center());
        avatar->setBackgroundColor(gfx::Color::clearColor());
        avatar->setCornerRadius(18.5);
        avatar->setBorderWidth(0.5);
        avatar->setBorderColor(gfx::Color::fromWhite(0, 0.03));
        avatar->setClipsToBounds(true);
        avatar->setContentMode(ui::ContentMode::ScaleAspectFill);
        avatar->setTag(k);
        column->addSubview(avatar);
        auto medal = anchor_look::imageView("rank_icon_" + std::to_string(k + 1));
        setOrigin(*medal, {left(*frame) + 30, top(*frame) + 18});
        column->addSubview(medal);
        auto name = anchor_look::label({0, bottom(*frame) + 5, c, 12}, 10, textColor, ui::TextAlignment::Center);
        column->addSubview(name);
        auto coins = anchor_look::label({0, bottom(*name) + 2, c, 12}, 10, textColor, ui::TextAlignment::Center);
        column->addSubview(coins);
        auto coinIcon = anchor_look::imageView("mark_present_luxury");
        setCenterY(*coinIcon, centerY(*coins));
        column->addSubview(coinIcon);
        if (k == 2) {
            setTop(*frame, top(*frame) + 2);
            setTop(*avatar, top(*avatar) + 2);
            setTop(*medal, top(*medal) + 5);
        }
        std::weak_ptr<ui::View> weakColumn = column;
        column->addGestureRecognizer(initWithActionBlock<ui::TapGestureRecognizer>(
            [weakColumn, onTap, k](const base::ObjectPtr& sender) {
                auto column = weakColumn.lock();
                auto recognizer = std::dynamic_pointer_cast<ui::GestureRecognizer>(sender);
                if (!column || !recognizer || !onTap) return;
                onTap(*column, k, recognizer->locationInView(column.get()));
            }));
        content.addSubview(column);
        columns_[k] = column;
        frames_[k] = frame;
        avatars_[k] = avatar;
        names_[k] = name;
        coins_[k] = coins;
        coinIcons_[k] = coinIcon;
        places_[k] = place;
    }
}

void GiftPodium::setUser(const std::shared_ptr<LivingRankUserObject>& user, int place) {
    if (place < 0 || place >= kPlaces || !avatars_[place]) return;
    const auto placeholder = anchor_look::skin("avatar_placeholder_gray");
    if (user) {
        avatars_[place]->setImage(nullptr);
        avatars_[place]->setImageWithURL(anchor_look::text(user->faceUrl), placeholder, nullptr);
        names_[place]->setText(ToolsHelper::shortString(anchor_look::text(user->nickName), 7));
        coins_[place]->setText(std::to_string(user->coins));
        coinIcons_[place]->setHidden(false);
    } else {
        avatars_[place]->setImageWithURL(std::string(), placeholder, nullptr);
        avatars_[place]->setImage(placeholder);
        names_[place]->setText("------");
        coins_[place]->setText("------");
        coinIcons_[place]->setHidden(true);
    }
    // Just right of the centred number.
    setLeft(*coinIcons_[place], (width(*names_[place]) + anchor_look::textWidth(*coins_[place], coins_[place]->text())) / 2);
}

bool GiftPodium::insideAvatarFrame(int place, gfx::Point location) const {
    if (place < 0 || place >= kPlaces || !frames_[place] || !columns_[place]) return false;
    const auto point = columns_[place]->convertPointToView(location, frames_[place].get());
    return frames_[place]->bounds().contains(point);
}
