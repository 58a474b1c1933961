// The picker's view of the photo library: a folder of albums on disk, the
// identity of its pictures and their bounded decoding.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/FansGroup/PhotoPicker/ALAssetCompare.h"
#include "app/FansGroup/PhotoPicker/ALAssetImage.h"
#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVALAssetsGroup.h"
#include "app/FansGroup/PhotoPicker/testing/PhotoLibraryFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/PhotoAsset.h"
#include "platform/media/PhotoLibrary.h"

namespace {

namespace fs = std::filesystem;

class PhotoLibraryAccessTest : public ::testing::Test {
protected:
    static void setFileTime(const fs::path& path, std::int64_t seconds) {
        fs::last_write_time(path, fs::file_time_type(std::chrono::seconds(0)) +
                                      (std::chrono::sys_seconds(std::chrono::seconds(seconds)).time_since_epoch() -
                                       std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::file_clock::to_sys(fs::file_time_type{}).time_since_epoch())));
    }
    photo_picker_testing::PhotoLibraryFolder photos_{"qv-photos", gfx::Color(0.5, 0.5, 0.5)};
    const fs::path& root_ = photos_.root();
};

TEST_F(PhotoLibraryAccessTest, AlbumsComeInNameOrderWithTheirKindsAndAnUnreadableLibraryFails) {
    for (const char* album : {"Alpha", "Photo Stream", "Camera Roll", "Zoo"}) fs::create_directories(root_ / album);
    media::PhotoLibrary library(root_);
    std::vector<std::pair<std::string, int>> seen;
    int ends = 0;
    library.enumerateGroups(
        media::kPhotoAlbumTypeAll,
        [&](const std::shared_ptr<media::PhotoAlbum>& album) {
            if (album) seen.emplace_back(album->name(), album->type());
            else ++ends;
        },
        [&](const base::Error&) { ADD_FAILURE() << "a readable library"; });
    EXPECT_EQ(ends, 1);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Alpha", 2}, {"Camera Roll", 16}, {"Photo Stream", 32}, {"Zoo", 2}};
    EXPECT_EQ(seen, expected);

    if (::geteuid() != 0) {
        ::chmod(root_.c_str(), 0);
        int failures = 0;
        library.enumerateGroups(media::kPhotoAlbumTypeAll, [&](const auto&) { ++ends; },
                                [&](const base::Error&) { ++failures; });
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(ends, 1) << "no album and no end after a failure";
    }
    int missing = 0;
    media::PhotoLibrary(root_ / "none").enumerateGroups(media::kPhotoAlbumTypeAll, {}, [&](const auto&) { ++missing; });
    EXPECT_EQ(missing, 1);
}

TEST_F(PhotoLibraryAccessTest, TheSamePictureFromTwoEnumerationsIsEqualAndAnotherDateIsNot) {
    const auto first = photos_.writePicture("Camera Roll", "IMG_0001.JPG", 40, 30);
    setFileTime(first, 1700000000);
    const auto twin = photos_.writePicture("Other", "IMG_0001.JPG", 40, 30);
    setFileTime(twin, 1700000100);

    auto a = media::PhotoAsset::atPath(first);
    auto b = media::PhotoAsset::atPath(first);
    auto c = media::PhotoAsset::atPath(twin);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_TRUE(isEqual(a.get(), b.get()));
    EXPECT_FALSE(isEqual(a.get(), c.get())) << "same name, another date";
    EXPECT_FALSE(isEqual(a.get(), nullptr));
    EXPECT_EQ(uniqueFileName(*a), "IMG_0001.JPG");
    EXPECT_DOUBLE_EQ(timeIntervalSince1970(*a), 1700000000);
    EXPECT_EQ(uniqueId(*a), "IMG_0001.JPG1700000000.000000");
    EXPECT_EQ(a->dimensions(), (gfx::Size{40, 30}));
    EXPECT_FALSE(media::PhotoAsset::atPath(root_ / "Camera Roll")) << "a folder is no picture";
}

TEST_F(PhotoLibraryAccessTest, BoundedDecodeKeepsLongPicturesWideEnoughAndCapsTheirHeight) {
    struct Case {
        int width, height;
        gfx::Size expected;
    };
    const std::vector<Case> cases = {
        {3000, 4000, {903, 1204}}, {1000, 5000, {1000, 5000}}, {2000, 8000, {1204, 4816}}, {1000, 20000, {602, 12040}},
        {500, 400, {500, 400}},
    };
    for (const auto& c : cases) {
        auto path = photos_.writePicture(
            "Camera Roll", std::to_string(c.width) + "x" + std::to_string(c.height) + ".jpg", c.width, c.height);
        auto asset = media::PhotoAsset::atPath(path);
        ASSERT_TRUE(asset);
        auto image = fullSizeImage(*asset);
        ASSERT_TRUE(image) << c.width << " x " << c.height;
        EXPECT_EQ(image->bitmap().size(), c.expected) << c.width << " x " << c.height;
        fs::remove(path);
    }
}

TEST_F(PhotoLibraryAccessTest, EditedAndCutPicturesFallBackToTheFullScreenImage) {
    media::PhotoAsset::setScreenPixelSize(1334);
    const auto path = photos_.writePicture("Camera Roll", "edited.jpg", 4000, 3000);
    auto asset = media::PhotoAsset::atPath(path);
    ASSERT_TRUE(asset);
    EXPECT_EQ(fullSizeImage(*asset)->bitmap().size(), (gfx::Size{1204, 903}));
    std::ofstream(fs::path(path).concat(".xmp")) << "<x:xmpmeta/>";
    EXPECT_TRUE(asset->isEdited());
    EXPECT_EQ(fullSizeImage(*asset)->bitmap().size(), (gfx::Size{1334, 1001})) << "the edited look";
    fs::remove(fs::path(path).concat(".xmp"));

    // The file shrinks after it was listed: the short read gives no picture of
    // its own, and the full-screen fallback cannot decode the cut data either.
    fs::resize_file(path, fs::file_size(path) / 2);
    EXPECT_EQ(originImageForMaxSize(*asset, 1204), nullptr);
    EXPECT_EQ(fullSizeImage(*asset), nullptr);
}

TEST_F(PhotoLibraryAccessTest, RecordsOfCameraPhotosAndLibraryPictures) {
    gfx::Bitmap shot(20, 10);
    auto photo = gfx::Image::withBitmap(std::move(shot));
    auto camera = QVALAsset::initWithFromCameraImage(photo);
    EXPECT_TRUE(camera->isSlected());
    EXPECT_EQ(camera->asset(), nullptr);
    EXPECT_EQ(camera->image(), photo);

    auto asset = media::PhotoAsset::atPath(photos_.writePicture("Camera Roll", "a.jpg", 60, 40));
    auto record = QVALAsset::initWithAsset(asset);
    EXPECT_FALSE(record->isSlected());
    ASSERT_TRUE(record->image());
    EXPECT_EQ(record->image()->bitmap().size(), (gfx::Size{60, 40}));
    auto thumbnail = asset->thumbnail(30);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->bitmap().size(), (gfx::Size{30, 30}));

    auto group = QVALAssetsGroup::initWithGroup(std::make_shared<media::PhotoAlbum>(root_ / "Camera Roll", 16));
    EXPECT_TRUE(group->cameraAssets().empty());
    ASSERT_EQ(group->group()->assets().size(), 1u);
    EXPECT_TRUE(group->group()->posterImage());
}

}  // namespace
