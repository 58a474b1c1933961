#pragma once

// The room's information bar at the top of the overlay: the anchor's avatar
// and name, the online count, "关注" while the viewer does not follow the
// anchor, the more button and the close button. It reports taps through its
// blocks and never sends anything itself. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace base {
class Number;
}
namespace ui {
class Button;
class Label;
}
class QVWebImageView;
class RoomObject;

class RMRoomInfoBar : public ui::View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kTop = 20;
    static constexpr const char* kFollowTitle = "关注";

    // `isRecord`: the anchor's own bar (no follow button).
    static std::shared_ptr<RMRoomInfoBar> create(double width, bool isRecord);
    RMRoomInfoBar(double width, bool isRecord);

    // Fills avatar, name, count and the follow button from the room.
    void setRoom(const std::shared_ptr<RoomObject>& room);
    // The online count, shown as the number's wrapped description.
    void setUserCount(const base::Number& count);
    void setFollowed(bool followed);
    bool isFollowed() const { return followed_; }

    std::function<void()> didTapAvatar;
    std::function<void()> didTapFollow;
    std::function<void()> didTapMore;
    std::function<void()> didTapClose;

    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Button>& followButton() const { return followButton_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    void layoutSubviews() override;

private:
    void build();
    void updateFollowButton();

    bool isRecord_ = false;
    bool followed_ = true;
    bool hasRoom_ = false;
    std::shared_ptr<ui::View> plate_;
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Button> followButton_;
    std::shared_ptr<ui::Button> moreButton_;
    std::shared_ptr<ui::Button> closeButton_;
};
