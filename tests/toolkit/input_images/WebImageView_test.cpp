// The web image view against the stand-in: placeholders, error images, the
// set-image and completion actions, memory hits, and loads of reused views.
#include <gtest/gtest.h>

#include "app/Tools/QVGIFImage.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/webimage/ImageManager.h"
#include "tests/support/MainLoopWait.h"
#include "tests/toolkit/input_images/WebImageFixture.h"

namespace input_images {
namespace {

using namespace std::chrono_literals;

std::shared_ptr<gfx::Image> solidImageForWebView(int side) { return gfx::Image::withBitmap(gfx::Bitmap(side, side)); }

// What a view's actions saw.
struct WebViewRecord {
    std::vector<std::shared_ptr<gfx::Image>> applied;  // through setImageAction
    std::vector<std::pair<std::int64_t, bool>> completions;
};

void recordWebView(QVWebImageView& view, WebViewRecord& record, bool withAction) {
    if (withAction) {
        view.setImageAction = [&record](QVWebImageView& target, std::int64_t kind, std::shared_ptr<gfx::Image> image) {
            EXPECT_EQ(kind, 2);
            record.applied.push_back(image);
            target.setImage(image);
        };
    }
    view.loadCompletedAction = [&record](QVWebImageView&, std::int64_t kind, bool failed) {
        record.completions.emplace_back(kind, failed);
    };
}

using WebImageViewTest = WebImageStandIn;

TEST_F(WebImageViewTest, OfTwoCallsInARowOnlyTheSecondPictureIsEverApplied) {
    // The first reply is held back, so it would land last.
    addFault(R"({"path": "img/cover/101.png", "mode": "delay", "ms": 400, "count": 1})");
    auto view = QVWebImageView::create({0, 0, 60, 60});
    WebViewRecord record;
    recordWebView(*view, record, true);
    auto placeholder = solidImageForWebView(4);
    view->setImageWithURL(url("img/cover/101.png?w=40&h=40"), placeholder, nullptr);
    EXPECT_EQ(view->image(), placeholder);
    view->setImageWithURL(url("img/cover/102.png?w=50&h=30"));
    EXPECT_EQ(view->imageURL(), url("img/cover/102.png?w=50&h=30"));
    ASSERT_TRUE(testing_support::runUntil([&] { return !record.completions.empty(); }));
    // Long enough for the held-back reply to have come, had it not been cancelled.
    testing_support::runFor(600ms);
    ASSERT_EQ(record.applied.size(), 1u);
    EXPECT_EQ(record.applied[0]->size(), gfx::Size(50, 30));
    EXPECT_EQ(view->image(), record.applied[0]);
    ASSERT_EQ(record.completions.size(), 1u);
    EXPECT_EQ(record.completions[0], std::make_pair(std::int64_t(0), false));
}

TEST_F(WebImageViewTest, AMemoryHitReplacesThePlaceholderBeforeTheCallReturns) {
    auto first = QVWebImageView::create();
    WebViewRecord firstRecord;
    recordWebView(*first, firstRecord, false);
    first->setImageWithURL(url("img/cover/110.png?w=20&h=20"));
    ASSERT_TRUE(testing_support::runUntil([&] { return !firstRecord.completions.empty(); }));
    ASSERT_EQ(firstRecord.completions[0], std::make_pair(std::int64_t(0), false));

    auto view = QVWebImageView::create();
    WebViewRecord record;
    recordWebView(*view, record, true);
    auto placeholder = solidImageForWebView(3);
    view->setPlaceHolderImage(placeholder);
    view->setImageWithURL(url("img/cover/110.png?w=20&h=20"));
    ASSERT_EQ(record.completions.size(), 1u);
    EXPECT_EQ(record.completions[0], std::make_pair(std::int64_t(2), false));
    ASSERT_EQ(record.applied.size(), 1u);
    EXPECT_EQ(view->image(), first->image());
    EXPECT_NE(view->image(), placeholder);
}

TEST_F(WebImageViewTest, FailedLoadsShowTheErrorImageOrKeepThePictureWhenHoldersAreIgnored) {
    addFault(R"({"path": "img/cover/12", "mode": "status", "status": 500})");
    auto errorImage = solidImageForWebView(5);

    // Plain assignment: the error image shows.
    auto plain = QVWebImageView::create();
    WebViewRecord plainRecord;
    recordWebView(*plain, plainRecord, false);
    plain->setImageWithURL(url("img/cover/120.png"), solidImageForWebView(2), errorImage);
    ASSERT_TRUE(testing_support::runUntil([&] { return !plainRecord.completions.empty(); }));
    EXPECT_EQ(plain->image(), errorImage);
    EXPECT_EQ(plainRecord.completions[0], std::make_pair(std::int64_t(0), true));

    // With a set-image action, the action receives the error image.
    auto acting = QVWebImageView::create();
    WebViewRecord actingRecord;
    recordWebView(*acting, actingRecord, true);
    acting->setImageWithURL(url("img/cover/121.png"), nullptr, errorImage);
    ASSERT_TRUE(testing_support::runUntil([&] { return !actingRecord.completions.empty(); }));
    ASSERT_EQ(actingRecord.applied.size(), 1u);
    EXPECT_EQ(actingRecord.applied[0], errorImage);
    EXPECT_TRUE(actingRecord.completions[0].second);

    // Holders ignored: the picture shown before stays, failure is still reported.
    auto keeping = QVWebImageView::create();
    WebViewRecord keepingRecord;
    recordWebView(*keeping, keepingRecord, false);
    auto previous = solidImageForWebView(7);
    keeping->setImage(previous);
    keeping->setIgnoreHolder(true);
    keeping->setImageWithURL(url("img/cover/122.png"), solidImageForWebView(2), errorImage);
    EXPECT_EQ(keeping->image(), previous);
    ASSERT_TRUE(testing_support::runUntil([&] { return !keepingRecord.completions.empty(); }));
    EXPECT_EQ(keeping->image(), previous);
    EXPECT_EQ(keepingRecord.completions[0], std::make_pair(std::int64_t(0), true));
}

TEST_F(WebImageViewTest, AnEmptyURLShowsThePlaceholderAndReportsNothing) {
    auto view = QVWebImageView::create();
    WebViewRecord record;
    recordWebView(*view, record, true);
    view->setImage(solidImageForWebView(9));
    auto placeholder = solidImageForWebView(2);
    view->setImageWithURL("", placeholder, solidImageForWebView(5));
    EXPECT_EQ(view->image(), placeholder);
    testing_support::runFor(200ms);
    EXPECT_TRUE(record.completions.empty());
    EXPECT_TRUE(record.applied.empty());  // the placeholder never goes through the action
    // No placeholder clears the view.
    view->setImageWithURL("");
    EXPECT_EQ(view->image(), placeholder);
    view->setPlaceHolderImage(nullptr);
    view->setImageWithURL("");
    EXPECT_EQ(view->image(), nullptr);
}

TEST_F(WebImageViewTest, TwoViewsAskingOneURLMakeOneRequest) {
    auto a = QVWebImageView::create();
    auto b = QVWebImageView::create();
    WebViewRecord recordA, recordB;
    recordWebView(*a, recordA, false);
    recordWebView(*b, recordB, false);
    a->setImageWithURL(url("img/cover/130.png?w=30&h=30"));
    b->setImageWithURL(url("img/cover/130.png?w=30&h=30"));
    ASSERT_TRUE(testing_support::runUntil([&] { return !recordA.completions.empty() && !recordB.completions.empty(); }));
    EXPECT_EQ(recordA.completions[0], std::make_pair(std::int64_t(0), false));
    EXPECT_EQ(recordB.completions[0], std::make_pair(std::int64_t(0), false));
    EXPECT_EQ(a->image(), b->image());
    EXPECT_EQ(requestCount("img/cover/130.png"), 1);
}

TEST_F(WebImageViewTest, AReusedCellNeverShowsThePictureOfItsPreviousURL) {
    // The next row's picture is in memory already; the previous row's is slow.
    auto warm = QVWebImageView::create();
    WebViewRecord warmRecord;
    recordWebView(*warm, warmRecord, false);
    warm->setImageWithURL(url("img/cover/141.png?w=24&h=24"));
    ASSERT_TRUE(testing_support::runUntil([&] { return !warmRecord.completions.empty(); }));

    addFault(R"({"path": "img/cover/140.png", "mode": "delay", "ms": 300, "count": 1})");
    auto cell = QVWebImageView::create();
    WebViewRecord record;
    recordWebView(*cell, record, true);
    cell->setImageWithURL(url("img/cover/140.png?w=33&h=33"));
    testing_support::runUntil([] { return webimage::ImageManager::shared().runningDownloadCount() > 0; });
    cell->setImageWithURL(url("img/cover/141.png?w=24&h=24"));  // reused for the next row
    ASSERT_EQ(record.applied.size(), 1u);
    ASSERT_TRUE(testing_support::runUntil([] { return webimage::ImageManager::shared().runningDownloadCount() == 0; }));
    testing_support::runFor(500ms);
    ASSERT_EQ(record.applied.size(), 1u);
    EXPECT_EQ(cell->image()->size(), gfx::Size(24, 24));
    EXPECT_EQ(record.completions.size(), 1u);
}

TEST_F(WebImageViewTest, AnimatedGifsArriveAsFrameSources) {
    auto view = QVWebImageView::create();
    WebViewRecord record;
    recordWebView(*view, record, false);
    view->setImageWithURL(url("img/file/spin.gif"));
    ASSERT_TRUE(testing_support::runUntil([&] { return !record.completions.empty(); }));
    auto gif = std::dynamic_pointer_cast<QVGIFImage>(view->image());
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->animatedImageCount(), 3u);
    EXPECT_EQ(gif->size(), gfx::Size(12, 10));
}

TEST_F(WebImageViewTest, AReleasedViewLeavesItsDownloadWithoutEffect) {
    int completions = 0;
    {
        auto view = QVWebImageView::create();
        view->loadCompletedAction = [&completions](QVWebImageView&, std::int64_t, bool) { ++completions; };
        view->setImageWithURL(url("img/cover/150.png"));
    }
    ASSERT_TRUE(testing_support::runUntil([] { return webimage::ImageManager::shared().runningDownloadCount() > 0; }));
    ASSERT_TRUE(testing_support::runUntil([] { return webimage::ImageManager::shared().runningDownloadCount() == 0; }));
    testing_support::runFor(200ms);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(requestCount("img/cover/150.png"), 1);
}

} // namespace
} // namespace input_images
