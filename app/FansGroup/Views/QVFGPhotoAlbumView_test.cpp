#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::shared_ptr<gfx::Image> albumPicture(int width, int height, gfx::Color color) {
    gfx::Bitmap bitmap(width, height);
    bitmap.fill(color);
    return gfx::Image::withBitmap(std::move(bitmap));
}

// Records what is pushed and, as the app's navigator does, closes full-screen pop-ups first.
class RecordingNavigator : public QVAppNavigator {
public:
    void navToViewController(const std::shared_ptr<ui::ViewController>& controller, bool) override {
        base::NotificationCenter::defaultCenter().post("AppDismissFullScreenPopoverNotification");
        pushed.push_back(controller);
    }
    std::vector<std::shared_ptr<ui::ViewController>> pushed;
};

class FGPhotoAlbum : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        host->setWindow(window);
        window->makeKeyAndVisible();
        screen = ui::View::create(window->bounds());
        window->addSubview(screen);
    }
    void TearDown() override {
        run(2s);
        window->setHidden(true);
        media::PhotoLibrary::setDefaultRoot({});
        CoreTestEnvironment::TearDown();
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 16ms) {
            clock.advance(16ms);
            base::RunLoop::main().runPending();
        }
    }
    // `count` thumbnails in a row of 60-point squares, each its own colour.
    std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> pages(int count, const std::string& urlPrefix = "") {
        std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> infos;
        for (int i = 0; i < count; ++i) {
            auto thumb = ui::ImageView::create(albumPicture(120, 80, gfx::Color(0.1 * i, 0.5, 0.8)));
            thumb->setFrame({10 + 62.0 * (i % 5), 100 + 62.0 * (i / 5), 60, 60});
            screen->addSubview(thumb);
            auto info = std::make_shared<QVFGPhotoAlbumPageInfo>();
            info->thumbView = thumb;
            info->thumbSize = {120, 80};
            info->largeURL = urlPrefix.empty() ? std::string() : urlPrefix + std::to_string(i) + ".png";
            infos.push_back(info);
        }
        return infos;
    }
    std::shared_ptr<QVFGPhotoAlbumView> open(const std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>>& infos, int page) {
        auto viewer = QVFGPhotoAlbumView::create();
        viewer->setPageInfos(infos);
        viewer->setFeedId("5501");
        viewer->showFromImageView(infos[static_cast<std::size_t>(page)]->thumbView, window);
        run(500ms);  // 0.36 s of growing
        return viewer;
    }
    std::vector<std::string> hudTexts(const std::shared_ptr<QVFGPhotoAlbumView>& viewer) {
        std::vector<std::string> texts;
        for (const auto& hud : ui::ProgressHUD::allHUDsForView(*viewer)) texts.push_back(hud->labelText());
        return texts;
    }
    // Waits (for the save off the main thread) until the viewer shows a notice.
    bool waitForHUD(const std::shared_ptr<QVFGPhotoAlbumView>& viewer) {
        return base::RunLoop::main().runUntil([&] { return !ui::ProgressHUD::allHUDsForView(*viewer).empty(); },
                                              std::chrono::seconds(30));
    }
    // The user picks the sheet's button of that title.
    bool tapSheetButton(const std::string& title) {
        auto entry = ui::AlertCenter::shared().current();
        if (!entry) return false;
        for (std::size_t i = 0; i < entry->content.buttons.size(); ++i)
            if (entry->content.buttons[i].title == title) {
                entry->content.tapped(static_cast<int>(i));
                run(500ms);
                return true;
            }
        return false;
    }
    void tap(gfx::Point at) {
        ui::testing::Finger finger(*window, clock);
        finger.down(at);
        finger.hold(2);
        finger.up();
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> screen;
};

