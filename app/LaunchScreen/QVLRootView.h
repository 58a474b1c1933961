#pragma once
// The launch screen's root: shows one view at a time, filling itself,
// cross-fading from the one shown before.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

class QVLRootView : public ui::View {
public:
    static constexpr double kCrossFadeSeconds = 1.35;

    static std::shared_ptr<QVLRootView> create(const gfx::Rect& frame = {});
    explicit QVLRootView(const gfx::Rect& frame = {});

    std::shared_ptr<ui::View> displayedView() const { return displayedView_.lock(); }
    // The view already shown: nothing. The first: at once. Another: put below
    // the shown one, which fades out and goes.
    void showView(const std::shared_ptr<ui::View>& view);
    // showView on the main queue after the delay, while this view still exists.
    void showViewDelay(const std::shared_ptr<ui::View>& view, double seconds);

private:
    std::weak_ptr<ui::View> displayedView_;
};

// The launch cover: a plain image view.
class QVLCoverView : public ui::ImageView {
public:
    static std::shared_ptr<QVLCoverView> create(const gfx::Rect& frame) {
        auto view = std::make_shared<QVLCoverView>();
        view->setFrame(frame);
        return view;
    }
};
