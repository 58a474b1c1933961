#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/LayerQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kPhotoAlbumGutter = 20;
constexpr double kPhotoAlbumMaximumZoom = 3.0;
constexpr double kPhotoAlbumPagerHeight = 15;
constexpr const char* kPhotoAlbumDismissNotification = "AppDismissFullScreenPopoverNotification";

// The options every viewer animation shares.
ui::AnimationOptions photoAlbumAnimation(ui::AnimationOptions curve) {
    return ui::AnimationOptions::BeginFromCurrentState | curve;
}

std::shared_ptr<gfx::Image> photoAlbumShownImage(const QVWebImageView& view) {
    if (view.image()) return view.image();
    if (view.placeHolderImage()) return view.placeHolderImage();
    return view.errorHolderImage();
}

std::shared_ptr<gfx::Image> photoAlbumThumbImage(const std::shared_ptr<ui::ImageView>& thumb) {
    return thumb ? thumb->image() : nullptr;
}

} // namespace

// ---- QVFGPhotoAlbumTile

std::shared_ptr<QVFGPhotoAlbumTile> QVFGPhotoAlbumTile::create() {
    auto tile = std::make_shared<QVFGPhotoAlbumTile>();
    tile->addSubview(tile->img_);
    tile->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(tile));
    std::weak_ptr<QVFGPhotoAlbumTile> weak = tile;
    tile->img_->setImageAction = [weak](QVWebImageView& view, std::int64_t, std::shared_ptr<gfx::Image> image) {
        if (auto self = weak.lock())
            self->showLoadedImage(std::move(image));
        else
            view.setImage(std::move(image));
    };
    tile->img_->loadCompletedAction = [weak](QVWebImageView& view, std::int64_t, bool failed) {
        if (auto self = weak.lock()) self->webImageDidLoad(view, failed);
    };
    return tile;
}

QVFGPhotoAlbumTile::QVFGPhotoAlbumTile() : ui::ScrollView(ui::Screen::main().bounds()) {
    setBouncesZoom(true);
    setMaximumZoomScale(kPhotoAlbumMaximumZoom);
    setMultipleTouchEnabled(true);
    setAlwaysBounceVertical(false);
    img_ = QVWebImageView::create(ui::Screen::main().bounds());
    img_->setAnchorPoint({0.5, 0.5});
    img_->setBackgroundColor(gfx::Color::clearColor());
}

void QVFGPhotoAlbumTile::setImg(std::shared_ptr<QVWebImageView> img) {
    if (img_) img_->removeFromSuperview();
    img_ = std::move(img);
    if (img_) addSubview(img_);
}

void QVFGPhotoAlbumTile::webImageDidLoad(QVWebImageView& view, bool) {
    // A failure shows the error image (the thumbnail), laid out the same way.
    setZoomScale(1.0, false);
    auto picture = photoAlbumShownImage(view);
    if (!picture) return;
    const gfx::Size size = picture->size();
    if (size.width <= 0 || size.height <= 0) return;
    const double width = bounds().size.width;
    const double height = size.height / size.width * width;
    setContentSize({width, std::max(height, bounds().size.height)});
    view.setFrame({0, 0, width, height});
    view.setCenter({contentSize().width / 2, contentSize().height / 2});
}

std::shared_ptr<gfx::Image> QVFGPhotoAlbumTile::fullImage() const { return fullImage_ ? fullImage_ : img_->image(); }

void QVFGPhotoAlbumTile::showLoadedImage(std::shared_ptr<gfx::Image> image) {
    const std::uint64_t generation = ++imageGeneration_;
    fullImage_ = image;
    const double scale = ui::Screen::main().scale();
    const double width = bounds().size.width * scale;
    if (!image || image->size().width <= 0 || image->size().height <= 0 || image->pixelSize().width <= width * 1.25 ||
        image->isAnimated()) {
        img_->setImage(std::move(image));
        return;
    }
    // Drawing a picture several times the screen's size would hold the main
    // thread on every page change: the thumbnail stays until the copy is ready.
    const gfx::Size reduced{width, std::round(image->size().height / image->size().width * width)};
    std::weak_ptr<QVFGPhotoAlbumTile> weak = std::static_pointer_cast<QVFGPhotoAlbumTile>(shared_from_this());
    base::DispatchQueue::global(base::QualityOfService::UserInitiated).async([weak, image, reduced, generation] {
        const double pixelsPerPoint = image->scale() > 0 ? image->scale() : 1;
        auto small = ImageQVAdd::imageByResizeToSize(
            image, {reduced.width / pixelsPerPoint, reduced.height / pixelsPerPoint});
        base::DispatchQueue::main().async([weak, small, generation] {
            auto self = weak.lock();
            if (!self || self->imageGeneration_ != generation || !small) return;
            self->img_->setImage(small);
            if (self->zoomScale() == 1.0) self->webImageDidLoad(*self->img_, false);
        });
    });
}

