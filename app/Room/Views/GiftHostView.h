#pragma once

// The view a room gives its gift panels to live in: as large as the room,
// clear, and never a touch target itself, so the room stays usable while the
// panels are away; what it holds (the panel, its send bar, its backdrop)
// takes touches as usual. Main thread.

#include <memory>

#include "platform/ui/View.h"

class GiftHostView : public ui::View {
public:
    static std::shared_ptr<GiftHostView> create(const gfx::Rect& frame = {});
    explicit GiftHostView(const gfx::Rect& frame = {});
    std::shared_ptr<ui::View> hitTest(gfx::Point point, const ui::Event* event = nullptr) override;
    std::string dumpClassName() const override { return "GiftHostView"; }
};
