#pragma once

// The full-screen viewer of one post's pictures: it grows out of the tapped
// thumbnail, pages sideways (20-point black gutters), zooms each picture to
// 3x (pinch or double tap), saves the shown picture into the photo library's
// "Camera Roll" or reports it through the report screen, and shrinks back
// into the thumbnail of the page then shown.
//
// Main thread only. The caller makes it, sets the pages and opens it; while
// open the container holds it as a subview, so the caller keeps no reference.
// It closes on a tap, on "AppDismissFullScreenPopoverNotification" (posted
// before every navigator push) and when the screen under it leaves the
// window. Saving encodes and writes off the main thread; the result comes
// back on the main queue and is dropped when the viewer is gone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/ObserverToken.h"
#include "platform/gfx/Size.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace base {
struct Error;
class Timer;
} // namespace base
namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class LongPressGestureRecognizer;
class PageControl;
class TapGestureRecognizer;
} // namespace ui
class QVWebImageView;
class QVFGPhotoItem;

// One page: the row's picture view for it and the picture's sizes and address.
class QVFGPhotoAlbumPageInfo {
public:
    std::shared_ptr<ui::ImageView> thumbView;
    gfx::Size thumbSize;
    std::string largeURL;
    // Not used for the layout: pictures are laid out from the image held.
    gfx::Size largeSize;
};

// One zoomable page; its own zoom delegate.
class QVFGPhotoAlbumTile : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<QVFGPhotoAlbumTile> create();
    QVFGPhotoAlbumTile();

    const std::shared_ptr<QVWebImageView>& img() const { return img_; }
    void setImg(std::shared_ptr<QVWebImageView> img);
    int page() const { return page_; }
    void setPage(int page) { page_ = page; }

    // After every load, failed or not: lays the picture out again.
    void webImageDidLoad(QVWebImageView& view, bool failed);
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override;
    void scrollViewDidZoom(ui::ScrollView&) override;
    void scrollViewWillBeginZooming(ui::ScrollView&, ui::View* view) override;

    // The picture as loaded: a large one shows reduced to the screen's pixels
    // (made off the main thread) until the page zooms.
    std::shared_ptr<gfx::Image> fullImage() const;
    void showLoadedImage(std::shared_ptr<gfx::Image> image);
    void showFullImage();
    // Drops the picture and any reduced copy still being made.
    void clearImage();

private:
    std::shared_ptr<QVWebImageView> img_;
    std::shared_ptr<gfx::Image> fullImage_;
    std::uint64_t imageGeneration_ = 0;
    int page_ = -1;
};

class QVFGPhotoAlbumView : public ui::View,
                           public ui::ScrollViewDelegate,
                           public ui::GestureRecognizerDelegate,
                           public ui::ActionSheetDelegate {
public:
    static std::shared_ptr<QVFGPhotoAlbumView> create();
    QVFGPhotoAlbumView();

    static constexpr std::size_t kMaxPages = 9;
    // One page per picture of a post, at most nine, in the post's order: the
    // row's picture view of the same index (none past the views given) and
    // the picture's sizes and address.
    static std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> pageInfosForPhotos(
        const std::vector<std::shared_ptr<QVFGPhotoItem>>& photos,
        const std::vector<std::shared_ptr<ui::ImageView>>& thumbViews);
    ~QVFGPhotoAlbumView() override;

    const std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>>& pageInfos() const { return pageInfos_; }
    void setPageInfos(std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> infos) { pageInfos_ = std::move(infos); }
    // The post the pictures belong to, named in a report.
    const std::string& feedId() const { return feedId_; }
    void setFeedId(std::string feedId) { feedId_ = std::move(feedId); }

    // Opens on the page whose thumbnail view is `imageView`; nothing for a
    // view of no page, no pages or a container smaller than a point.
    void showFromImageView(const std::shared_ptr<ui::View>& imageView, const std::shared_ptr<ui::View>& container);
    void dismiss();
    int curPage() const;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    void doReuseTiles();
    std::shared_ptr<QVFGPhotoAlbumTile> getOneReuseTile();
    std::shared_ptr<QVFGPhotoAlbumTile> getTileForPage(int page) const;
    void hidePager();
    void doubleTap();
    void longPress();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void doSave();
    void imageDidFinishSaving(const std::optional<base::Error>& error);
    void showHUD(const std::string& text);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<ui::View> container() const { return container_.lock(); }
    const std::shared_ptr<ui::ImageView>& blurBackground() const { return blurBackground_; }
    const std::vector<std::shared_ptr<QVFGPhotoAlbumTile>>& photoViews() const { return photoViews_; }
    const std::shared_ptr<ui::PageControl>& pager() const { return pager_; }
    bool isSheetDisplay() const { return isSheetDisplay_; }
    bool appStatusBarVisibleBefore() const { return appStatusBarVisibleBefore_; }
    const std::shared_ptr<ui::View>& fromView() const { return fromView_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& singleTapRecognizer() const { return singleTap_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& doubleTapRecognizer() const { return doubleTap_; }
    const std::shared_ptr<ui::ActionSheet>& actionSheet() const { return sheet_; }

    void layoutSubviews() override;

private:
    void setUp();
    void layoutPagesForSize(gfx::Size size);
    void watchScreenUnder();
    void removeAtOnce();
    void restoreStatusBar();
    double pageWidth() const;
    std::shared_ptr<QVFGPhotoAlbumView> me();

    std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> pageInfos_;
    std::string feedId_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::weak_ptr<ui::View> container_;
    std::shared_ptr<ui::ImageView> blurBackground_;
    std::vector<std::shared_ptr<QVFGPhotoAlbumTile>> photoViews_;
    std::shared_ptr<ui::PageControl> pager_;
    bool isSheetDisplay_ = false;
    bool appStatusBarVisibleBefore_ = false;
    bool closing_ = false;
    std::shared_ptr<ui::View> fromView_;
    std::shared_ptr<ui::TapGestureRecognizer> singleTap_;
    std::shared_ptr<ui::TapGestureRecognizer> doubleTap_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<base::Timer> screenWatch_;
    gfx::Size laidOutSize_;
    base::ObserverToken dismissObserver_;
};
