// The image library against the stand-in: caches, the failed-URL rule,
// coalescing, the download bound and priorities, damaged replies and files.
#include <fstream>
#include <gtest/gtest.h>

#include "platform/base/AppEvent.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/webimage/ImageManager.h"
#include "platform/webimage/WebImageError.h"
#include "tests/support/MainLoopWait.h"
#include "tests/toolkit/input_images/WebImageFixture.h"

namespace input_images {
namespace {

using namespace std::chrono_literals;

struct LoadOutcome {
    std::shared_ptr<gfx::Image> image;
    std::optional<base::Error> error;
    webimage::CacheKind kind = webimage::CacheKind::Downloaded;
    std::string url;
};

class ImageManagerTest : public WebImageStandIn {
protected:
    void SetUp() override {
        WebImageStandIn::SetUp();
        folder_ = root_ / ("cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        manager_ = webimage::ImageManager::create(folder_);
    }

    LoadOutcome load(webimage::ImageManager& manager, const std::string& path, unsigned options = 0) {
        std::optional<LoadOutcome> outcome;
        manager.loadImage(url(path), options,
                          [&outcome](std::shared_ptr<gfx::Image> image, std::optional<base::Error> error,
                                     webimage::CacheKind kind, const std::string& loaded) {
                              outcome = LoadOutcome{std::move(image), std::move(error), kind, loaded};
                          });
        EXPECT_TRUE(testing_support::runUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(LoadOutcome{});
    }

    void waitForDiskWrites(webimage::ImageManager& manager) {
        bool written = false;
        manager.afterDiskWrites([&written] { written = true; });
        ASSERT_TRUE(testing_support::runUntil([&] { return written; }));
    }

    std::filesystem::path folder_;
    std::shared_ptr<webimage::ImageManager> manager_;
};

TEST_F(ImageManagerTest, ADiskHitThroughANewManagerOverTheSameFolderReportsKind1) {
    auto first = load(*manager_, "img/cover/201.png?w=16&h=16");
    ASSERT_NE(first.image, nullptr);
    EXPECT_EQ(first.kind, webimage::CacheKind::Downloaded);
    EXPECT_EQ(first.url, url("img/cover/201.png?w=16&h=16"));
    EXPECT_EQ(load(*manager_, "img/cover/201.png?w=16&h=16").kind, webimage::CacheKind::Memory);
    waitForDiskWrites(*manager_);
    EXPECT_TRUE(manager_->diskImageExists(manager_->cacheKey(url("img/cover/201.png?w=16&h=16"))));

    auto fresh = webimage::ImageManager::create(folder_);
    auto again = load(*fresh, "img/cover/201.png?w=16&h=16");
    ASSERT_NE(again.image, nullptr);
    EXPECT_EQ(again.kind, webimage::CacheKind::Disk);
    EXPECT_EQ(again.image->size(), gfx::Size(16, 16));
    EXPECT_EQ(requestCount("img/cover/201.png"), 1);
}

TEST_F(ImageManagerTest, LoadsOfOneURLStartedTogetherShareOneDiskLookupAndOnePicture) {
    const std::string path = "img/cover/202.png?w=20&h=20";
    ASSERT_NE(load(*manager_, path).image, nullptr);
    waitForDiskWrites(*manager_);

    // A fresh manager has nothing in memory: every load goes to the disk.
    auto fresh = webimage::ImageManager::create(folder_);
    std::vector<LoadOutcome> outcomes;
    std::vector<std::shared_ptr<webimage::ImageLoad>> loads;
    for (int i = 0; i < 8; ++i)
        loads.push_back(fresh->loadImage(url(path), 0,
                                         [&outcomes](std::shared_ptr<gfx::Image> image, std::optional<base::Error> error,
                                                     webimage::CacheKind kind, const std::string& loaded) {
                                             outcomes.push_back(LoadOutcome{std::move(image), std::move(error), kind, loaded});
                                         }));
    loads[3]->cancel();
    ASSERT_TRUE(testing_support::runUntil([&] { return outcomes.size() >= 7; }));
    testing_support::runFor(100ms);
    ASSERT_EQ(outcomes.size(), 7u);  // the cancelled load never completes
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.kind, webimage::CacheKind::Disk);
        ASSERT_NE(outcome.image, nullptr);
        EXPECT_EQ(outcome.image, outcomes.front().image);
    }
    EXPECT_EQ(requestCount("img/cover/202.png"), 1);
}

TEST_F(ImageManagerTest, A404FailsAtOnceNextTimeAndLoadsWithRetryFailedOnceTheFaultIsCleared) {
    addFault(R"({"path": "img/cover/210.png", "mode": "status", "status": 404})");
    auto failed = load(*manager_, "img/cover/210.png");
    EXPECT_EQ(failed.image, nullptr);
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_EQ(failed.error->domain, webimage::kWebImageErrorDomain);
    EXPECT_EQ(failed.error->code, 404);
    EXPECT_TRUE(manager_->isFailedURL(url("img/cover/210.png")));

    auto atOnce = load(*manager_, "img/cover/210.png");
    ASSERT_TRUE(atOnce.error.has_value());
    EXPECT_EQ(atOnce.error->code, webimage::WebImageFailedBefore);
    EXPECT_EQ(requestCount("img/cover/210.png"), 1);

    clearFaults();
    EXPECT_TRUE(load(*manager_, "img/cover/210.png").error.has_value());  // still remembered
    auto retried = load(*manager_, "img/cover/210.png", webimage::ImageManager::RetryFailed);
    ASSERT_NE(retried.image, nullptr);
    EXPECT_FALSE(retried.error.has_value());
    EXPECT_EQ(requestCount("img/cover/210.png"), 2);
    EXPECT_FALSE(manager_->isFailedURL(url("img/cover/210.png")));
    EXPECT_EQ(load(*manager_, "img/cover/210.png").kind, webimage::CacheKind::Memory);
}

TEST_F(ImageManagerTest, TimeOutsAndDroppedConnectionsAreNotRemembered) {
    // Until cleared: the HTTP library tries a dropped reused connection once more.
    addFault(R"({"path": "img/cover/220.png", "mode": "drop"})");
    auto dropped = load(*manager_, "img/cover/220.png");
    ASSERT_TRUE(dropped.error.has_value());
    EXPECT_EQ(dropped.error->domain, webimage::kURLErrorDomain);
    EXPECT_FALSE(manager_->isFailedURL(url("img/cover/220.png")));

    addFault(R"({"path": "img/cover/221.png", "mode": "delay", "ms": 2000, "count": 1})");
    manager_->setDownloadTimeout(300ms);
    auto slow = load(*manager_, "img/cover/221.png");
    ASSERT_TRUE(slow.error.has_value());
    EXPECT_EQ(slow.error->code, webimage::URLErrorTimedOut);
    EXPECT_FALSE(manager_->isFailedURL(url("img/cover/221.png")));
    manager_->setDownloadTimeout(15000ms);
    clearFaults();
    EXPECT_NE(load(*manager_, "img/cover/220.png").image, nullptr);
}

TEST_F(ImageManagerTest, GarbageAndCutRepliesAreDecodingErrorsNeverCached) {
    struct Case {
        const char* path;
        const char* fault;
    };
    const Case cases[] = {
        {"img/cover/230.png", R"({"path": "img/cover/230.png", "mode": "garbage", "count": 1})"},
        {"img/cover/231.png", R"({"path": "img/cover/231.png", "mode": "truncate", "count": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        addFault(c.fault);
        auto outcome = load(*manager_, c.path);
        EXPECT_EQ(outcome.image, nullptr);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->code, webimage::WebImageBadData);
        EXPECT_TRUE(manager_->isFailedURL(url(c.path)));
        waitForDiskWrites(*manager_);
        EXPECT_FALSE(manager_->diskImageExists(url(c.path)));
    }
}

TEST_F(ImageManagerTest, ADamagedCacheFileIsFetchedAgainNeverShownHalf) {
    ASSERT_NE(load(*manager_, "img/cover/240.png?w=64&h=64").image, nullptr);
    waitForDiskWrites(*manager_);
    auto file = manager_->diskCache().pathForKey(url("img/cover/240.png?w=64&h=64"));
    auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size / 2);

