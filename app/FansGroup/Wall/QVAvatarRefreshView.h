#pragma once

// The wall header's round avatar with a ring that fills while the list is
// pulled down and a spinning mark while the list reloads. Main thread only.

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class ShapeView;
} // namespace ui
class QVWebImageView;

class QVAvatarRefreshView : public ui::View {
public:
    static constexpr double kSide = 72;
    // A zero width or height gives 72 × 72.
    static std::shared_ptr<QVAvatarRefreshView> create(const gfx::Rect& frame = {});
    explicit QVAvatarRefreshView(const gfx::Rect& frame);

    // Hides View::setFrame: the wall always holds the concrete view.
    void setFrame(const gfx::Rect& frame);
    void doLayout();
    // Clamped to 0...1; the ring shows no colour at 0.0001 or less.
    void setProgress(double progress) { setProgress(progress, false); }
    void setProgress(double progress, bool animated);
    void startRefresh();
    void endRefresh();
    // Does nothing when unchanged.
    void setIsRefresh(bool refresh);

    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::ShapeView>& progressLayer() const { return progressLayer_; }
    const std::shared_ptr<ui::ImageView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<ui::View>& avatarBackView() const { return avatarBackView_; }
    double progress() const { return progress_; }
    bool isRefresh() const { return isRefresh_; }

private:
    void build();

    std::shared_ptr<ui::View> avatarBackView_;
    std::shared_ptr<ui::ShapeView> progressLayer_;
    std::shared_ptr<ui::ImageView> indicatorView_;
    std::shared_ptr<QVWebImageView> avatarView_;
    double progress_ = 0;
    bool isRefresh_ = false;
    bool built_ = false;
};