void QVFGPhotoAlbumTile::showFullImage() {
    if (!fullImage_ || img_->image() == fullImage_) return;
    ++imageGeneration_;
    img_->setImage(fullImage_);
}

void QVFGPhotoAlbumTile::clearImage() {
    ++imageGeneration_;
    fullImage_.reset();
    img_->setImage(nullptr);
}

void QVFGPhotoAlbumTile::scrollViewWillBeginZooming(ui::ScrollView&, ui::View*) { showFullImage(); }

std::shared_ptr<ui::View> QVFGPhotoAlbumTile::viewForZoomingInScrollView(ui::ScrollView&) { return img_; }

void QVFGPhotoAlbumTile::scrollViewDidZoom(ui::ScrollView&) {
    const gfx::Size box = bounds().size;
    const gfx::Size content = contentSize();
    const double x = box.width > content.width ? (box.width - content.width) / 2 : 0;
    const double y = box.height > content.height ? (box.height - content.height) / 2 : 0;
    if (subviews().empty()) return;
    subviews().front()->setCenter({content.width / 2 + x, content.height / 2 + y});
}

// ---- QVFGPhotoAlbumView

std::shared_ptr<QVFGPhotoAlbumView> QVFGPhotoAlbumView::create() {
    auto view = std::make_shared<QVFGPhotoAlbumView>();
    view->setUp();
    return view;
}

QVFGPhotoAlbumView::QVFGPhotoAlbumView() : ui::View(ui::Screen::main().bounds()) {
    setBackgroundColor(gfx::Color(0, 0, 0, 0.82));
    setClipsToBounds(true);
    blurBackground_ = ui::ImageView::create();
    blurBackground_->setFrame(bounds());
    scrollView_ = ui::ScrollView::create();
    scrollView_->setScrollsToTop(false);
    scrollView_->setPagingEnabled(true);
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelaysContentTouches(false);
    scrollView_->setCanCancelContentTouches(true);
    pager_ = std::make_shared<ui::PageControl>();
    pager_->setUserInteractionEnabled(false);
    pager_->setHidesForSinglePage(true);
    layoutPagesForSize(bounds().size);
}

QVFGPhotoAlbumView::~QVFGPhotoAlbumView() {
    if (screenWatch_) screenWatch_->invalidate();
}

void QVFGPhotoAlbumView::setUp() {
    auto self = me();
    // Subviews once the viewer is owned: a subview keeps a weak link up.
    addSubview(blurBackground_);
    addSubview(scrollView_);
    addSubview(pager_);
    std::weak_ptr<QVFGPhotoAlbumView> weak = self;
    const std::weak_ptr<ui::GestureRecognizerDelegate> delegate = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self);
    singleTap_ = std::make_shared<ui::TapGestureRecognizer>();
    singleTap_->setDelegate(delegate);
    singleTap_->addHandler([weak](ui::GestureRecognizer&) {
        if (auto viewer = weak.lock()) viewer->dismiss();
    });
    doubleTap_ = std::make_shared<ui::TapGestureRecognizer>();
    doubleTap_->setNumberOfTapsRequired(2);
    doubleTap_->setDelegate(delegate);
    doubleTap_->addHandler([weak](ui::GestureRecognizer&) {
        if (auto viewer = weak.lock()) viewer->doubleTap();
    });
    longPress_ = std::make_shared<ui::LongPressGestureRecognizer>();
    longPress_->setDelegate(delegate);
    longPress_->addHandler([weak](ui::GestureRecognizer&) {
        if (auto viewer = weak.lock()) viewer->longPress();
    });
    singleTap_->requireGestureRecognizerToFail(doubleTap_);
    addGestureRecognizer(singleTap_);
    addGestureRecognizer(doubleTap_);
    addGestureRecognizer(longPress_);
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    dismissObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kPhotoAlbumDismissNotification, nullptr, [weak](const base::Notification&) {
            if (auto viewer = weak.lock()) viewer->dismiss();
        });
}

