#include "app/UserCards/LiveHouseUserCard.h"

#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/UserCards/QVUCAvatarView.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<LiveHouseUserCard> LiveHouseUserCard::create() {
    auto card = std::make_shared<LiveHouseUserCard>();
    card->setUp();
    card->build();
    return card;
}

LiveHouseUserCard::LiveHouseUserCard() = default;

void LiveHouseUserCard::build() {
    container_ = ui::View::create({0, 0, kWidth, 1});
    container_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_ = ui::Label::create({18, 16, 142, 20});
    titleLabel_->setFont(typeset::Font::boldSystemFont(16));
    titleLabel_->setTextColor(gfx::Color::fromRgb(0x0BABD1));
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    container_->addSubview(titleLabel_);
    cardView_ = ui::View::create({0, 0, kWidth, kRowHeight});
    cardView_->setBackgroundColor(gfx::Color::clearColor());
    container_->addSubview(cardView_);
    avatarBackView_ = ui::ImageView::create(nullptr);
    avatarBackView_->setFrame({17, (kRowHeight - 47) / 2, 47, 47});
    avatarBackView_->setBackgroundColor(gfx::Color::fromRgb(0xFFFFFF, 0.51));
    avatarBackView_->setCornerRadius(47 / 2.0);
    avatarBackView_->setBorderWidth(1.5);
    avatarBackView_->setBorderColor(gfx::Color::fromRgb(0x000000, 0.1));
    avatarBackView_->setClipsToBounds(true);
    cardView_->addSubview(avatarBackView_);
    avatarView_ = QVWebImageView::create({0, 0, 37, 37});
    avatarView_->setCenter(avatarBackView_->center());
    avatarView_->setBackgroundColor(gfx::Color::clearColor());
    avatarView_->setCornerRadius(37 / 2.0);
    avatarView_->setBorderWidth(0.5);
    avatarView_->setBorderColor(gfx::Color::fromRgb(0x000000, 0.03));
    avatarView_->setClipsToBounds(true);
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    cardView_->addSubview(avatarView_);
    levelView_ = ui::ImageView::create(nullptr);
    levelView_->setFrame({avatarBackView_->frame().maxX() + 5, 24, 36, 15});
    levelView_->setContentMode(ui::ContentMode::Center);
    levelView_->setBackgroundColor(gfx::Color::clearColor());
    cardView_->addSubview(levelView_);
    fansView_ = ui::ImageView::create(nullptr);
    fansView_->setFrame({levelView_->frame().maxX() + 2, 0, 14, 15});
    fansView_->setCenter({fansView_->center().x, levelView_->center().y});
    fansView_->setContentMode(ui::ContentMode::Left);
    cardView_->addSubview(fansView_);
    nameLabel_ = ui::Label::create({levelView_->frame().minX(), 0, 100, 20});
    nameLabel_->setFont(typeset::Font::systemFont(12));
    nameLabel_->setTextColor(gfx::Color::fromRgb(0x414141));
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setBackgroundColor(gfx::Color::clearColor());
    cardView_->addSubview(nameLabel_);
    setLevel(0);
    setContentView(container_);
}

void LiveHouseUserCard::setNickName(const std::string& name) {
    nickName_ = name;
    nameLabel_->setText(name);
}

void LiveHouseUserCard::setFaceUrl(const std::string& url) {
    faceUrl_ = url;
    auto placeholder = ImageResource::imageForKey("avatar_placeholder_gray");
    if (!userCardsImageURLAllowed(url)) {
        avatarView_->setImage(placeholder);
        return;
    }
    avatarView_->setImageWithURL(url, placeholder, placeholder);
}

void LiveHouseUserCard::setLevel(std::int64_t level) {
    level_ = level;
    levelView_->setImage(level > 0 ? LevelImageManager::getLevelImage(level, 1) : nullptr);
    doLayout();
}

void LiveHouseUserCard::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title);
    doLayout();
}

void LiveHouseUserCard::setIsSuperFans(bool superFans) {
    isSuperFans_ = superFans;
    fansView_->setImage(superFans ? ImageResource::imageForKey("marker_super_fans") : nullptr);
    doLayout();
}

void LiveHouseUserCard::doLayout() {
    ++layoutPasses_;
    const bool titled = !title_.empty();
    titleLabel_->setHidden(!titled);
    const double height = titled ? kTitledHeight : kRowHeight;
    container_->setFrame({container_->frame().minX(), container_->frame().minY(), kWidth, height});
    cardView_->setFrame({0, titled ? kTitledHeight - kRowHeight : 0, kWidth, kRowHeight});
    gfx::Rect fans = fansView_->frame();
    const double fansLeft = levelView_->image() ? levelView_->frame().maxX() + 2 : levelView_->frame().minX();
    fansView_->setFrame({fansLeft, fans.minY(), fans.width(), fans.height()});
    gfx::Rect name = nameLabel_->frame();
    if (levelView_->image() || fansView_->image()) {
        nameLabel_->setFrame({name.minX(), 39, name.width(), name.height()});
    } else {
        nameLabel_->setFrame({name.minX(), (kRowHeight - name.height()) / 2, name.width(), name.height()});
    }
}