TEST_F(FGPhotoAlbum, BadOpeningsShowNothing) {
    auto infos = pages(3);
    auto stranger = ui::ImageView::create(albumPicture(10, 10, gfx::Color(1, 0, 0)));
    screen->addSubview(stranger);
    auto empty = ui::View::create({0, 0, 0, 0});
    struct Case {
        const char* name;
        std::shared_ptr<ui::View> from;
        std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> infos;
        std::shared_ptr<ui::View> container;
    };
    const Case cases[] = {
        {"a view of no page", stranger, infos, window},
        {"no view", nullptr, infos, window},
        {"no pages", infos[0]->thumbView, {}, window},
        {"no container", infos[0]->thumbView, infos, nullptr},
        {"a zero container", infos[0]->thumbView, infos, empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto viewer = QVFGPhotoAlbumView::create();
        viewer->setPageInfos(c.infos);
        viewer->showFromImageView(c.from, c.container);
        EXPECT_EQ(viewer->superview(), nullptr);
        EXPECT_EQ(viewer->fromView(), nullptr);
        EXPECT_EQ(infos[0]->thumbView->alpha(), 1);
    }
}

TEST_F(FGPhotoAlbum, OpensOnTheThirdOfFiveWithItsNeighboursAndTheIndicatorFades) {
    auto infos = pages(5);
    auto viewer = QVFGPhotoAlbumView::create();
    viewer->setPageInfos(infos);
    viewer->showFromImageView(infos[2]->thumbView, window);
    ASSERT_EQ(viewer->superview(), window);
    EXPECT_EQ(infos[2]->thumbView->alpha(), 0) << "the viewer stands in for the thumbnail";
    EXPECT_EQ(viewer->scrollView()->alpha(), 0) << "no page while it grows";
    run(500ms);
    EXPECT_EQ(infos[2]->thumbView->alpha(), 1);
    EXPECT_EQ(viewer->curPage(), 2);
    EXPECT_EQ(viewer->pager()->currentPage(), 2);
    EXPECT_EQ(viewer->pager()->numberOfPages(), 5);
    EXPECT_EQ(viewer->scrollView()->alpha(), 1);
    // The page and its two neighbours, each at its place beyond a 20-point gutter.
    std::vector<int> shown;
    for (const auto& view : viewer->scrollView()->subviews())
        if (auto tile = std::dynamic_pointer_cast<QVFGPhotoAlbumTile>(view)) {
            shown.push_back(tile->page());
            EXPECT_DOUBLE_EQ(tile->frame().origin.x, tile->page() * (375.0 + 20) + 10);
        }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    // The thumbnail (3:2) fills the width, in the middle.
    auto tile = viewer->getTileForPage(2);
    EXPECT_DOUBLE_EQ(tile->img()->frame().size.height, 250);
    EXPECT_DOUBLE_EQ(tile->img()->center().y, tile->contentSize().height / 2);
    EXPECT_GT(viewer->pager()->presentationState().opacity, 0.9) << "the indicator shows on opening";
    run(1500ms);
    EXPECT_LT(viewer->pager()->presentationState().opacity, 0.01) << "the indicator fades by itself";

    // Paging to the last: the first page's tile goes back to the pool without its picture.
    viewer->scrollView()->setContentOffset({4 * 395.0, 0});
    viewer->scrollViewDidScroll(*viewer->scrollView());
    EXPECT_EQ(viewer->curPage(), 4);
    EXPECT_EQ(viewer->getTileForPage(1), nullptr);
    EXPECT_LE(viewer->photoViews().size(), 5u);
    for (const auto& pooled : viewer->photoViews())
        if (!pooled->superview()) {
            EXPECT_EQ(pooled->page(), -1);
            EXPECT_EQ(pooled->img()->image(), nullptr);
        }
}

TEST_F(FGPhotoAlbum, DoubleTapZoomsInAndOutWithoutClosingAndPinchStopsAtThree) {
    auto infos = pages(2);
    auto viewer = open(infos, 0);
    auto tile = viewer->getTileForPage(0);
    ASSERT_TRUE(tile);
    const gfx::Point middle{187, 333};
    for (double expected : {3.0, 1.0}) {
        ui::testing::Finger finger(*window, clock);
        finger.down(middle);
        finger.up();
        finger.hold(4);
        finger.down(middle);
        finger.up();
        run(1s);
        EXPECT_DOUBLE_EQ(tile->zoomScale(), expected);
        EXPECT_EQ(viewer->superview(), window) << "the single tap of a double tap is held back";
    }
    tile->pinchChanged(1.0, {187, 333}, true);
    tile->pinchChanged(5.0, {187, 333}, false);
    tile->pinchEnded();
    run(1s);
    EXPECT_DOUBLE_EQ(tile->zoomScale(), 3.0);
    // A single tap closes.
    tap(middle);
    run(1s);
    EXPECT_EQ(viewer->superview(), nullptr);
    EXPECT_EQ(infos[0]->thumbView->alpha(), 1);
}

TEST_F(FGPhotoAlbum, SavingPutsTheShownPictureIntoTheCameraRollOrSaysWhyNot) {
    base::testing::TempFolder folder("qv-album");
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    struct Case {
        const char* name;
        bool make;
        bool writable;
        const char* text;
    };
    const Case cases[] = {
        {"a library", true, true, "保存成功"},
        {"a missing library", false, true, "保存失败,请检查设置>隐私>照片"},
        {"a read-only library", true, false, "保存失败,请检查设置>隐私>照片"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = folder.path() / c.name;
        if (c.make) fs::create_directory(root);
        if (c.make && !c.writable) fs::permissions(root, readOnly);
        media::PhotoLibrary::setDefaultRoot(root);
        // The large picture never comes: the thumbnail shown is what is saved.
        auto viewer = open(pages(1), 0);
        viewer->doSave();
        ASSERT_TRUE(waitForHUD(viewer));
        EXPECT_EQ(hudTexts(viewer), std::vector<std::string>{c.text});
        if (c.make) fs::permissions(root, fs::perms::owner_all);
        if (c.make && c.writable) {
            ASSERT_TRUE(fs::exists(root / "Camera Roll"));
            std::vector<fs::path> saved;
            for (const auto& entry : fs::directory_iterator(root / "Camera Roll")) saved.push_back(entry.path());
            ASSERT_EQ(saved.size(), 1u);
            auto image = gfx::Image::fromFile(saved[0]);
            ASSERT_TRUE(image);
            EXPECT_EQ((*image)->pixelSize(), gfx::Size(120, 80));
            EXPECT_TRUE((*image)->bitmap().pixel(60, 40).isClose(gfx::Color(0, 0.5, 0.8), 0.02));
        } else if (c.make) {
            EXPECT_TRUE(fs::is_empty(root));
        } else {
            EXPECT_FALSE(fs::exists(root));
        }
        run(2s);
        EXPECT_TRUE(hudTexts(viewer).empty()) << "the notice goes after 1.5 s";
        viewer->removeFromSuperview();
    }
}

TEST_F(FGPhotoAlbum, TheSheetOffersSaveAndReportOnceAndReportPushesTheReportScreen) {
    auto navigator = std::make_shared<RecordingNavigator>();
    QVApp::sharedApp().setNavigator(navigator);
    auto infos = pages(3, "http://127.0.0.1:9/pic/");
    auto viewer = open(infos, 1);
    viewer->longPress();
    viewer->longPress();  // held and moved: still one sheet
    auto sheet = viewer->actionSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(viewer->isSheetDisplay());
    ASSERT_EQ(sheet->numberOfButtons(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "保存到手机");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "举报");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "取消");
    ASSERT_TRUE(tapSheetButton("取消"));
    EXPECT_FALSE(viewer->isSheetDisplay());
    EXPECT_TRUE(navigator->pushed.empty());
    EXPECT_EQ(viewer->superview(), window);

    viewer->longPress();
    ASSERT_TRUE(viewer->actionSheet());
    ASSERT_TRUE(tapSheetButton("举报"));
    ASSERT_EQ(navigator->pushed.size(), 1u);
    auto report = std::dynamic_pointer_cast<QVFeedbackViewController>(navigator->pushed[0]);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->type(), 1);
    ASSERT_TRUE(report->remark());
    auto url = std::dynamic_pointer_cast<base::String>(report->remark()->objectForKey("picUrl"));
    auto fid = std::dynamic_pointer_cast<base::String>(report->remark()->objectForKey("fid"));
    ASSERT_TRUE(url && fid);
    EXPECT_EQ(url->utf8(), "http://127.0.0.1:9/pic/1.png");
    EXPECT_EQ(fid->utf8(), "5501");
    EXPECT_NE(report->showText().find("http://127.0.0.1:9/pic/1.png"), std::string::npos);
    EXPECT_EQ(viewer->superview(), nullptr) << "the push closes the viewer";
}

