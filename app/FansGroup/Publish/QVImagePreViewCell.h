#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/Rect.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ScrollView.h"

namespace ui {
class ImageView;
class TapGestureRecognizer;
}  // namespace ui
class QVALAsset;

// What a preview page tells its screen.
class QVImagePreViewDelegate {
public:
    virtual ~QVImagePreViewDelegate() = default;
    virtual void didImagePreViewSingleTap() = 0;
    virtual void didImagePreViewZooming() = 0;
};

// One page of the preview: the picture in a zooming scroll view (pinch 1 to 4,
// double tap in and out); a single tap toggles the screen's bars, except
// while a zoom runs and until 0.5 s after a double tap's zoom ends.
class QVImagePreViewCell : public ui::CollectionViewCell, public ui::ScrollViewDelegate {
public:
    static constexpr double kMaximumZoom = 4;
    static constexpr double kSideMargin = 5;
    static constexpr double kSingleTapPause = 0.5;  // seconds after a zoom ends

    explicit QVImagePreViewCell(const gfx::Rect& frame = {});
    ~QVImagePreViewCell() override;

    const std::shared_ptr<ui::ScrollView>& scrollView() { return build(), scrollView_; }
    const std::shared_ptr<ui::ImageView>& imageView() { return build(), imageView_; }
    void setCellDelegate(std::weak_ptr<QVImagePreViewDelegate> delegate) { cellDelegate_ = std::move(delegate); }
    bool canPerformSingleTap() const { return canPerformSingleTap_; }
    const std::shared_ptr<QVALAsset>& qvAsset() const { return qvAsset_; }
    void setQvAsset(std::shared_ptr<QVALAsset> asset);

    void handleSingleTap();
    // `location` is the tap in the scroll view's coordinates.
    void mutilTap(gfx::Point location);
    void permitHandleSingleTap();
    gfx::Rect zoomRectForScale(double scale, gfx::Point center);
    const std::shared_ptr<ui::TapGestureRecognizer>& singleTapRecognizer() { return build(), singleTap_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& doubleTapRecognizer() { return build(), doubleTap_; }

    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(ui::ScrollView&, ui::View*, double) override;
    void layoutSubviews() override;

private:
    // The views and recognisers, made on first use (the cell's shared self
    // is not there yet while it is constructed).
    void build();
    // Zoom 1 and the picture fitted to the page (nothing before the page has its size).
    void layoutPicture();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::TapGestureRecognizer> singleTap_;
    std::shared_ptr<ui::TapGestureRecognizer> doubleTap_;
    std::weak_ptr<QVImagePreViewDelegate> cellDelegate_;
    std::shared_ptr<QVALAsset> qvAsset_;
    bool canPerformSingleTap_ = true;
    // Counts zoom ends, so an older end's delayed permission yields to a newer double tap.
    std::uint64_t zoomGeneration_ = 0;
};
