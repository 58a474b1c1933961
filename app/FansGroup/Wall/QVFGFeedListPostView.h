#pragma once

// The wall's post menu: opened from the post button, it dims what it covers,
// turns the button by 135 degrees and fans the offered choices (album 2,
// camera 4, mood 8) out above it, each overshooting by 10 points and
// settling. Taps on the dimmer count only 0.5 s after opening; a choice closes
// the menu and reaches `postAction` 0.4 s later. Made once by the wall and
// reused. Main thread only; its timers hold it weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class TapGestureRecognizer;
}
class QVFGFeedListPostViewCell;

class QVFGFeedListPostView : public ui::View {
public:
    static constexpr std::uint64_t kTypeAlbum = 2;
    static constexpr std::uint64_t kTypeCamera = 4;
    static constexpr std::uint64_t kTypeMood = 8;

    static std::shared_ptr<QVFGFeedListPostView> create();
    QVFGFeedListPostView();

    // Nothing happens unless both are given.
    void showFromView(const std::shared_ptr<ui::View>& fromView, const std::shared_ptr<ui::View>& container);
    void hide();
    void cellTouched(std::uint64_t type);
    // How many of the bits 2, 4 and 8 `types` holds.
    int totalDisplayTypeCount() const;

    std::uint64_t types() const { return types_; }
    void setTypes(std::uint64_t types) { types_ = types; }
    std::function<void(std::uint64_t type)> postAction;
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    const std::vector<std::shared_ptr<QVFGFeedListPostViewCell>>& cells() const { return cells_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& gesture() const { return gesture_; }
    const std::shared_ptr<ui::View>& fromView() const { return fromView_; }
    // The choice of a type; null for another value.
    std::shared_ptr<QVFGFeedListPostViewCell> cellForType(std::uint64_t type) const;

private:
    void build();

    std::uint64_t types_ = 0;
    std::shared_ptr<ui::View> maskView_;
    std::vector<std::shared_ptr<QVFGFeedListPostViewCell>> cells_;
    std::shared_ptr<ui::TapGestureRecognizer> gesture_;
    std::shared_ptr<ui::View> fromView_;
    std::weak_ptr<ui::View> fromViewSuperView_;
    gfx::Point fromViewSuperCenter_;
    // Counts openings and closings, so a late step of an earlier one does nothing.
    std::uint64_t generation_ = 0;
};
