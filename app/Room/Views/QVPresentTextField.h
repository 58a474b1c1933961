#pragma once

// The count box's text field of the portrait gift panel: its text keeps 5
// points from its left and right edges. Main thread.

#include <memory>

#include "platform/ui/TextField.h"

class QVPresentTextField : public ui::TextField {
public:
    static constexpr double kInset = 5;
    static std::shared_ptr<QVPresentTextField> create(const gfx::Rect& frame = {});
    explicit QVPresentTextField(const gfx::Rect& frame = {});
    // The text and editing rectangle: the bounds less 5 on either side.
    gfx::Rect textRectForBounds(const gfx::Rect& bounds) const { return bounds.inset({0, kInset, 0, kInset}); }
    std::string dumpClassName() const override { return "QVPresentTextField"; }
};