TEST_F(FGPhotoAlbum, ClosingOnAnotherPageShrinksIntoThatPagesThumbnail) {
    auto infos = pages(3);
    auto viewer = open(infos, 0);
    viewer->scrollView()->setContentOffset({2 * 395.0, 0});
    viewer->scrollViewDidScroll(*viewer->scrollView());
    viewer->dismiss();
    EXPECT_EQ(infos[2]->thumbView->alpha(), 0) << "the shrinking picture stands in for the third thumbnail";
    EXPECT_EQ(infos[0]->thumbView->alpha(), 1);
    run(190ms);
    // The picture in flight lands on the third thumbnail's place.
    std::shared_ptr<ui::View> flying;
    for (const auto& view : viewer->subviews())
        if (std::dynamic_pointer_cast<ui::ImageView>(view) && view != viewer->blurBackground()) flying = view;
    ASSERT_TRUE(flying);
    run(30ms);
    const gfx::Rect target = infos[2]->thumbView->convertRectToView(infos[2]->thumbView->bounds(), viewer.get());
    EXPECT_NEAR(flying->frame().origin.x, target.origin.x, 0.5);
    EXPECT_NEAR(flying->frame().origin.y, target.origin.y, 0.5);
    EXPECT_NEAR(flying->frame().size.width, target.size.width, 0.5);
    run(300ms);
    EXPECT_EQ(viewer->superview(), nullptr);
    EXPECT_EQ(infos[2]->thumbView->alpha(), 1);
}

