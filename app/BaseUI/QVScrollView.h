#pragma once

#include <memory>

#include "platform/ui/ScrollView.h"

// A scroll view in which a drag that starts on a control still scrolls,
// cancelling the control's touch; content touches are not delayed.
class QVScrollView : public ui::ScrollView {
public:
    static std::shared_ptr<QVScrollView> create(const gfx::Rect& frame = {});
    explicit QVScrollView(const gfx::Rect& frame = {});

    bool touchesShouldCancelInContentView(ui::View& view) override;
};
