#pragma once

// The rows of the home follow feed, each registered for its (kind, style):
// the followed post (0, 1) with its sponsor strip, a comment or the see-all
// row (1, 1), the tool bar (2, 1), a live follow (5, 1), and the public post
// card (0, 0) with its follow button. Every row renders itself whole from its
// layout, so a reused row keeps nothing of an earlier one. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/HomeSource/Feed/QVHomeFeedCell.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
class LongPressGestureRecognizer;
class TapGestureRecognizer;
} // namespace ui
class QVFGFeedItem;
class QVFGFeedLiveItem;
class QVLollipopSendControl;
class QVWebImageView;

// "赞助榜(N): " and up to four sponsors with their lollipops, joined by "，".
class SponsorRankView : public ui::View {
public:
    static std::shared_ptr<SponsorRankView> create(const gfx::Rect& frame = {});
    explicit SponsorRankView(const gfx::Rect& frame);
    void setItem(std::shared_ptr<QVFGFeedItem> item);
    const std::shared_ptr<QVFGFeedItem>& item() const { return item_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Label>& labelRank() const { return labelRank_; }
    std::string displayedText() const override;
    // The lollipop pictures laid over the sponsors line, in order.
    const std::vector<std::shared_ptr<ui::ImageView>>& lollipops() const { return lollipops_; }

private:
    void build();
    void placeLollipops(const std::shared_ptr<gfx::Image>& image);

    std::vector<std::shared_ptr<ui::ImageView>> lollipops_;
    std::shared_ptr<QVFGFeedItem> item_;
    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Label> labelRank_;
};

class QVHomeFeedFollowedCell : public QVHomeFeedCell {
    QV_CLASS(QVHomeFeedFollowedCell, QVHomeFeedCell)
public:
    static constexpr std::size_t kMaxPictures = 9;
    static void load();
    using QVHomeFeedCell::QVHomeFeedCell;
    void setLayout(std::shared_ptr<QVHomeFeedLayout> layout) override;

    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::ImageView>& levelView() const { return levelView_; }
    const std::shared_ptr<ui::Button>& seeMoreButon() const { return seeMoreButon_; }
    const std::shared_ptr<ui::Button>& personalBtn() const { return personalBtn_; }
    const std::vector<std::shared_ptr<QVWebImageView>>& images() const { return images_; }
    const std::vector<std::shared_ptr<ui::Button>>& imageButtons() const { return imageButtons_; }
    const std::shared_ptr<SponsorRankView>& sponsorView() const { return sponsorView_; }

    // The post tapped: pressed, opened, released 0.8 s later.
    void tapPost();
    void longClick(const ui::GestureRecognizer& recognizer);

protected:
    void buildViews() override;

private:
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> levelView_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> seeMoreButon_;
    std::shared_ptr<ui::Button> personalBtn_;
    std::vector<std::shared_ptr<QVWebImageView>> images_;
    std::vector<std::shared_ptr<ui::Button>> imageButtons_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longGr_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGr_;
    std::shared_ptr<SponsorRankView> sponsorView_;
};

class QVHomeFeedCommentCell : public QVHomeFeedCell {
    QV_CLASS(QVHomeFeedCommentCell, QVHomeFeedCell)
public:
    static void load();
    using QVHomeFeedCell::QVHomeFeedCell;
    void setLayout(std::shared_ptr<QVHomeFeedLayout> layout) override;
    const std::shared_ptr<ui::Button>& seeMoreButton() const { return seeMoreButton_; }
    const std::shared_ptr<ui::ImageView>& seeMoreArrow() const { return seeMoreArrow_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<ui::Button> seeMoreButton_;
    std::shared_ptr<ui::ImageView> seeMoreArrow_;
};

class QVHomeFeedToolCell : public QVHomeFeedCell {
    QV_CLASS(QVHomeFeedToolCell, QVHomeFeedCell)
public:
    static void load();
    using QVHomeFeedCell::QVHomeFeedCell;
    void setLayout(std::shared_ptr<QVHomeFeedLayout> layout) override;
    void playLikeAnim() override;
    void playRewardAnim() override;

