#include "app/FansGroup/Publish/QVImagePreViewCell.h"

#include <chrono>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr double kPreViewCellSetUpMaximumZoom = 3;
constexpr double kPreViewCellDecelerationRate = 0.85;
}  // namespace

QVImagePreViewCell::QVImagePreViewCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {}

QVImagePreViewCell::~QVImagePreViewCell() = default;

void QVImagePreViewCell::build() {
    if (scrollView_) return;
    auto self = std::static_pointer_cast<QVImagePreViewCell>(sharedView());
    std::weak_ptr<QVImagePreViewCell> weak = self;

    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setBackgroundColor(gfx::Color::blackColor());
    scrollView_->setDelegate(self);
    scrollView_->setMinimumZoomScale(1);
    scrollView_->setMaximumZoomScale(kPreViewCellSetUpMaximumZoom);
    scrollView_->setDecelerationRate(kPreViewCellDecelerationRate);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    contentView()->addSubview(scrollView_);

    imageView_ = ui::ImageView::create(nullptr);
    imageView_->setFrame({kSideMargin, kSideMargin, bounds().width() - 2 * kSideMargin, bounds().height()});
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    scrollView_->addSubview(imageView_);

    singleTap_ = std::make_shared<ui::TapGestureRecognizer>();
    singleTap_->setNumberOfTapsRequired(1);
    singleTap_->setNumberOfTouchesRequired(1);
    singleTap_->addHandler([weak](ui::GestureRecognizer&) {
        if (auto cell = weak.lock()) cell->handleSingleTap();
    });
    doubleTap_ = std::make_shared<ui::TapGestureRecognizer>();
    doubleTap_->setNumberOfTapsRequired(2);
    doubleTap_->setCancelsTouchesInView(true);
    doubleTap_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto cell = weak.lock();
        if (!cell) return;
        cell->mutilTap(recognizer.locationInView(cell->scrollView_.get()));
    });
    singleTap_->requireGestureRecognizerToFail(doubleTap_);
    addGestureRecognizer(singleTap_);
    addGestureRecognizer(doubleTap_);
}

void QVImagePreViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    build();
    // A cell gets its record before the collection view gives it its size.
    if (scrollView_->frame() == bounds()) return;
    scrollView_->setFrame(bounds());
    layoutPicture();
}

void QVImagePreViewCell::setQvAsset(std::shared_ptr<QVALAsset> asset) {
    build();
    qvAsset_ = std::move(asset);
    ++zoomGeneration_;
    canPerformSingleTap_ = true;
    if (scrollView_->frame() != bounds()) scrollView_->setFrame(bounds());
    std::shared_ptr<gfx::Image> image;
    if (qvAsset_) image = qvAsset_->imageFromCamera() ? qvAsset_->imageFromCamera() : qvAsset_->image();
    imageView_->setImage(image);
    layoutPicture();
}

void QVImagePreViewCell::layoutPicture() {
    scrollView_->setZoomScale(1, false);
    scrollView_->setMinimumZoomScale(1);
    scrollView_->setMaximumZoomScale(kMaximumZoom);
    const gfx::Size frameSize = scrollView_->frame().size;
    if (frameSize.width <= 2 * kSideMargin) return;
    const auto& image = imageView_->image();
    const gfx::Size screen = DeviceQVAdd::screenSize();
    const double w = image ? image->size().width : 0;
    const double h = image ? image->size().height : 0;
    if (w > 0 && h > 0 && (w > screen.width - 2 * kSideMargin || h > screen.height)) {
        const double fitWidth = frameSize.width - 2 * kSideMargin;
        const double g = w > fitWidth ? fitWidth : w;
        const double f = h * g / w;
        scrollView_->setContentSize({g, f});
        // A picture taller than the screen is read from its top.
        imageView_->setFrame({kSideMargin, f > screen.height ? 0 : (frameSize.height - f) / 2, g, f});
    } else {
        scrollView_->setContentSize(frameSize);
        imageView_->setFrame({(screen.width - 2 * kSideMargin - w) / 2, (screen.height - h) / 2, w, h});
    }
    scrollView_->setContentOffset({0, 0});
}

void QVImagePreViewCell::handleSingleTap() {
    if (!canPerformSingleTap_ || scrollView_->isZooming() || scrollView_->isZoomBouncing()) return;
    if (auto delegate = cellDelegate_.lock()) delegate->didImagePreViewSingleTap();
}

void QVImagePreViewCell::mutilTap(gfx::Point location) {
    build();
    canPerformSingleTap_ = false;
    ++zoomGeneration_;
    const double target = scrollView_->zoomScale() > scrollView_->minimumZoomScale() ? scrollView_->minimumZoomScale()
                                                                                     : scrollView_->maximumZoomScale();
    scrollView_->zoomToRect(zoomRectForScale(target, location), true);
    // Off screen the zoom is made at once and no zoom end follows.
    if (!scrollView_->window()) permitHandleSingleTap();
}

void QVImagePreViewCell::permitHandleSingleTap() { canPerformSingleTap_ = true; }

gfx::Rect QVImagePreViewCell::zoomRectForScale(double scale, gfx::Point center) {
    const double zoom = scrollView_->zoomScale() > 0 ? scrollView_->zoomScale() : 1;
    const double width = bounds().width() / scale;
    const double height = bounds().height() / scale;
    return {center.x / zoom - width / 2, center.y / zoom - height / 2, width, height};
}

std::shared_ptr<ui::View> QVImagePreViewCell::viewForZoomingInScrollView(ui::ScrollView&) { return imageView_; }

void QVImagePreViewCell::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (auto delegate = cellDelegate_.lock()) delegate->didImagePreViewZooming();
    const gfx::Size bounds = scrollView.bounds().size;
    const gfx::Size content = scrollView.contentSize();
    const double dx = bounds.width > content.width ? (bounds.width - content.width) / 2 : 0;
    const double dy = bounds.height > content.height ? (bounds.height - content.height) / 2 : 0;
    imageView_->setCenter({content.width / 2 + dx, content.height / 2 + dy});
}

void QVImagePreViewCell::scrollViewDidEndZooming(ui::ScrollView&, ui::View*, double) {
    std::weak_ptr<QVImagePreViewCell> weak = std::static_pointer_cast<QVImagePreViewCell>(sharedView());
    const std::uint64_t generation = zoomGeneration_;
    base::DispatchQueue::main().after(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(kSingleTapPause)), [weak, generation] {
            auto cell = weak.lock();
            if (cell && cell->zoomGeneration_ == generation) cell->permitHandleSingleTap();
        });
}