std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> QVFGPhotoAlbumView::pageInfosForPhotos(
    const std::vector<std::shared_ptr<QVFGPhotoItem>>& photos, const std::vector<std::shared_ptr<ui::ImageView>>& thumbViews) {
    std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> infos;
    for (std::size_t i = 0; i < photos.size() && infos.size() < kMaxPages; ++i) {
        const auto& photo = photos[i];
        auto info = std::make_shared<QVFGPhotoAlbumPageInfo>();
        if (i < thumbViews.size()) info->thumbView = thumbViews[i];
        if (photo) {
            info->thumbSize = photo->thumbSize;
            info->largeSize = photo->largeSize;
            info->largeURL = photo->largeURL ? photo->largeURL->utf8() : std::string();
        }
        infos.push_back(info);
    }
    return infos;
}

std::shared_ptr<QVFGPhotoAlbumView> QVFGPhotoAlbumView::me() {
    return std::static_pointer_cast<QVFGPhotoAlbumView>(shared_from_this());
}

double QVFGPhotoAlbumView::pageWidth() const { return bounds().size.width + kPhotoAlbumGutter; }

void QVFGPhotoAlbumView::layoutPagesForSize(gfx::Size size) {
    laidOutSize_ = size;
    blurBackground_->setFrame({0, 0, size.width, size.height});
    scrollView_->setFrame({-kPhotoAlbumGutter / 2, 0, size.width + kPhotoAlbumGutter, size.height});
    pager_->setFrame({0, size.height - kPhotoAlbumPagerHeight - 15, size.width, kPhotoAlbumPagerHeight});
}

void QVFGPhotoAlbumView::layoutSubviews() {
    // What the backdrop's, the pager's and the indicator's autoresizing would do.
    if (bounds().size != laidOutSize_) layoutPagesForSize(bounds().size);
}

int QVFGPhotoAlbumView::curPage() const {
    const double width = scrollView_->bounds().size.width;
    if (width <= 0) return 0;
    return static_cast<int>(scrollView_->contentOffset().x / width + 0.5);
}

void QVFGPhotoAlbumView::showFromImageView(const std::shared_ptr<ui::View>& imageView,
                                           const std::shared_ptr<ui::View>& container) {
    if (!imageView || pageInfos_.empty() || !container) return;
    if (container->bounds().size.width < 1 || container->bounds().size.height < 1) return;
    int start = -1;
    for (std::size_t i = 0; i < pageInfos_.size(); ++i) {
        if (pageInfos_[i] && pageInfos_[i]->thumbView && pageInfos_[i]->thumbView.get() == imageView.get()) {
            start = static_cast<int>(i);
            break;
        }
    }
    if (start < 0) return;
    const auto startInfo = pageInfos_[static_cast<std::size_t>(start)];

    fromView_ = imageView;
    closing_ = false;
    setAlpha(1);
    gfx::Rect frame = this->frame();
    frame.size = container->bounds().size;
    setFrame(frame);
    layoutPagesForSize(frame.size);
    blurBackground_->setImage(ImageQVAdd::imageWithColor(gfx::Color::blackColor(), blurBackground_->bounds().size));
    container_ = container;

    blurBackground_->setAlpha(0);
    scrollView_->setAlpha(0);
    pager_->setAlpha(0);
    pager_->setNumberOfPages(static_cast<int>(pageInfos_.size()));
    pager_->setCurrentPage(start);
    imageView->setAlpha(0);
    container->addSubview(me());

    const gfx::Size pagerSize = scrollView_->bounds().size;
    scrollView_->setContentSize({pagerSize.width * static_cast<double>(pageInfos_.size()), pagerSize.height});
    scrollView_->scrollRectToVisible({start * pagerSize.width, 0, pagerSize.width, pagerSize.height}, false);

    auto thumb = startInfo->thumbView;
    auto transition = ui::ImageView::create(thumb->image());
    transition->setClipsToBounds(thumb->clipsToBounds());
    transition->setContentMode(thumb->contentMode());
    transition->setFrame(thumb->convertRectToView(thumb->bounds(), this));
    insertSubviewBelow(transition, pager_);

    gfx::Size target = thumb->image() ? thumb->image()->size() : gfx::Size{};
    if (target.width < 1 || target.height < 1) target = startInfo->thumbSize;
    if (target.width < 1 || target.height < 1) target = bounds().size;
    const double width = bounds().size.width;
    const double height = target.height / target.width * width;
    const gfx::Rect targetFrame{0, (bounds().size.height - height) / 2, width, height};

    if (auto screen = std::dynamic_pointer_cast<BaseViewController>(viewController(*imageView))) {
        appStatusBarVisibleBefore_ = !screen->statusBarHidden();
        if (appStatusBarVisibleBefore_) screen->setStatusBarHidden(true);
    } else {
        appStatusBarVisibleBefore_ = false;
    }

    std::weak_ptr<QVFGPhotoAlbumView> weak = me();
    std::weak_ptr<ui::View> weakThumb = imageView;
    ui::View::animate(
        0.36, 0, photoAlbumAnimation(ui::AnimationOptions::CurveEaseInOut),
        [weak] {
            if (auto self = weak.lock()) {
                self->pager_->setAlpha(1);
                self->blurBackground_->setAlpha(1);
            }
        },
        [weakThumb](bool) {
            if (auto thumbView = weakThumb.lock()) thumbView->setAlpha(1);
        });
    ui::View::animate(
        0.18, 0, photoAlbumAnimation(ui::AnimationOptions::CurveEaseInOut),
        [transition, targetFrame] {
            transition->setFrame(targetFrame);
            LayerQVAdd::setTransformScale(*transition, 1.02);
        },
        [weak, transition](bool) {
            ui::View::animate(
                0.18, 0, photoAlbumAnimation(ui::AnimationOptions::CurveEaseInOut),
                [transition] { LayerQVAdd::setTransformScale(*transition, 1.0); },
                [weak, transition](bool) {
                    transition->removeFromSuperview();
                    auto self = weak.lock();
                    if (!self || self->closing_) return;
                    self->scrollViewDidScroll(*self->scrollView_);
                    self->scrollView_->setAlpha(1);
                    self->hidePager();
                });
        });
    watchScreenUnder();
}

