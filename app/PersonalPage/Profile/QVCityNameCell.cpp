#include "app/PersonalPage/Profile/QVCityNameCell.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kCityRowHeight = 44;
constexpr double kHeaderHeight = 28;
} // namespace

QVCityNameCell::QVCityNameCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "QVCityNameCell") {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentLabel_ = ui::Label::create();
    contentLabel_->setFont(typeset::Font::systemFont(15));
    contentLabel_->setTextColor(ColorQVAdd::colorWithHexString("424448").value_or(gfx::Color::blackColor()));
    locationView_ = ui::View::create();
    locationIcon_ = ui::ImageView::create(ImageResource::imageForKey("location"));
    locationIcon_->sizeToFit();
    locationLabel_ = ui::Label::create();
    locationLabel_->setFont(typeset::Font::systemFont(12));
    locationLabel_->setTextColor(ColorQVAdd::colorWithHexString("#0BABD1").value_or(gfx::Color::blackColor()));
    locationBtn_ = ui::Button::create(ui::ButtonType::Custom);
    locationView_->addSubview(locationIcon_);
    locationView_->addSubview(locationLabel_);
    locationView_->addSubview(locationBtn_);
    bottomLineView_ = ui::View::create();
    bottomLineView_->setBackgroundColor(ColorQVAdd::colorWithHexString("E8E8E8").value_or(gfx::Color::grayColor()));
    contentView()->addSubview(contentLabel_);
    contentView()->addSubview(locationView_);
    contentView()->addSubview(bottomLineView_);
}

std::shared_ptr<QVCityNameCell> QVCityNameCell::create() { return std::make_shared<QVCityNameCell>(); }

void QVCityNameCell::setContentText(std::string text) {
    contentText_ = std::move(text);
    contentLabel_->setText(contentText_);
    setNeedsLayout();
}

void QVCityNameCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const gfx::Rect b = bounds();
    const double height = b.size.height > 0 ? b.size.height : kCityRowHeight;
    gfx::Size location = locationLabel_->sizeThatFits({b.size.width / 2, height});
    gfx::Size icon = locationIcon_->frame().size;
    double locationWidth = icon.width + 4 + location.width;
    locationView_->setFrame({b.size.width - 15 - locationWidth, 0, locationWidth, height});
    locationIcon_->setFrame({0, (height - icon.height) / 2, icon.width, icon.height});
    locationLabel_->setFrame({icon.width + 4, (height - location.height) / 2, location.width, location.height});
    locationBtn_->setFrame(locationView_->bounds());
    contentLabel_->setFrame({15, 0, std::max(0.0, locationView_->frame().origin.x - 25), height});
    bottomLineView_->setFrame({15, height - 0.5, b.size.width - 15, 0.5});
    bottomLineView_->setHidden(!isSeparator);
}

QVCityNameCellSectionHeader::QVCityNameCellSectionHeader() : ui::View({0, 0, 0, kHeaderHeight}) {
    setBackgroundColor(ColorQVAdd::colorWithHexString("F5F5F5").value_or(gfx::Color::whiteColor()));
    contentLabel_ = ui::Label::create();
    contentLabel_->setFont(typeset::Font::systemFont(13));
    contentLabel_->setTextColor(ColorQVAdd::colorWithHexString("9D9E9F").value_or(gfx::Color::grayColor()));
    addSubview(contentLabel_);
}

std::shared_ptr<QVCityNameCellSectionHeader> QVCityNameCellSectionHeader::create() {
    return std::make_shared<QVCityNameCellSectionHeader>();
}

void QVCityNameCellSectionHeader::layoutSubviews() {
    ui::View::layoutSubviews();
    contentLabel_->setFrame({15, 0, std::max(0.0, bounds().size.width - 30), bounds().size.height});
}
