#include <algorithm>

#include "app/FansGroup/Feed/QVFGFeedLiveItem.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/HomeSource/QVHomeCityObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVHomeLiveNormalCell)

namespace {

std::shared_ptr<ui::Label> liveLabel(std::shared_ptr<const typeset::Font> font, std::string_view color) {
    auto label = ui::Label::create();
    label->setFont(std::move(font));
    label->setTextColor(ColorQVAdd::colorWithHexString(color).value_or(gfx::Color()));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

std::shared_ptr<ui::Button> pressButton() {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundColor(gfx::Color::clearColor());
    button->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0.925, 0.5)),
                               ui::ControlState::Highlighted);
    return button;
}

std::string liveText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

void QVHomeLiveNormalCell::load() { registClass<QVHomeLiveNormalCell>(QVHomeFeedLayout::kTypeLive, 1); }

void QVHomeLiveNormalCell::buildViews() {
    QVHomeFeedCell::buildViews();
    topContainerView_ = ui::View::create();
    infoContainerView_ = ui::View::create();
    headImageView_ = QVWebImageView::create();
    headImageView_->setClipsToBounds(true);
    nameLabel_ = liveLabel(typeset::Font::boldSystemFont(14), "424448");
    cityLabel_ = liveLabel(typeset::Font::systemFont(10), "9d9e9f");
    onlineLabel_ = liveLabel(typeset::Font::systemFont(11), "ffa000");
    personalBtn_ = pressButton();
    infoContainerView_->addSubview(headImageView_);
    infoContainerView_->addSubview(nameLabel_);
    infoContainerView_->addSubview(cityLabel_);
    infoContainerView_->addSubview(personalBtn_);
    topContainerView_->addSubview(infoContainerView_);
    topContainerView_->addSubview(onlineLabel_);

    picContainerView_ = ui::View::create();
    coverImageView_ = QVWebImageView::create();
    coverImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    iconImageView_ = ui::ImageView::create();
    titleContainerView_ = ui::ImageView::create(ImageResource::imageForKey("title_mask"));
    titleContainerView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    titleLabel_ = liveLabel(typeset::Font::systemFont(18), "ffffff");
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    titleContainerView_->addSubview(titleLabel_);
    roomBtn_ = pressButton();
    picContainerView_->addSubview(coverImageView_);
    picContainerView_->addSubview(iconImageView_);
    picContainerView_->addSubview(titleContainerView_);
    picContainerView_->addSubview(roomBtn_);
    innerView()->addSubview(topContainerView_);
    innerView()->addSubview(picContainerView_);

    auto weak = weakSelf<QVHomeLiveNormalCell>();
    personalBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeLiveNormalCell& c) {
            d.cellDidClickPersonalPage(c, c.personalBtn());
        });
    });
    roomBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeLiveNormalCell& c) { d.cellDidClickEnter(c); });
    });
}

void QVHomeLiveNormalCell::setLayout(std::shared_ptr<QVHomeFeedLayout> layout) {
    QVHomeFeedCell::setLayout(std::move(layout));
    item_ = this->layout() ? base::as<QVFGFeedLiveItem>(this->layout()->item()) : nullptr;
    if (!item_) return;
    const auto head = liveText(item_->nHeadUrl);
    headImageView_->setImageWithURL(head, ImageResource::imageForKey("headIcon_small"), nullptr);
    nameLabel_->setText(liveText(item_->name));
    const auto city = liveText(item_->city);
    cityLabel_->setText(city.empty() ? "北京" : QVHomeCityObject::getCityName(city).value_or(""));
    onlineLabel_->setText(std::to_string(item_->online) + "人观看");
    const auto cover = liveText(item_->bigbigCover);
    coverImageView_->setImageWithURL(cover.empty() ? head : cover,
                                     ImageResource::imageForKey("qv_crazymodulebackground"), nullptr);
    iconImageView_->setImage(ImageResource::imageForKey("label_living"));
    const auto title = liveText(item_->title);
    if (!title.empty()) titleLabel_->setText(title);
    titleContainerView_->setHidden(title.empty());
    setNeedsLayout();
    layoutSubviews();
}

void QVHomeLiveNormalCell::layoutSubviews() {
    QVHomeFeedCell::layoutSubviews();
    if (!topContainerView_) return;
    const double w = bounds().width();
    topContainerView_->setFrame({12, 15, w - 24, 30});
    headImageView_->setFrame({0, 0, 30, 30});
    headImageView_->setCornerRadius(15);
    nameLabel_->sizeToFit();
    nameLabel_->setFrame({40, 0, nameLabel_->frame().width(), nameLabel_->frame().height()});
    cityLabel_->sizeToFit();
    cityLabel_->setFrame({40, 30 - cityLabel_->frame().height(), cityLabel_->frame().width(), cityLabel_->frame().height()});
    const double infoWidth = std::max(nameLabel_->frame().maxX(), cityLabel_->frame().maxX()) + 5;
    const double infoHeight = std::max(headImageView_->frame().maxY(), cityLabel_->frame().maxY()) + 5;
    infoContainerView_->setFrame({0, 0, infoWidth, infoHeight});
    personalBtn_->setFrame(infoContainerView_->bounds());
    onlineLabel_->sizeToFit();
    const auto online = onlineLabel_->frame().size;
    onlineLabel_->setFrame({(w - 24) - online.width, 30 - online.height - 2, online.width, online.height});
    const double side = w - 24;
    picContainerView_->setFrame({12, topContainerView_->frame().maxY() + 8, side, side});
    coverImageView_->setFrame(picContainerView_->bounds());
    const gfx::Size badge = iconImageView_->image() ? iconImageView_->image()->size() : gfx::Size{};
    iconImageView_->setFrame({side - badge.width - 8, 8, badge.width, badge.height});
    titleLabel_->setFrame({10, 0, side - 20, 20});
    titleContainerView_->setFrame({0, side - 30, side, 30});
    roomBtn_->setFrame(picContainerView_->bounds());
}
