// The fans-group feed in a 375 × 667 offscreen window at 2×, fed from memory.
// The photo viewer: nine 2000 × 3000 JPEGs wait in the image library's disk
// cache (its memory cache emptied before each pass), so every page change
// reads, decodes and reduces a large picture off the main thread; the viewer
// pages through them forward and back; each change's figure is the main
// thread's CPU time from the change until its picture is laid out and drawn.
// p99 against 16 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ImageBenchHelpers.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/Tools/QVWebImageView.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"

namespace {

using namespace std::chrono_literals;

constexpr double kViewerBudgetMs = 16;
constexpr int kViewerPictures = 9;
constexpr int kViewerPasses = 4;

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

std::shared_ptr<gfx::Image> benchThumbnail(double shade) {
    gfx::Bitmap bitmap(160, 240);
    bitmap.fill(gfx::Color(shade, 0.4, 0.6));
    return gfx::Image::withBitmap(std::move(bitmap), 2);
}

void printFigures(const char* what, const std::vector<double>& figures) {
    std::printf("%s (%zu): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", what, figures.size(), percentile(figures, 0.5),
                percentile(figures, 0.99), figures.empty() ? 0 : *std::max_element(figures.begin(), figures.end()));
}

// The viewer paged through nine large pictures; the main thread's time per change.
std::vector<double> viewerPageChanges(ui::OffscreenHost& host, ui::Window& window, ui::View& screen) {
    auto& images = webimage::ImageManager::shared();
    std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> infos;
    const auto jpeg = image_bench::photoLikeJpeg(2000, 3000);
    for (int i = 0; i < kViewerPictures; ++i) {
        const std::string url = "http://127.0.0.1:9/fansfeed/large-" + std::to_string(i) + ".jpg";
        images.diskCache().store(images.cacheKey(url), jpeg);
        auto thumb = ui::ImageView::create(benchThumbnail(0.1 * i));
        thumb->setFrame({10 + 40.0 * i, 100, 36, 54});
        screen.addSubview(thumb);
        auto info = std::make_shared<QVFGPhotoAlbumPageInfo>();
        info->thumbView = thumb;
        info->thumbSize = {160, 240};
        info->largeURL = url;
        info->largeSize = {2000, 3000};
        infos.push_back(info);
    }
    auto viewer = QVFGPhotoAlbumView::create();
    viewer->setPageInfos(infos);
    viewer->showFromImageView(infos[0]->thumbView, std::static_pointer_cast<ui::View>(window.shared_from_this()));
    base::RunLoop::main().runUntil([] { return false; }, 600ms);
    const auto pagerWidth = viewer->scrollView()->bounds().size.width;

    std::vector<double> figures;
    for (int pass = 0; pass < kViewerPasses; ++pass) {
        images.memoryCache().removeAll();
        for (int step = 1; step < kViewerPictures; ++step) {
            const int page = pass % 2 == 0 ? step : kViewerPictures - 1 - step;
            const double start = mainThreadCpuMs();
            viewer->scrollView()->setContentOffset({page * pagerWidth, 0});
            auto tile = viewer->getTileForPage(page);
            // The large picture (reduced for the screen), not the thumbnail placeholder, shows.
            base::RunLoop::main().runUntil(
                [&] {
                    auto shown = tile ? tile->img()->image() : nullptr;
                    return !shown || shown->pixelSize().width >= 700;
                },
                30s);
            window.layoutTree();
            host.renderFrame();
            figures.push_back(mainThreadCpuMs() - start);
        }
    }
    viewer->removeFromSuperview();
    return figures;
}

} // namespace

int main() {
    base::testing::TempFolder home("qv-bench-fansfeed");
    base::AppFolders::setDataRoot(home.path());
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();

    const auto viewer = viewerPageChanges(*host, *window, *root->view());
    printFigures("viewer page changes, 2000 x 3000 JPEGs", viewer);
    std::printf("RATIO viewer_page_p99_vs_16ms %.3f\n", percentile(viewer, 0.99) / kViewerBudgetMs);
    return 0;
}
