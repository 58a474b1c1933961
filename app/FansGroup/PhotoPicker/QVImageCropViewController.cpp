#include "app/FansGroup/PhotoPicker/QVImageCropViewController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Tools/Category/BarButtonItemQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"

namespace {

// The picture's pixels cut to a rectangle (clamped to the picture).
std::shared_ptr<gfx::Image> cropImageTo(const gfx::Image& image, const gfx::Rect& rect) {
    const gfx::Bitmap& whole = image.bitmap();
    const int x = std::clamp(static_cast<int>(std::lround(rect.minX())), 0, std::max(0, whole.width() - 1));
    const int y = std::clamp(static_cast<int>(std::lround(rect.minY())), 0, std::max(0, whole.height() - 1));
    const int w = std::clamp(static_cast<int>(std::lround(rect.width())), 1, whole.width() - x);
    const int h = std::clamp(static_cast<int>(std::lround(rect.height())), 1, whole.height() - y);
    gfx::Bitmap piece(w, h);
    if (piece.isEmpty()) return nullptr;
    for (int row = 0; row < h; ++row) {
        std::memcpy(piece.mutableData() + std::ptrdiff_t(row) * piece.stride(),
                    whole.data() + std::ptrdiff_t(row + y) * whole.stride() + std::ptrdiff_t(x) * 4,
                    std::size_t(w) * 4);
    }
    piece.markDirty();
    return gfx::Image::withBitmap(std::move(piece), image.scale());
}

}  // namespace

std::shared_ptr<QVImageCropViewController> QVImageCropViewController::create(std::shared_ptr<gfx::Image> image) {
    return std::make_shared<QVImageCropViewController>(std::move(image));
}

QVImageCropViewController::QVImageCropViewController(std::shared_ptr<gfx::Image> image)
    : BaseViewController(std::string()), originalImage_(std::move(image)) {}

QVImageCropViewController::~QVImageCropViewController() = default;

void QVImageCropViewController::loadView() {
    auto root = ui::View::create({0, 0, 375, 667});
    root->setBackgroundColor(gfx::Color::blackColor());
    root->setClipsToBounds(true);
    imageView_ = ui::ImageView::create(originalImage_);
    imageView_->setUserInteractionEnabled(false);
    root->addSubview(imageView_);
    outlineView_ = ui::View::create();
    outlineView_->setBackgroundColor(gfx::Color::clearColor());
    outlineView_->setUserInteractionEnabled(false);
    root->addSubview(outlineView_);
    setView(root);
}

void QVImageCropViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::blackColor());
    setTitle("选择裁剪范围");
    std::weak_ptr<QVImageCropViewController> weak = std::static_pointer_cast<QVImageCropViewController>(self());
    auto save = ui::BarButtonItem::withTitle("保存");
    setActionBlock(*save, [weak](const base::ObjectPtr&) {
        if (auto screen = weak.lock()) screen->cropImage();
    });
    setRightBarButtonItem(save);

    auto pan = initWithActionBlock<ui::PanGestureRecognizer>([weak](const base::ObjectPtr& sender) {
        auto screen = weak.lock();
        auto recognizer = std::dynamic_pointer_cast<ui::PanGestureRecognizer>(sender);
        if (!screen || !recognizer) return;
        screen->moveImageBy(recognizer->translationInView(screen->view().get()));
        recognizer->setTranslation({0, 0}, screen->view().get());
    });
    auto pinch = initWithActionBlock<ui::PinchGestureRecognizer>([weak](const base::ObjectPtr& sender) {
        auto screen = weak.lock();
        auto recognizer = std::dynamic_pointer_cast<ui::PinchGestureRecognizer>(sender);
        if (!screen || !recognizer) return;
        screen->scaleImageBy(recognizer->scale(), recognizer->locationInView(screen->view().get()));
        recognizer->setScale(1);
    });
    view()->addGestureRecognizer(pan);
    view()->addGestureRecognizer(pinch);
}

void QVImageCropViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Pushed over a picker that hides the bar: this screen needs its title and "保存".
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void QVImageCropViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    const gfx::Rect mask = maskRect();
    outlineView_->setFrame(mask);
    outlineView_->setBorderColor(maskOutlineColor_);
    outlineView_->setBorderWidth(maskOutlineWidth_);
    if (!placed_ && originalImage_) {
        // At first the picture just covers the square, centred on it.
        const gfx::Size size = originalImage_->size();
        const double factor = size.width > 0 && size.height > 0
                                  ? std::max(mask.width() / size.width, mask.height() / size.height)
                                  : 1.0;
        const double w = size.width * factor, h = size.height * factor;
        imageFrame_ = {mask.midX() - w / 2, mask.midY() - h / 2, w, h};
        placed_ = true;
    }
    clampImageFrame();
}

gfx::Rect QVImageCropViewController::maskRect() const {
    const gfx::Rect bounds = const_cast<QVImageCropViewController*>(this)->view()->bounds();
    const double side = std::min(bounds.width(), bounds.height());
    return {(bounds.width() - side) / 2, (bounds.height() - side) / 2, side, side};
}

gfx::Rect QVImageCropViewController::imageFrame() const { return imageFrame_; }

void QVImageCropViewController::moveImageBy(gfx::Point delta) {
    imageFrame_.origin.x += delta.x;
    imageFrame_.origin.y += delta.y;
    clampImageFrame();
}

void QVImageCropViewController::scaleImageBy(double factor, gfx::Point anchor) {
    if (!(factor > 0)) return;
    imageFrame_ = {anchor.x + (imageFrame_.minX() - anchor.x) * factor,
                   anchor.y + (imageFrame_.minY() - anchor.y) * factor, imageFrame_.width() * factor,
                   imageFrame_.height() * factor};
    clampImageFrame();
}

void QVImageCropViewController::clampImageFrame() {
    const gfx::Rect mask = maskRect();
    // Never smaller than the square on either side, never leaving a gap.
    if (imageFrame_.width() > 0 && imageFrame_.height() > 0) {
        const double grow = std::max({1.0, mask.width() / imageFrame_.width(), mask.height() / imageFrame_.height()});
        if (grow > 1) {
            imageFrame_ = {mask.midX() - (mask.midX() - imageFrame_.minX()) * grow,
                           mask.midY() - (mask.midY() - imageFrame_.minY()) * grow, imageFrame_.width() * grow,
                           imageFrame_.height() * grow};
        }
    }
    imageFrame_.origin.x = std::clamp(imageFrame_.minX(), mask.maxX() - imageFrame_.width(), mask.minX());
    imageFrame_.origin.y = std::clamp(imageFrame_.minY(), mask.maxY() - imageFrame_.height(), mask.minY());
    if (imageView_) imageView_->setFrame(imageFrame_);
}

gfx::Rect QVImageCropViewController::cropRect() const {
    if (!originalImage_ || imageFrame_.width() <= 0) return {};
    const gfx::Rect mask = maskRect();
    const double pixelsPerPoint =
        static_cast<double>(originalImage_->bitmap().width()) / imageFrame_.width();
    return {(mask.minX() - imageFrame_.minX()) * pixelsPerPoint, (mask.minY() - imageFrame_.minY()) * pixelsPerPoint,
            mask.width() * pixelsPerPoint, mask.height() * pixelsPerPoint};
}

void QVImageCropViewController::cropImage() {
    if (!originalImage_ || cropping_) return;
    cropping_ = true;
    const gfx::Rect rect = cropRect();
    auto image = originalImage_;
    std::weak_ptr<QVImageCropViewController> weak = std::static_pointer_cast<QVImageCropViewController>(self());
    base::DispatchQueue::global().async([image, rect, weak] {
        auto piece = cropImageTo(*image, rect);
        base::DispatchQueue::main().async([piece, rect, weak] {
            auto screen = weak.lock();
            if (!screen) return;
            screen->cropping_ = false;
            if (auto delegate = screen->delegate_.lock())
                delegate->imageCropViewControllerDidCropImage(*screen, piece, rect);
        });
    });
}
