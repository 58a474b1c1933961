#pragma once

// The small card that pops over a tapped avatar: a round avatar, the level
// badge and super-fan marker, the nickname, and an optional title line above
// them (79 points high without it, 107 with it). It has no actions; it closes
// like every pop-over. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Tools/Views/QVPopoverView.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui
class QVWebImageView;

class LiveHouseUserCard : public QVPopoverView {
public:
    static constexpr double kWidth = 171;
    static constexpr double kRowHeight = 79;
    static constexpr double kTitledHeight = 107;

    static std::shared_ptr<LiveHouseUserCard> create();
    LiveHouseUserCard();

    const std::string& nickName() const { return nickName_; }
    void setNickName(const std::string& name);
    const std::string& faceUrl() const { return faceUrl_; }
    // Empty (or not a web address): the grey placeholder, with no download.
    void setFaceUrl(const std::string& url);
    std::int64_t level() const { return level_; }
    void setLevel(std::int64_t level);
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    bool isSuperFans() const { return isSuperFans_; }
    void setIsSuperFans(bool superFans);

    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& cardView() const { return cardView_; }
    const std::shared_ptr<ui::ImageView>& avatarBackView() const { return avatarBackView_; }
    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::ImageView>& levelView() const { return levelView_; }
    const std::shared_ptr<ui::ImageView>& fansView() const { return fansView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    int layoutPasses() const { return layoutPasses_; }

    void doLayout();

private:
    void build();
    std::string nickName_;
    std::string faceUrl_;
    std::int64_t level_ = 0;
    std::string title_;
    bool isSuperFans_ = false;
    int layoutPasses_ = 0;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> cardView_;
    std::shared_ptr<ui::ImageView> avatarBackView_;
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::ImageView> levelView_;
    std::shared_ptr<ui::ImageView> fansView_;
    std::shared_ptr<ui::Label> nameLabel_;
};