    auto fresh = webimage::ImageManager::create(folder_);
    auto outcome = load(*fresh, "img/cover/240.png?w=64&h=64");
    ASSERT_NE(outcome.image, nullptr);
    EXPECT_EQ(outcome.kind, webimage::CacheKind::Downloaded);
    EXPECT_EQ(outcome.image->size(), gfx::Size(64, 64));
    waitForDiskWrites(*fresh);
    EXPECT_EQ(std::filesystem::file_size(file), size);
    EXPECT_EQ(requestCount("img/cover/240.png"), 2);
}

TEST_F(ImageManagerTest, OnlyWebAddressesLoad) {
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x.png", "http://", "javascript:alert(1)", ""}) {
        SCOPED_TRACE(address);
        std::optional<LoadOutcome> outcome;
        manager_->loadImage(address, 0, [&outcome](auto image, auto error, auto kind, const std::string& loaded) {
            outcome = LoadOutcome{image, error, kind, loaded};
        });
        EXPECT_FALSE(outcome.has_value());  // never before the call returns
        ASSERT_TRUE(testing_support::runUntil([&] { return outcome.has_value(); }));
        ASSERT_TRUE(outcome->error.has_value());
        EXPECT_EQ(outcome->error->code, webimage::WebImageUnsupportedURL);
    }
}

