#pragma once

// The achievement row of the live-house anchor home page: stars, fans and
// time in three columns ("----" until fed), the time icon telling a show
// on air from a total. Main thread.

#include <array>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class LiveHouseAchievementView : public ui::View {
public:
    static constexpr double kHeight = 50;
    static std::shared_ptr<LiveHouseAchievementView> create();
    LiveHouseAchievementView();

    void setStars(const std::string& stars);
    void setFans(const std::string& fans);
    void setTime(const std::string& time);
    bool isLiving() const { return isLiving_; }
    void setIsLiving(bool living);

    const std::array<std::shared_ptr<ui::ImageView>, 3>& icons() const { return icons_; }
    const std::array<std::shared_ptr<ui::Label>, 3>& labels() const { return labels_; }
    std::string dumpClassName() const override { return "LiveHouseAchievementView"; }

private:
    void build();
    bool isLiving_ = false;
    std::shared_ptr<ui::View> rootView_;
    std::array<std::shared_ptr<ui::ImageView>, 3> icons_;
    std::array<std::shared_ptr<ui::Label>, 3> labels_;
};