// The screen under the viewer may go without a navigator push (a pop, a
// switch of tab): the viewer goes with it rather than float over the next one.
void QVFGPhotoAlbumView::watchScreenUnder() {
    if (screenWatch_) screenWatch_->invalidate();
    std::weak_ptr<QVFGPhotoAlbumView> weak = me();
    screenWatch_ = base::Timer::scheduled(std::chrono::milliseconds(200), true, [weak](base::Timer& timer) {
        auto self = weak.lock();
        if (!self || !self->superview()) return timer.invalidate();
        if (self->fromView_ && !self->fromView_->window()) self->removeAtOnce();
    });
}

void QVFGPhotoAlbumView::removeAtOnce() {
    closing_ = true;
    if (screenWatch_) screenWatch_->invalidate();
    restoreStatusBar();
    if (fromView_) fromView_->setAlpha(1);
    removeFromSuperview();
}

void QVFGPhotoAlbumView::restoreStatusBar() {
    if (!appStatusBarVisibleBefore_) return;
    appStatusBarVisibleBefore_ = false;
    if (!fromView_) return;
    if (auto screen = std::dynamic_pointer_cast<BaseViewController>(viewController(*fromView_)))
        screen->setStatusBarHidden(false);
}

void QVFGPhotoAlbumView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != scrollView_.get()) return;
    doReuseTiles();
    const int current = curPage();
    const int count = static_cast<int>(pageInfos_.size());
    for (int i = current - 1; i <= current + 1; ++i) {
        if (i < 0 || i >= count || getTileForPage(i)) continue;
        auto tile = getOneReuseTile();
        tile->clearImage();
        tile->setPage(i);
        gfx::Rect frame = tile->frame();
        frame.origin.x = i * pageWidth() + kPhotoAlbumGutter / 2;
        frame.origin.y = 0;
        tile->setFrame(frame);
        const auto& info = pageInfos_[static_cast<std::size_t>(i)];
        const std::string url = info ? info->largeURL : std::string();
        auto thumbImage = photoAlbumThumbImage(info ? info->thumbView : nullptr);
        tile->setZoomScale(1.0, false);
        if (thumbImage && thumbImage->size().width != 0) {
            tile->img()->setImage(thumbImage);
            tile->webImageDidLoad(*tile->img(), false);
            const gfx::Size content = tile->contentSize();
            const gfx::Size box = tile->bounds().size;
            tile->scrollRectToVisible({0, (content.height - box.height) / 2, box.width, box.height}, false);
        }
        tile->img()->setImageWithURL(url, thumbImage, thumbImage);
        scrollView_->addSubview(tile);
    }
    pager_->setCurrentPage(current);
    std::weak_ptr<ui::PageControl> weakPager = pager_;
    ui::View::animate(0.3, 0, photoAlbumAnimation(ui::AnimationOptions::CurveEaseInOut), [weakPager] {
        if (auto pager = weakPager.lock()) pager->setAlpha(1);
    });
}