TEST_F(ImageManagerTest, AtMostSixDownloadsAtOnce) {
    addFault(R"({"path": "img/cover/25", "mode": "delay", "ms": 300})");
    int finished = 0;
    std::vector<std::shared_ptr<webimage::ImageLoad>> loads;
    for (int n = 0; n < 9; ++n)
        loads.push_back(manager_->loadImage(url("img/cover/25" + std::to_string(n) + ".png"), 0,
                                            [&finished](auto image, auto, auto, const std::string&) {
                                                EXPECT_NE(image, nullptr);
                                                ++finished;
                                            }));
    // Each load looks on disk first; once all nine have, six run and three wait.
    ASSERT_TRUE(testing_support::runUntil(
        [&] { return manager_->runningDownloadCount() + manager_->waitingDownloadCount() == 9; }));
    EXPECT_EQ(manager_->runningDownloadCount(), 6u);
    EXPECT_EQ(manager_->waitingDownloadCount(), 3u);
    ASSERT_TRUE(testing_support::runUntil([&] { return finished == 9; }));
    EXPECT_EQ(manager_->runningDownloadCount(), 0u);
}

TEST_F(ImageManagerTest, LowPriorityWaitsBehindEveryNormalDownload) {
    addFault(R"({"path": "img/cover/28", "mode": "delay", "ms": 100})");
    manager_->setMaxConcurrentDownloads(1);
    std::vector<std::string> finished;
    auto start = [&](const std::string& path, unsigned options) {
        return manager_->loadImage(url(path), options, [&finished, path](auto, auto, auto, const std::string&) {
            finished.push_back(path);
        });
    };
    auto blocker = start("img/cover/280.png", 0);
    ASSERT_TRUE(testing_support::runUntil([&] { return manager_->runningDownloadCount() == 1; }));
    auto low = start("img/cover/281.png", webimage::ImageManager::LowPriority);
    auto normal = start("img/cover/282.png", 0);
    auto lowToo = start("img/cover/283.png", webimage::ImageManager::LowPriority);
    ASSERT_TRUE(testing_support::runUntil([&] { return manager_->waitingDownloadCount() == 3; }));
    ASSERT_TRUE(testing_support::runUntil([&] { return finished.size() == 4; }));
    EXPECT_EQ(finished[0], "img/cover/280.png");
    EXPECT_EQ(finished[1], "img/cover/282.png");
    // Both low-priority ones come last (in whichever order their disk lookups ended).
    std::vector<std::string> rest(finished.begin() + 2, finished.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"img/cover/281.png", "img/cover/283.png"}));
}

TEST_F(ImageManagerTest, ACancelledLoadNeverCompletesAndItsDownloadStops) {
    addFault(R"({"path": "img/cover/260.png", "mode": "delay", "ms": 300, "count": 1})");
    bool completed = false;
    auto cancelled = manager_->loadImage(url("img/cover/260.png"), 0, [&completed](auto, auto, auto, const auto&) {
        completed = true;
    });
    ASSERT_TRUE(testing_support::runUntil([&] { return manager_->runningDownloadCount() == 1; }));
    cancelled->cancel();
    EXPECT_EQ(manager_->runningDownloadCount(), 0u);
    // Another caller of the same URL still gets it.
    auto other = load(*manager_, "img/cover/260.png");
    EXPECT_NE(other.image, nullptr);
    testing_support::runFor(400ms);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(cancelled->isCancelled());
}

TEST_F(ImageManagerTest, AnimatedWebPArrivesAnimated) {
    auto outcome = load(*manager_, "img/file/blink.webp");
    ASSERT_NE(outcome.image, nullptr);
    EXPECT_EQ(outcome.image->frameCount(), 2u);
    EXPECT_TRUE(outcome.image->isAnimated());
    EXPECT_EQ(outcome.image->size(), gfx::Size(16, 8));
}

TEST_F(ImageManagerTest, AnimationsPastTheFrameBoundAreRefused) {
    auto limits = manager_->decodeLimits();
    limits.maxFrames = 2;
    manager_->setDecodeLimits(limits);
    auto outcome = load(*manager_, "img/file/spin.gif");  // three frames
    EXPECT_EQ(outcome.image, nullptr);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, webimage::WebImageTooLarge);
}

TEST_F(ImageManagerTest, AMemoryWarningEmptiesTheMemoryCache) {
    ASSERT_NE(load(*manager_, "img/cover/270.png").image, nullptr);
    EXPECT_EQ(manager_->memoryCache().count(), 1u);
    EXPECT_NE(manager_->imageFromMemoryCache(url("img/cover/270.png")), nullptr);
    base::NotificationCenter::defaultCenter().post(base::ApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(manager_->memoryCache().count(), 0u);
}

} // namespace
} // namespace input_images
