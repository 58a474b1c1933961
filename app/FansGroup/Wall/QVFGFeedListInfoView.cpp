#include "app/FansGroup/Wall/QVFGFeedListInfoView.h"

#include <cmath>
#include <string>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/Number.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVFGFeedListInfoView> QVFGFeedListInfoView::create() {
    auto view = std::make_shared<QVFGFeedListInfoView>();
    view->build();
    return view;
}

QVFGFeedListInfoView::QVFGFeedListInfoView() : ui::View(gfx::Rect{0, 0, QVFGCell::screenWidth(), 60}) {}

std::shared_ptr<ui::Label> QVFGFeedListInfoView::getNewLabel() const {
    const double w = QVFGCell::screenWidth();
    auto label = ui::Label::create({w - 15 - 100, 0, 100, 15});
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(typeset::Font::systemFont(14));
    label->setTextColor(gfx::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setShadowColor(gfx::Color::blackColor().withAlpha(0.65));
    label->setShadowOffset({0, 1});
    return label;
}

void QVFGFeedListInfoView::build() {
    ageLabel_ = getNewLabel();
    cityLabel_ = getNewLabel();
    birthdayLabel_ = getNewLabel();
    cityLabel_->setFrame({cityLabel_->frame().origin.x, 20, 100, 15});
    birthdayLabel_->setFrame({birthdayLabel_->frame().origin.x, 40, 100, 15});
    xingzuoImageView_ = ui::ImageView::create();
    xingzuoImageView_->setFrame({0, 0, 20, 20});
    xingzuoImageView_->setContentMode(ui::ContentMode::Center);
    for (const std::shared_ptr<ui::View>& child :
         std::initializer_list<std::shared_ptr<ui::View>>{ageLabel_, cityLabel_, birthdayLabel_, xingzuoImageView_})
        addSubview(child);
}

void QVFGFeedListInfoView::setBirthday(std::shared_ptr<base::Number> birthday) {
    birthday_ = std::move(birthday);
    ageLabel_->setText("");
    birthdayLabel_->setText("");
    xingzuoImageView_->setImage(nullptr);
    xingzuoIndex_ = 0;
    if (birthday_) {
        auto date = base::Date::make(birthday_->doubleValue() / 1000.0);
        const double seconds = base::Date::now()->timeIntervalSince1970() - date->timeIntervalSince1970();
        const double years = seconds / 60 / 60 / 24 / 365.25;
        if (years >= 1) {
            ageLabel_->setText(std::to_string(static_cast<long long>(years)) + "岁");
            birthdayLabel_->setText(DateQVAdd::stringWithFormat(*date, "MM月dd日"));
            const auto parts = base::Calendar::current()->components(*date);
            xingzuoIndex_ = getXingzuoIndexWithMonth(parts.month, parts.day);
            xingzuoImageView_->setImage(getXingzuoImage(*date));
        }
    }
    doLayout();
}

void QVFGFeedListInfoView::setCity(std::optional<std::string> city) {
    city_ = std::move(city);
    cityLabel_->setText(city_.value_or(""));
    doLayout();
}

void QVFGFeedListInfoView::doLayout() {
    const bool hasBirthday = !birthdayLabel_->text().empty();
    double y = hasBirthday ? 20 : 0;
    ageLabel_->setFrame({ageLabel_->frame().origin.x, 0, 100, 15});
    if (!cityLabel_->text().empty()) {
        cityLabel_->setFrame({cityLabel_->frame().origin.x, y, 100, 15});
        y += 20;
    }
    if (hasBirthday) birthdayLabel_->setFrame({birthdayLabel_->frame().origin.x, y, 100, 15});
    if (xingzuoImageView_->image() && hasBirthday) {
        const double w = QVFGCell::screenWidth();
        const double textWidth = widthForFont(birthdayLabel_->text(), birthdayLabel_->font());
        const double iconWidth = xingzuoImageView_->image()->size().width;
        xingzuoImageView_->setCenter({w - 15 - textWidth - iconWidth / 2 - 2, birthdayLabel_->center().y + 1});
    }
}

std::shared_ptr<gfx::Image> QVFGFeedListInfoView::getXingzuoImage(const base::Date& date) {
    const auto parts = base::Calendar::current()->components(date);
    const int index = getXingzuoIndexWithMonth(parts.month, parts.day);
    return ImageResource::imageForKey("xingzuo_" + std::to_string(index));
}

int QVFGFeedListInfoView::getXingzuoIndexWithMonth(std::int64_t month, std::int64_t day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    struct Span {
        int startMonth, startDay, endMonth, endDay;
    };
    static constexpr Span kSigns[] = {{3, 21, 4, 20},  {4, 21, 5, 21},  {5, 22, 6, 21},   {6, 22, 7, 22},
                                      {7, 23, 8, 23},  {8, 24, 9, 23},  {9, 24, 10, 23},  {10, 24, 11, 22},
                                      {11, 23, 12, 21}, {12, 22, 1, 20}, {1, 21, 2, 19},   {2, 20, 3, 20}};
    for (int i = 0; i < 12; ++i) {
        const auto& s = kSigns[i];
        if ((s.startMonth == month && day >= s.startDay) || (s.endMonth == month && day <= s.endDay)) return i + 1;
    }
    return 0;
}
