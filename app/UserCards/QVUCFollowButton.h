#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"

namespace gfx {
class Image;
}

// The current card's follow button: one look (title, colour, image,
// background) for "follow" and one for "followed", applied at each layout.
class QVUCFollowButton : public ui::Button {
public:
    static std::shared_ptr<QVUCFollowButton> create(const gfx::Rect& frame = {});
    explicit QVUCFollowButton(const gfx::Rect& frame = {});

    bool isFollowed() const { return followed_; }
    // Always asks for a layout, even for the value already shown.
    void setFollowed(bool followed);

    std::string followTitle;
    gfx::Color followTitleColor = gfx::Color::whiteColor();
    std::shared_ptr<gfx::Image> followImage;
    std::shared_ptr<gfx::Image> followBackgroundImage;
    std::string followedTitle;
    gfx::Color followedTitleColor = gfx::Color::grayColor();
    std::shared_ptr<gfx::Image> followedImage;
    std::shared_ptr<gfx::Image> followedBackgroundImage;

    static std::shared_ptr<gfx::Image> _followBackgroundImage();
    static std::shared_ptr<gfx::Image> _followedBackgroundImage();

    void layoutSubviews() override;
    // After a change of the public looks: applied at the next layout.
    void setNeedsLookUpdate() { lookDirty_ = true; setNeedsLayout(); }

private:
    bool lookDirty_ = true;
    void commonSetUp();
    bool followed_ = false;
};
