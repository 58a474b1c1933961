#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/GraphicsError.h"

namespace gfx {
namespace {

class BitmapTest : public ::testing::Test {
protected:
    base::testing::TempFolder temp_{"qv-bitmap"};
    const std::filesystem::path& folder_ = temp_.path();
};

TEST_F(BitmapTest, PixelsRoundTripThroughPng) {
    Bitmap bitmap(4, 3);
    bitmap.fill(Color::whiteColor());
    bitmap.setPixel(1, 2, Color::fromRgb(0x3366CC));
    bitmap.setPixel(3, 0, Color(1, 0, 0, 0.5));

    auto path = folder_ / "pixels.png";
    ASSERT_TRUE(bitmap.writePng(path).ok());
    auto loaded = Bitmap::readPng(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error().description();
    EXPECT_EQ(loaded->width(), 4);
    EXPECT_EQ(loaded->height(), 3);
    EXPECT_TRUE(loaded->pixel(1, 2).isClose(Color::fromRgb(0x3366CC)));
    EXPECT_TRUE(loaded->pixel(0, 0).isClose(Color::whiteColor()));
    EXPECT_TRUE(loaded->pixel(3, 0).isClose(Color(1, 0, 0, 0.5), 2.0 / 255));
}

TEST_F(BitmapTest, APngAppearsWholeUnderItsName) {
    // A watcher of the folder must never see the final name being written:
    // it only arrives, by a rename, once the picture is complete.
    auto path = folder_ / "shot.png";
    ASSERT_TRUE(Bitmap(2, 2).writePng(path).ok());
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder_.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    Bitmap bitmap(300, 200);
    bitmap.fill(Color::fromRgb(0x3366CC));
    ASSERT_TRUE(bitmap.writePng(path).ok());

    std::vector<std::pair<std::string, std::uint32_t>> seen;
    alignas(inotify_event) char events[8192];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + n;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            seen.emplace_back(event->len ? event->name : "", event->mask);
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    std::uint32_t onFinalName = 0;
    for (const auto& [name, mask] : seen)
        if (name == "shot.png") onFinalName |= mask;
    EXPECT_EQ(onFinalName, static_cast<std::uint32_t>(IN_MOVED_TO));
    auto loaded = Bitmap::readPng(path);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded->width(), 300);
    EXPECT_TRUE(loaded->pixel(299, 199).isClose(Color::fromRgb(0x3366CC)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1)
        << "nothing is left beside the picture";
}

TEST_F(BitmapTest, OutsidePixelsAreClearAndIgnored) {
    Bitmap bitmap(2, 2);
    bitmap.setPixel(-1, 0, Color::redColor());
    bitmap.setPixel(0, 2, Color::redColor());
    EXPECT_EQ(bitmap.pixel(5, 5), Color::clearColor());
    EXPECT_EQ(bitmap.rawPixel(-1, 0), 0u);
    EXPECT_EQ(bitmap.pixel(0, 0), Color::clearColor());
}

TEST_F(BitmapTest, DamagedOrMissingPngIsAnError) {
    auto damaged = folder_ / "damaged.png";
    std::ofstream(damaged) << "\x89PNG\r\n\x1a\nnot really";
    for (const auto& path : {damaged, folder_ / "missing.png"}) {
        auto result = Bitmap::readPng(path);
        ASSERT_FALSE(result.ok()) << path;
        EXPECT_EQ(result.error().domain, kGraphicsErrorDomain);
        EXPECT_EQ(result.error().code, static_cast<int>(GraphicsErrorCode::ReadFailed));
    }
}

TEST_F(BitmapTest, EmptyBitmapsAreSafe) {
    Bitmap empty(0, 10);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.pixel(0, 0), Color::clearColor());
    auto written = empty.writePng(folder_ / "empty.png");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().code, static_cast<int>(GraphicsErrorCode::EmptyBitmap));
    EXPECT_FALSE(empty.writePng(folder_ / "no-such-folder" / "x.png").ok());
    Bitmap bitmap(1, 1);
    EXPECT_FALSE(bitmap.writePng(folder_ / "no-such-folder" / "x.png").ok());
}

TEST_F(BitmapTest, CopyIsIndependent) {
    Bitmap original(2, 1);
    original.fill(Color::blueColor());
    Bitmap duplicate = original.copy();
    original.fill(Color::redColor());
    EXPECT_TRUE(duplicate.pixel(1, 0).isClose(Color::blueColor()));
    Bitmap moved = std::move(duplicate);
    EXPECT_EQ(moved.width(), 2);
    EXPECT_TRUE(duplicate.isEmpty());
}

TEST_F(BitmapTest, CanvasesSmallAndScreenSizedStartClearAndKeepWhatIsDrawn) {
    // From the heap (reused memory, cleared) or fresh pages from the system
    // (past 32 MB in huge pages where allowed).
    for (const auto& [width, height, fresh] :
         {std::tuple{3, 2, false}, std::tuple{750, 1334, false}, std::tuple{4097, 17, false}, std::tuple{3, 2, true},
          std::tuple{750, 1334, true}, std::tuple{3000, 2900, true}}) {
        Bitmap bitmap = fresh ? Bitmap::withFreshPages(width, height, width * height * 4 >= (32 << 20))
                              : Bitmap(width, height);
        ASSERT_FALSE(bitmap.isEmpty()) << width << "x" << height;
        EXPECT_GE(bitmap.stride(), width * 4);
        EXPECT_EQ(bitmap.rawPixel(0, 0), 0u);
        EXPECT_EQ(bitmap.rawPixel(width - 1, height - 1), 0u);
        bitmap.setPixel(width - 1, height - 1, Color::redColor());
        Bitmap moved = std::move(bitmap);
        Bitmap copy = moved.copy();
        moved.fill(Color::blueColor());
        EXPECT_TRUE(copy.pixel(width - 1, height - 1).isClose(Color::redColor())) << width << "x" << height;
        EXPECT_EQ(copy.rawPixel(0, 0), 0u);
        EXPECT_TRUE(moved.pixel(0, 0).isClose(Color::blueColor()));
    }
}

TEST_F(BitmapTest, ForOverwriteOwnsItsRowsAndTheTailRoom) {
    for (const auto& [width, height, tail] : {std::tuple{3, 2, std::size_t{0}}, std::tuple{1280, 720, std::size_t{256}}}) {
        Bitmap bitmap = Bitmap::forOverwrite(width, height, tail);
        ASSERT_FALSE(bitmap.isEmpty()) << width << "x" << height;
        EXPECT_EQ(bitmap.width(), width);
        EXPECT_EQ(bitmap.height(), height);
        // Every byte up to the end of the tail is the bitmap's (the sanitizer build checks the writes).
        std::memset(bitmap.mutableData(), 0x7f, static_cast<std::size_t>(bitmap.stride()) * height + tail);
        bitmap.markDirty();
        EXPECT_EQ(bitmap.rawPixel(width - 1, height - 1), 0x7f7f7f7fu);
        Bitmap copy = bitmap.copy();
        EXPECT_EQ(copy.rawPixel(0, 0), 0x7f7f7f7fu);
    }
    EXPECT_TRUE(Bitmap::forOverwrite(0, 5, 16).isEmpty());
    EXPECT_TRUE(Bitmap::forOverwrite(5, -1).isEmpty());
}

} // namespace
} // namespace gfx
