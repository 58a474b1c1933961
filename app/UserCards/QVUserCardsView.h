#pragma once

// The older user card's body, also each page of the artists carousel: a
// basic part (avatar standing 20 points above the panel, medal row, name,
// UID line, description, and "more" sticking out at the top right) over an
// attachment (counters or the show's harvest, follow, give-gift, the line to
// the user's room, and one extra view its owner supplies). A style picks the
// parts; a loading cover may lie over the bottom 80 points. It only builds,
// lays out and shows; its owner fills it and attaches the actions.
// Main thread only.

#include <cstdint>
#include <memory>

#include "app/UserCards/QVUCAvatarView.h"
#include "platform/ui/View.h"

namespace base {
class Number;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class QVFollowButton;
class QVGotoSiteButton;
class QVUCLoadingCoverView;
class QVWebImageView;
class _QVMedalView;

class _QVUserCardAvatarView : public QVUCAvatarView {
public:
    static std::shared_ptr<_QVUserCardAvatarView> create(const gfx::Rect& frame);
    explicit _QVUserCardAvatarView(const gfx::Rect& frame);
};

class _QVBasicUserCardsView : public ui::View {
public:
    static std::shared_ptr<_QVBasicUserCardsView> create(const gfx::Rect& frame);
    explicit _QVBasicUserCardsView(const gfx::Rect& frame);

    std::int64_t style = 0;  // 16 lets the description take 30 points

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    // Outside its bounds only the part of "more" that sticks out answers.
    std::shared_ptr<ui::View> hitTest(gfx::Point point, const ui::Event* event = nullptr) override;

    std::shared_ptr<_QVUserCardAvatarView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<ui::Button> moreButton() const { return moreButton_.lock(); }
    std::shared_ptr<_QVMedalView> medalView() const { return medalView_.lock(); }
    std::shared_ptr<ui::Label> nicknameLable() const { return nicknameLable_.lock(); }
    std::shared_ptr<ui::Label> descriptionLabel() const { return descriptionLabel_.lock(); }
    std::shared_ptr<ui::Label> userIDLabel() const { return userIDLabel_.lock(); }

private:
    void setUp();
    gfx::Size descriptionSize(double width) const;
    std::weak_ptr<_QVUserCardAvatarView> avatarView_;
    std::weak_ptr<ui::Button> moreButton_;
    std::weak_ptr<_QVMedalView> medalView_;
    std::weak_ptr<ui::Label> nicknameLable_;
    std::weak_ptr<ui::Label> descriptionLabel_;
    std::weak_ptr<ui::Label> userIDLabel_;
};

class _QVUserCardsHeatView : public ui::View {
public:
    static std::shared_ptr<_QVUserCardsHeatView> create(const gfx::Rect& frame);
    explicit _QVUserCardsHeatView(const gfx::Rect& frame);

    const std::shared_ptr<base::Number>& starTotal() const { return starTotal_; }
    void setStarTotal(std::shared_ptr<base::Number> total);
    const std::shared_ptr<base::Number>& likeTotal() const { return likeTotal_; }
    void setLikeTotal(std::shared_ptr<base::Number> total);
    void layoutSubviews() override;

    std::shared_ptr<ui::Button> starButton() const { return starButton_.lock(); }
    std::shared_ptr<ui::Button> likeButton() const { return likeButton_.lock(); }

private:
    void setUp();
    std::weak_ptr<ui::Button> starButton_;
    std::weak_ptr<ui::Button> likeButton_;
    std::shared_ptr<base::Number> starTotal_;
    std::shared_ptr<base::Number> likeTotal_;
};

class _QVUserCardAttachmentView : public ui::View {
public:
    static std::shared_ptr<_QVUserCardAttachmentView> create(const gfx::Rect& frame);
    explicit _QVUserCardAttachmentView(const gfx::Rect& frame);

    std::uint64_t style = 1;  // 0 nothing, 1 counters and a wide follow, 2 harvest, follow and gift

    const std::shared_ptr<ui::View>& otherView() const { return otherView_; }
    void setOtherView(std::shared_ptr<ui::View> view);
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    std::shared_ptr<QVFollowButton> followButton() const { return followButton_.lock(); }
    std::shared_ptr<ui::Button> giftsToButton() const { return giftsToButton_.lock(); }
    std::shared_ptr<QVGotoSiteButton> toArtistsSiteButton() const { return toArtistsSiteButton_.lock(); }
    std::shared_ptr<ui::Label> harvestLabel() const { return harvestLabel_.lock(); }
    std::shared_ptr<_QVUserCardsHeatView> heatView() const { return heatView_.lock(); }

private:
    void setUp();
    std::weak_ptr<QVFollowButton> followButton_;
    std::weak_ptr<ui::Button> giftsToButton_;
    std::weak_ptr<QVGotoSiteButton> toArtistsSiteButton_;
    std::weak_ptr<ui::Label> harvestLabel_;
    std::weak_ptr<_QVUserCardsHeatView> heatView_;
    std::shared_ptr<ui::View> otherView_;
};

class QVUserCardsView : public ui::View {
public:
    static std::shared_ptr<QVUserCardsView> create(const gfx::Rect& frame);
    explicit QVUserCardsView(const gfx::Rect& frame);

    std::int64_t style() const { return style_; }
    void setStyle(std::int64_t style);
    void setGender(std::int64_t gender);
    const std::shared_ptr<QVUCLoadingCoverView>& loadingView() const { return loadingView_; }
    void setLoadingView(std::shared_ptr<QVUCLoadingCoverView> cover);
    std::shared_ptr<ui::View> otherView() const;
    void setOtherView(std::shared_ptr<ui::View> view);
    void setStarTotal(std::shared_ptr<base::Number> total);
    void setLikeTotal(std::shared_ptr<base::Number> total);

    // The superview's width less 90; the given size is not used.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    std::shared_ptr<_QVBasicUserCardsView> basicUserInfoCrad() const { return basicUserInfoCrad_.lock(); }
    std::shared_ptr<_QVUserCardAttachmentView> attachmentView() const { return attachmentView_.lock(); }
    // Forwards to the parts.
    std::shared_ptr<ui::Button> moreButton() const;
    std::shared_ptr<QVWebImageView> avatarView() const;
    std::shared_ptr<_QVMedalView> medalView() const;
    std::shared_ptr<ui::Label> nicknameLable() const;
    std::shared_ptr<ui::Label> userIDLabel() const;
    std::shared_ptr<ui::Label> descriptionLabel() const;
    std::shared_ptr<ui::Label> harvestLabel() const;
    std::shared_ptr<QVFollowButton> followButton() const;
    std::shared_ptr<ui::Button> giftsToButton() const;
    std::shared_ptr<QVGotoSiteButton> toArtistsSiteButton() const;

    // Whether a style shows the attachment (0, 4, 8 and 16).
    static bool styleShowsAttachment(std::int64_t style);

private:
    void setUp();
    std::int64_t style_ = -1;
    std::shared_ptr<QVUCLoadingCoverView> loadingView_;
    std::weak_ptr<_QVBasicUserCardsView> basicUserInfoCrad_;
    std::weak_ptr<_QVUserCardAttachmentView> attachmentView_;
};
