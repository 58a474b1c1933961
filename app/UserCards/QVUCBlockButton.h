#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"

namespace gfx {
class Image;
}

// The current card's block button: the block look or the blocked look.
class _QVUCBlockButton : public ui::Button {
public:
    static std::shared_ptr<_QVUCBlockButton> create(const gfx::Rect& frame = {});
    explicit _QVUCBlockButton(const gfx::Rect& frame = {});

    bool isBlocking() const { return blocking_; }
    // The value already shown changes nothing.
    void setBlocking(bool blocking);

    std::optional<std::string> blockTitle;
    std::optional<gfx::Color> blockTitleColor;
    std::shared_ptr<gfx::Image> blockImage;
    std::shared_ptr<gfx::Image> blockBackgroundImage;
    std::optional<std::string> blockedTitle;
    std::optional<gfx::Color> blockedTitleColor;
    std::shared_ptr<gfx::Image> blockedImage;
    std::shared_ptr<gfx::Image> blockedBackgroundImage;

    static std::shared_ptr<gfx::Image> _blockImage();
    static std::shared_ptr<gfx::Image> _blockedImage();

    void layoutSubviews() override;
    // After a change of the public looks: applied at the next layout.
    void setNeedsLookUpdate() { lookDirty_ = true; setNeedsLayout(); }
    // Layout passes made for a state change (tests read it).
    int stateLayouts() const { return stateLayouts_; }

private:
    bool lookDirty_ = true;
    bool blocking_ = false;
    int stateLayouts_ = 0;
};
