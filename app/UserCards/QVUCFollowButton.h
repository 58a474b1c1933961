#pragma once

#include <memory>

#include "app/UserCards/QVFollowLookButton.h"

// The current card's follow button.
class QVUCFollowButton : public QVFollowLookButton {
public:
    static std::shared_ptr<QVUCFollowButton> create(const gfx::Rect& frame = {});
    explicit QVUCFollowButton(const gfx::Rect& frame = {});

    // Always asks for a layout, even for the value already shown.
    void setFollowed(bool followed) { showFollowed(followed); }

    static std::shared_ptr<gfx::Image> _followBackgroundImage();
    static std::shared_ptr<gfx::Image> _followedBackgroundImage();
};
