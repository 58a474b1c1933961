#pragma once

// The older card's two stateful buttons: follow / followed, and the line to
// the user's room (live, not live, or this channel's own anchor). Each keeps
// a look per state and applies it at layout. Main thread only.

#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"

namespace gfx {
class Image;
}

class QVFollowButton : public ui::Button {
public:
    static std::shared_ptr<QVFollowButton> create(const gfx::Rect& frame = {});
    explicit QVFollowButton(const gfx::Rect& frame = {});

    bool isFollowed() const { return followed_; }
    // Asks for a layout only when the value changes.
    void setFollowed(bool followed);

    std::string followTitle;
    gfx::Color followTitleColor = gfx::Color::whiteColor();
    std::shared_ptr<gfx::Image> followImage;
    std::shared_ptr<gfx::Image> followBackgroundImage;
    std::string followedTitle;
    gfx::Color followedTitleColor = gfx::Color::grayColor();
    std::shared_ptr<gfx::Image> followedImage;
    std::shared_ptr<gfx::Image> followedBackgroundImage;

    void layoutSubviews() override;
    int stateLayouts() const { return stateLayouts_; }

private:
    bool followed_ = false;
    bool lookDirty_ = true;
    int stateLayouts_ = 0;
};

class QVGotoSiteButton : public ui::Button {
public:
    static std::shared_ptr<QVGotoSiteButton> create(const gfx::Rect& frame = {});
    explicit QVGotoSiteButton(const gfx::Rect& frame = {});

    bool isLiveing() const { return liveing_; }
    void setLiveing(bool liveing);
    bool isCurrentPodcast() const { return isCurrentPodcast_; }
    // Always asks for a layout.
    void setIsCurrentPodcast(bool current);

    std::string liveingTitle;
    gfx::Color liveingTitleColor;
    std::shared_ptr<gfx::Image> liveingImage;
    std::shared_ptr<gfx::Image> liveingBackgroundImage;
    std::string unliveingTitle;
    gfx::Color unliveingTitleColor;
    std::shared_ptr<gfx::Image> unliveingImage;
    std::shared_ptr<gfx::Image> unliveingBackgroundImage;

    void layoutSubviews() override;

private:
    bool liveing_ = false;
    bool isCurrentPodcast_ = false;
    bool lookDirty_ = true;
};
