#pragma once

// The bar of three buttons under a post: like, comment and sponsor, each an
// icon with its count (or a word for 0), split by thin gradient lines between
// hair lines. The sponsor button lies under the press-and-hold lollipop
// control. The bar only shows state and plays the pop; its owner wires the
// buttons and the control. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
}
class QVLollipopSendControl;

class QVFGFeedActionView : public ui::View {
public:
    static constexpr double kHeight = 38;

    // (screen width × 38), built whole.
    static std::shared_ptr<QVFGFeedActionView> create();
    QVFGFeedActionView();

    // One pixel wide, 38 high: black from alpha 0 to 0.2 and back, made once.
    static std::shared_ptr<gfx::Image> vLineImage();
    // The words a button shows for a count: the count ("1.2万" above 9999) or, for 0, `zeroWord`.
    static std::string countText(std::uint64_t count, const std::string& zeroWord);

    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }
    void setTopLine(std::shared_ptr<ui::View> view) { topLine_ = std::move(view); }
    const std::shared_ptr<ui::Button>& likeButton() const { return likeButton_; }
    void setLikeButton(std::shared_ptr<ui::Button> button) { likeButton_ = std::move(button); }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }
    void setCommentButton(std::shared_ptr<ui::Button> button) { commentButton_ = std::move(button); }
    const std::shared_ptr<ui::Button>& rewardButton() const { return rewardButton_; }
    void setRewardButton(std::shared_ptr<ui::Button> button) { rewardButton_ = std::move(button); }
    const std::shared_ptr<QVLollipopSendControl>& rewardControl() const { return rewardControl_; }
    void setRewardControl(std::shared_ptr<QVLollipopSendControl> control) { rewardControl_ = std::move(control); }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    void setBottomLine(std::shared_ptr<ui::View> view) { bottomLine_ = std::move(view); }

    bool isLike() const { return isLike_; }
    void setIsLike(bool isLike);
    std::uint64_t likeCount() const { return likeCount_; }
    void setLikeCount(std::uint64_t count);
    std::uint64_t commentCount() const { return commentCount_; }
    void setCommentCount(std::uint64_t count);
    std::uint64_t rewardCount() const { return rewardCount_; }
    void setRewardCount(std::uint64_t count);
    bool allowReward() const { return allowReward_; }
    void setAllowReward(bool allow);

    void playLikeAnim();
    void playRewardAnim();

    // How many times a button's picture was drawn (tests check that equal values skip it).
    std::uint64_t drawCount() const { return drawCount_; }
    // The separators, for tests.
    const std::shared_ptr<ui::ImageView>& firstSeparator() const { return lineView1_; }
    const std::shared_ptr<ui::ImageView>& secondSeparator() const { return lineView2_; }

    void layoutSubviews() override;

private:
    void build();
    void reLayout();
    void updateLikeButton();
    void updateCommentButton();
    void updateRewardButton();

    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::Button> likeButton_;
    std::shared_ptr<ui::Button> commentButton_;
    std::shared_ptr<ui::Button> rewardButton_;
    std::shared_ptr<QVLollipopSendControl> rewardControl_;
    std::shared_ptr<ui::View> bottomLine_;
    bool isLike_ = false;
    std::uint64_t likeCount_ = 0;
    std::uint64_t commentCount_ = 0;
    std::uint64_t rewardCount_ = 0;
    bool allowReward_ = true;

    gfx::Size lastSize_;
    std::shared_ptr<ui::ImageView> lineView1_;
    std::shared_ptr<ui::ImageView> lineView2_;
    std::uint64_t drawCount_ = 0;
};