    const std::shared_ptr<ui::View>& btnView() const { return btnView_; }
    const std::shared_ptr<ui::Button>& likeBtn() const { return likeBtn_; }
    const std::shared_ptr<ui::Button>& commentBtn() const { return commentBtn_; }
    const std::shared_ptr<ui::Button>& rewardBtn() const { return rewardBtn_; }
    const std::shared_ptr<QVLollipopSendControl>& rewardControl() const { return rewardControl_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& separators() const { return separators_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<QVFGFeedItem> post() const;

    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::View> btnView_;
    std::shared_ptr<ui::Button> likeBtn_;
    std::shared_ptr<ui::Button> commentBtn_;
    std::shared_ptr<ui::Button> rewardBtn_;
    std::shared_ptr<QVLollipopSendControl> rewardControl_;
    std::vector<std::shared_ptr<ui::ImageView>> separators_;
};

class QVHomeLiveNormalCell : public QVHomeFeedCell {
    QV_CLASS(QVHomeLiveNormalCell, QVHomeFeedCell)
public:
    static void load();
    using QVHomeFeedCell::QVHomeFeedCell;
    void setLayout(std::shared_ptr<QVHomeFeedLayout> layout) override;
    void layoutSubviews() override;

    const std::shared_ptr<QVFGFeedLiveItem>& item() const { return item_; }
    const std::shared_ptr<QVWebImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& cityLabel() const { return cityLabel_; }
    const std::shared_ptr<ui::Label>& onlineLabel() const { return onlineLabel_; }
    const std::shared_ptr<QVWebImageView>& coverImageView() const { return coverImageView_; }
    const std::shared_ptr<ui::ImageView>& titleContainerView() const { return titleContainerView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& personalBtn() const { return personalBtn_; }
    const std::shared_ptr<ui::Button>& roomBtn() const { return roomBtn_; }
    const std::shared_ptr<ui::View>& picContainerView() const { return picContainerView_; }

protected:
    void buildViews() override;

private:
    std::shared_ptr<QVFGFeedLiveItem> item_;
    std::shared_ptr<ui::View> topContainerView_;
    std::shared_ptr<ui::View> infoContainerView_;
    std::shared_ptr<QVWebImageView> headImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> cityLabel_;
    std::shared_ptr<ui::Label> onlineLabel_;
    std::shared_ptr<ui::View> picContainerView_;
    std::shared_ptr<QVWebImageView> coverImageView_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::ImageView> titleContainerView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> personalBtn_;
    std::shared_ptr<ui::Button> roomBtn_;
};

// The public card's follow button: the follow icon and, unfolded, the fans count.
class AttentIOnBtn : public ui::View {
public:
    static constexpr std::int64_t kStyleInitial = 0;
    static constexpr std::int64_t kStyleUnfolded = 1;
    static constexpr std::int64_t kStyleFolded = 2;

    static std::shared_ptr<AttentIOnBtn> create(const gfx::Rect& frame);
    explicit AttentIOnBtn(const gfx::Rect& frame);
    std::int64_t style() const { return style_; }
    void setType(std::int64_t style);
    void unfold();
    void addFansCount();
    void setFansCount(std::uint64_t count);
    std::uint64_t fansCount() const { return fansCount_; }
    // Shows "concern_selected", then 0.5 s later calls `done` and fades out.
    void select(std::function<void()> done);
    void layout();
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

private:
    void build();

    std::int64_t style_ = kStyleInitial;
    std::uint64_t fansCount_ = 0;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::ImageView> imageView_;
};

class QVHomeFeedPublicCell : public QVHomeFeedCell {
    QV_CLASS(QVHomeFeedPublicCell, QVHomeFeedCell)
public:
    static void load();
    using QVHomeFeedCell::QVHomeFeedCell;
    void setLayout(std::shared_ptr<QVHomeFeedLayout> layout) override;
    void playLikeAnim() override;
    void playRewardAnim() override;

    const std::shared_ptr<AttentIOnBtn>& attentBtn() const { return attentBtn_; }
    const std::shared_ptr<ui::Label>& showingLabel() const { return showingLabel_; }
    const std::shared_ptr<QVWebImageView>& coverView() const { return coverView_; }
    const std::shared_ptr<ui::Label>& picCountLabel() const { return picCountLabel_; }
    const std::shared_ptr<ui::Label>& rewardCountlabel() const { return rewardCountlabel_; }
    const std::shared_ptr<ui::Button>& seeMoreButon() const { return seeMoreButon_; }
    const std::shared_ptr<ui::Button>& likeBtn() const { return likeBtn_; }

protected:
    void buildViews() override;

private:
    void fillRewards();

    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::ImageView> levelView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<AttentIOnBtn> attentBtn_;
    std::shared_ptr<ui::Label> showingLabel_;
    std::shared_ptr<QVWebImageView> coverView_;
    std::shared_ptr<ui::View> rewardContainerView_;
    std::shared_ptr<ui::Label> rewardCountlabel_;
    std::shared_ptr<ui::ImageView> lollipopView_;
    std::shared_ptr<ui::Label> picCountLabel_;
    std::shared_ptr<ui::Button> seeMoreButon_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::View> bottomLine_;
    std::shared_ptr<ui::View> btnView_;
    std::shared_ptr<ui::Button> likeBtn_;
    std::shared_ptr<ui::Button> commentBtn_;
    std::shared_ptr<ui::Button> rewardBtn_;
};