TEST_F(FGPhotoAlbum, APushOrTheScreenUnderItGoingClosesTheViewer) {
    struct Case {
        const char* name;
        bool notification;
    };
    for (const auto& c : {Case{"a navigator push", true}, Case{"the screen leaving the window", false}}) {
        SCOPED_TRACE(c.name);
        window->addSubview(screen);
        auto viewer = open(pages(2), 1);
        ASSERT_EQ(viewer->superview(), window);
        if (c.notification)
            base::NotificationCenter::defaultCenter().post("AppDismissFullScreenPopoverNotification");
        else
            screen->removeFromSuperview();
        run(1s);
        EXPECT_EQ(viewer->superview(), nullptr);
    }
}

TEST_F(FGPhotoAlbum, TwelvePicturesOpenNinePagesEachOnItsOwnThumbnail) {
    std::vector<std::shared_ptr<QVFGPhotoItem>> photos;
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (int i = 0; i < 12; ++i) {
        auto photo = std::make_shared<QVFGPhotoItem>();
        photo->thumbSize = {160, 80};
        photo->largeSize = {2000, 1000};
        photo->largeURL = base::String::make("http://127.0.0.1:9/large/" + std::to_string(i) + ".jpg");
        photos.push_back(photo);
        if (i < 9) views.push_back(ui::ImageView::create(albumPicture(16, 8, gfx::Color(0, 0, 0))));
    }
    auto infos = QVFGPhotoAlbumView::pageInfosForPhotos(photos, views);
    ASSERT_EQ(infos.size(), 9u);
    for (std::size_t i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i]->thumbView, views[i]);
        EXPECT_EQ(infos[i]->largeURL, "http://127.0.0.1:9/large/" + std::to_string(i) + ".jpg");
        EXPECT_EQ(infos[i]->thumbSize, gfx::Size(160, 80));
    }
    // A row that shows one view for all: the other pages have none.
    auto single = QVFGPhotoAlbumView::pageInfosForPhotos(photos, {views[0]});
    ASSERT_EQ(single.size(), 9u);
    EXPECT_EQ(single[0]->thumbView, views[0]);
    EXPECT_EQ(single[1]->thumbView, nullptr);
}

}  // namespace
