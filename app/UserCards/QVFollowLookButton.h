#pragma once

#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"

namespace gfx {
class Image;
}

// What both cards' follow buttons share: one look (title, colour, image,
// background) for "follow" and one for "followed", put on at the next layout
// after a change, before the button lays out its parts. Main thread only.
class QVFollowLookButton : public ui::Button {
public:
    explicit QVFollowLookButton(const gfx::Rect& frame);

    bool isFollowed() const { return followed_; }

    std::string followTitle;
    gfx::Color followTitleColor = gfx::Color::whiteColor();
    std::shared_ptr<gfx::Image> followImage;
    std::shared_ptr<gfx::Image> followBackgroundImage;
    std::string followedTitle;
    gfx::Color followedTitleColor = gfx::Color::grayColor();
    std::shared_ptr<gfx::Image> followedImage;
    std::shared_ptr<gfx::Image> followedBackgroundImage;

    void layoutSubviews() override;
    // After a change of the public looks: applied at the next layout.
    void setNeedsLookUpdate() {
        lookDirty_ = true;
        setNeedsLayout();
    }

protected:
    void showFollowed(bool followed) {
        followed_ = followed;
        setNeedsLookUpdate();
    }
    // The blue and grey capped backgrounds both cards use.
    static std::shared_ptr<gfx::Image> cappedBackground(const char* name);

private:
    bool followed_ = false;
    bool lookDirty_ = true;
};
