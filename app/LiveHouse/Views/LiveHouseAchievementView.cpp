#include "app/LiveHouse/Views/LiveHouseAchievementView.h"

#include <cmath>

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<LiveHouseAchievementView> LiveHouseAchievementView::create() {
    auto row = std::make_shared<LiveHouseAchievementView>();
    row->build();
    return row;
}

LiveHouseAchievementView::LiveHouseAchievementView() : ui::View({0, 0, DeviceQVAdd::screenSize().width, kHeight}) {}

void LiveHouseAchievementView::build() {
    rootView_ = ui::View::create(bounds());
    addSubview(rootView_);
    const double c = std::floor(bounds().size.width / 3);
    const char* keys[3] = {"achievenment_star_count", "achievement_fans_count", "achievement_time_total"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto icon = anchor_look::imageView(keys[i]);
        setTop(*icon, 0);
        setCenterX(*icon, static_cast<double>(i) * c + c / 2 + 1);
        rootView_->addSubview(icon);
        auto label = anchor_look::label({0, bottom(*icon) + 6, c, 12}, 11, QVColorFromHex(0x828282), ui::TextAlignment::Center);
        setCenterX(*label, centerX(*icon));
        label->setText("----");
        rootView_->addSubview(label);
        icons_[i] = icon;
        labels_[i] = label;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        auto separator = ui::View::create({right(*labels_[i]), (kHeight - 34) / 2, 0.5, 34});
        separator->setBackgroundColor(QVColorFromHex(0xD1D3D4));
        rootView_->addSubview(separator);
    }
}

void LiveHouseAchievementView::setStars(const std::string& stars) { labels_[0]->setText(stars); }
void LiveHouseAchievementView::setFans(const std::string& fans) { labels_[1]->setText(fans); }
void LiveHouseAchievementView::setTime(const std::string& time) { labels_[2]->setText(time); }

void LiveHouseAchievementView::setIsLiving(bool living) {
    isLiving_ = living;
    icons_[2]->setImage(anchor_look::skin(living ? "achievement_time_remain" : "achievement_time_total"));
}