void QVFGPhotoAlbumView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) {
    if (&scrollView == scrollView_.get() && !decelerate) hidePager();
}

void QVFGPhotoAlbumView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView == scrollView_.get()) hidePager();
}

void QVFGPhotoAlbumView::doReuseTiles() {
    const double offset = scrollView_->contentOffset().x;
    const double width = scrollView_->bounds().size.width;
    for (const auto& tile : photoViews_) {
        if (!tile->superview()) continue;
        const gfx::Rect frame = tile->frame();
        if (frame.origin.x > offset + 2 * width || frame.origin.x + frame.size.width < offset - width) {
            tile->removeFromSuperview();
            tile->setPage(-1);
            tile->clearImage();
        }
    }
}

std::shared_ptr<QVFGPhotoAlbumTile> QVFGPhotoAlbumView::getOneReuseTile() {
    for (const auto& tile : photoViews_)
        if (!tile->superview()) return tile;
    auto tile = QVFGPhotoAlbumTile::create();
    tile->setFrame(bounds());
    tile->img()->setFrame(tile->bounds());
    gfx::Rect frame = tile->frame();
    frame.size.height += 1;
    tile->setFrame(frame);
    tile->setPage(-1);
    photoViews_.push_back(tile);
    return tile;
}

std::shared_ptr<QVFGPhotoAlbumTile> QVFGPhotoAlbumView::getTileForPage(int page) const {
    for (const auto& tile : photoViews_)
        if (tile->page() == page) return tile;
    return nullptr;
}

void QVFGPhotoAlbumView::hidePager() {
    std::weak_ptr<ui::PageControl> weakPager = pager_;
    ui::View::animate(0.3, 0.8, photoAlbumAnimation(ui::AnimationOptions::CurveEaseOut), [weakPager] {
        if (auto pager = weakPager.lock()) pager->setAlpha(0);
    });
}

void QVFGPhotoAlbumView::dismiss() {
    if (closing_ || !superview()) return;
    closing_ = true;
    if (screenWatch_) screenWatch_->invalidate();
    restoreStatusBar();
    const int current = curPage();
    auto tile = getTileForPage(current);
    auto info = current >= 0 && current < static_cast<int>(pageInfos_.size()) ? pageInfos_[static_cast<std::size_t>(current)]
                                                                               : nullptr;
    std::weak_ptr<QVFGPhotoAlbumView> weak = me();
    auto self = me();

    if (info && info->thumbView) {
        auto thumb = info->thumbView;
        auto transition = ui::ImageView::create(tile && tile->img()->image() ? tile->img()->image() : thumb->image());
        if (tile) {
            transition->setClipsToBounds(tile->img()->clipsToBounds());
            transition->setContentMode(tile->img()->contentMode());
            transition->setFrame(tile->img()->convertRectToView(tile->img()->bounds(), this));
        } else {
            transition->setFrame(thumb->convertRectToView(thumb->bounds(), this));
        }
        insertSubviewBelow(transition, pager_);
        scrollView_->setAlpha(0);
        thumb->setAlpha(0);
        const gfx::Rect thumbFrame = thumb->convertRectToView(thumb->bounds(), this);
        ui::View::animate(
            0.2, 0, photoAlbumAnimation(ui::AnimationOptions::CurveEaseOut),
            [self, transition, thumb, thumbFrame] {
                self->setBackgroundColor(gfx::Color::clearColor());
                self->pager_->setAlpha(0);
                self->blurBackground_->setAlpha(0);
                transition->setClipsToBounds(thumb->clipsToBounds());
                transition->setContentMode(thumb->contentMode());
                transition->setBorderColor(thumb->borderColor());
                transition->setBorderWidth(thumb->borderWidth());
                transition->setFrame(thumbFrame);
                LayerQVAdd::setTransformScale(*transition, 1.0);
            },
            [weak, transition, thumb, tile](bool) {
                thumb->setAlpha(1);
                ui::View::animate(
                    0.1, 0, photoAlbumAnimation(ui::AnimationOptions::CurveLinear), [transition] { transition->setAlpha(0); },
                    [weak, transition, tile](bool) {
                        transition->removeFromSuperview();
                        if (tile) tile->setZoomScale(1.0, false);
                        if (auto viewer = weak.lock()) viewer->removeFromSuperview();
                    });
            });
        return;
    }
    ui::View::animate(
        0.3, 0, photoAlbumAnimation(ui::AnimationOptions::CurveEaseOut),
        [self] {
            self->setBackgroundColor(gfx::Color::clearColor());
            self->setAlpha(0);
            self->pager_->setAlpha(0);
            LayerQVAdd::setTransformScale(*self, 1.2);
        },
        [weak](bool) {
            auto viewer = weak.lock();
            if (!viewer) return;
            LayerQVAdd::setTransformScale(*viewer, 1.0);
            viewer->removeFromSuperview();
        });
}

