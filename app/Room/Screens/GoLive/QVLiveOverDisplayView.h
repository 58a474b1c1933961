#pragma once

// The page a single-anchor room shows once the show is over: the anchor's
// picture blurred over the whole view, the avatar, the name, "直播已结束",
// the show-end statistics when there are some ("直播时长" as HH:mm:ss,
// "观看人数", "收获星币", "新增粉丝"), "关注" for a viewer who does not
// follow the anchor, and "返回". The buttons go to the delegate, held
// weakly. It takes every touch over the room below it. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace base {
class Dictionary;
}
namespace ui {
class Button;
class Label;
}
class QVWebImageView;
class RoomObject;
class QVLiveOverDisplayView;

class QVLiveOverDisplayViewDelegate {
public:
    virtual ~QVLiveOverDisplayViewDelegate() = default;
    virtual void liveOverDisplayViewDidTapBack(QVLiveOverDisplayView& view) { (void)view; }
    virtual void liveOverDisplayViewDidTapFollow(QVLiveOverDisplayView& view) { (void)view; }
};

class QVLiveOverDisplayView : public ui::View {
public:
    static constexpr const char* kTitle = "直播已结束";
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kBackTitle = "返回";

    // One statistic: its key in the show-end statistics and its caption.
    struct Statistic {
        const char* key;
        const char* caption;
    };
    // "duration", "uvTotal", "coins", "newFans", in the order shown.
    static const std::vector<Statistic>& statistics();
    // Seconds as HH:mm:ss (hours past 99 go on counting; below 0 is 0).
    static std::string durationText(std::int64_t seconds);
    // The shown value of a statistic from the dictionary ("0" when absent).
    static std::string statisticText(const std::shared_ptr<base::Dictionary>& statistics, std::string_view key);

    static std::shared_ptr<QVLiveOverDisplayView> create(const gfx::Rect& frame);
    explicit QVLiveOverDisplayView(const gfx::Rect& frame);
    ~QVLiveOverDisplayView() override;

    void setDelegate(std::weak_ptr<QVLiveOverDisplayViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The anchor: name, avatar and the picture shown blurred behind.
    void setAnchor(const std::string& name, const std::string& avatarURL, const std::string& pictureURL);
    // The same from a room's profile (its anchor's name, face and poster).
    void setRoom(const std::shared_ptr<RoomObject>& room);
    // "关注" shows only when set (a viewer who does not follow); a follow
    // that went through hides it again.
    void setShowsFollow(bool shows);
    bool showsFollow() const { return showsFollow_; }

    // A show that ended unasked says why in place of "直播已结束" ("直播已断开").
    void setEndReason(const std::string& reason);

    // Shows the statistics under the title; null shows none (a viewer's page).
    void showWithStatistics(const std::shared_ptr<base::Dictionary>& statistics);
    // Asks the platform for the room's show-end statistics and shows them
    // when they come (types 0 and 8); a failure leaves them out.
    void loadStatistics(const std::string& roomId, std::uint64_t roomType);
    bool hasStatistics() const { return hasStatistics_; }

    // ---- parts
    const std::shared_ptr<QVWebImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // Value and caption labels, one pair per statistic in statistics() order.
    const std::vector<std::shared_ptr<ui::Label>>& valueLabels() const { return valueLabels_; }
    const std::vector<std::shared_ptr<ui::Label>>& captionLabels() const { return captionLabels_; }
    const std::shared_ptr<ui::Button>& followButton() const { return followButton_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

    void tapBack();
    void tapFollow();
    void layoutSubviews() override;

private:
    void build();

    std::weak_ptr<QVLiveOverDisplayViewDelegate> delegate_;
    bool showsFollow_ = false;
    bool hasStatistics_ = false;
    std::shared_ptr<QVWebImageView> pictureView_;
    std::shared_ptr<ui::View> dimView_;
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::vector<std::shared_ptr<ui::Label>> valueLabels_;
    std::vector<std::shared_ptr<ui::Label>> captionLabels_;
    std::shared_ptr<ui::Button> followButton_;
    std::shared_ptr<ui::Button> backButton_;
};
