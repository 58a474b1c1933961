#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class QVUCAvatarView;
class QVUCFollowButton;
class _QVUCBlockButton;

// The current user card: a white panel with the avatar standing half above
// its top edge, name, age-and-city line, signature, the homepage and follow
// buttons (mode 1 only), "more" at the top left and report and block at the
// top right. It only holds and lays out its parts; the controller fills
// them and handles their taps. Main thread only.
class QVUserCardsViewV2 : public ui::View {
public:
    static constexpr std::uint64_t kModeOwn = 0;    // oneself or an invisible user
    static constexpr std::uint64_t kModeOther = 1;  // homepage and follow shown
    static constexpr double kPadWidth = 350;

    static std::shared_ptr<QVUserCardsViewV2> create(const gfx::Rect& frame);
    explicit QVUserCardsViewV2(const gfx::Rect& frame);

    std::uint64_t mode() const { return mode_; }
    void setMode(std::uint64_t mode);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    std::shared_ptr<QVUCAvatarView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<ui::ImageView> backgroundView() const { return backgroundView_.lock(); }
    std::shared_ptr<ui::Button> moreButton() const { return moreButton_.lock(); }
    std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_.lock(); }
    std::shared_ptr<ui::Label> biographyLabel() const { return biographyLabel_.lock(); }
    std::shared_ptr<ui::Label> journalLabel() const { return journalLabel_.lock(); }
    std::shared_ptr<ui::Label> textLabel() const { return textLabel_.lock(); }
    std::shared_ptr<ui::Button> homepageButton() const { return homepageButton_.lock(); }
    std::shared_ptr<QVUCFollowButton> followButton() const { return followButton_.lock(); }
    std::shared_ptr<ui::Button> feedbackButton() const { return feedbackButton_.lock(); }
    std::shared_ptr<_QVUCBlockButton> blockButton() const { return blockButton_.lock(); }

private:
    void setUp();
    double fittingHeight(const std::shared_ptr<ui::Label>& label, double width) const;

    std::weak_ptr<QVUCAvatarView> avatarView_;
    std::weak_ptr<ui::ImageView> backgroundView_;
    std::weak_ptr<ui::Button> moreButton_;
    std::weak_ptr<ui::Label> nameLabel_;
    std::weak_ptr<ui::Label> biographyLabel_;
    std::weak_ptr<ui::Label> journalLabel_;
    std::weak_ptr<ui::Label> textLabel_;
    std::weak_ptr<ui::Button> homepageButton_;
    std::weak_ptr<QVUCFollowButton> followButton_;
    std::weak_ptr<ui::Button> feedbackButton_;
    std::weak_ptr<_QVUCBlockButton> blockButton_;
    std::uint64_t mode_ = kModeOwn;
};