void QVFGPhotoAlbumView::doubleTap() {
    auto tile = getTileForPage(curPage());
    if (!tile) return;
    if (tile->zoomScale() <= 1) tile->showFullImage();
    tile->setZoomScale(tile->zoomScale() > 1 ? 1.0 : tile->maximumZoomScale(), true);
}

void QVFGPhotoAlbumView::longPress() {
    if (isSheetDisplay_) return;
    isSheetDisplay_ = true;
    sheet_ = ui::ActionSheet::create("", std::static_pointer_cast<ui::ActionSheetDelegate>(
                                             me()),
                                     std::string("取消"), std::nullopt, {"保存到手机", "举报"});
    std::shared_ptr<ui::View> host = window();
    sheet_->showInView(host ? host : std::shared_ptr<ui::View>(me()));
}

void QVFGPhotoAlbumView::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    isSheetDisplay_ = false;
    if (index == 0) {
        QVAnalytics::shared().logEvent("fanswall_ugc_image_save");
        doSave();
    } else if (index == 1) {
        QVAnalytics::shared().logEvent("fanswall_ugc_report");
        // The report screen sends it and tells the outcome; pushing it through
        // the navigator closes the viewer.
        const int current = curPage();
        const auto info = current >= 0 && current < static_cast<int>(pageInfos_.size())
                              ? pageInfos_[static_cast<std::size_t>(current)]
                              : nullptr;
        const std::string url = info ? info->largeURL : std::string();
        auto remark = base::MutableDictionary::make();
        remark->setObjectForKey(base::String::make(feedId_), "fid");
        remark->setObjectForKey(base::String::make(url), "picUrl");
        auto report = QVFeedbackViewController::create();
        report->setType(1);
        report->setShowText("举报动态图片\n动态:" + feedId_ + "\n图片:" + url);
        report->setPostText("举报动态图片:" + feedId_ + " " + url);
        report->setRemark(remark);
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToViewController(report, true);
    }
    sheet_.reset();
}

void QVFGPhotoAlbumView::doSave() {
    auto tile = getTileForPage(curPage());
    // The large picture as loaded, not the copy reduced for the screen.
    auto image = tile ? tile->fullImage() : nullptr;
    if (!image) {
        showHUD("保存失败,请稍后重试");
        return;
    }
    std::weak_ptr<QVFGPhotoAlbumView> weak = me();
    const auto root = media::PhotoLibrary::defaultRoot();
    // Encoding a large picture takes a while: off the main thread.
    base::DispatchQueue::global().async([weak, image, root] {
        auto saved = media::PhotoLibrary(root).saveImageToCameraRoll(*image);
        std::optional<base::Error> error;
        if (!saved) error = saved.error();
        base::DispatchQueue::main().async([weak, error] {
            if (auto viewer = weak.lock()) viewer->imageDidFinishSaving(error);
        });
    });
}

void QVFGPhotoAlbumView::imageDidFinishSaving(const std::optional<base::Error>& error) {
    showHUD(error ? "保存失败,请检查设置>隐私>照片" : "保存成功");
}

void QVFGPhotoAlbumView::showHUD(const std::string& text) {
    auto hud = ui::ProgressHUD::create(me());
    addSubview(hud);
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    std::weak_ptr<ui::ProgressHUD> weakHud = hud;
    base::DispatchQueue::main().after(std::chrono::milliseconds(1500), [weakHud] {
        if (auto shown = weakHud.lock()) shown->hide(true);
    });
}
