#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/PhotoAsset.h"
#include "platform/media/PhotoLibrary.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<gfx::Image> savedPicture(int width, int height, gfx::Color color) {
    gfx::Bitmap bitmap(width, height);
    bitmap.fill(color);
    return gfx::Image::withBitmap(std::move(bitmap));
}

TEST(PhotoLibrarySave, APictureLandsWholeInTheCameraRollNextToTheOnesBefore) {
    base::testing::TempFolder folder("qv-photolib");
    const auto root = folder.path() / "Photos";
    fs::create_directory(root);
    media::PhotoLibrary library(root);
    auto red = savedPicture(40, 30, gfx::Color(1, 0, 0));
    auto first = library.saveImageToCameraRoll(*red);
    ASSERT_TRUE(first) << first.error().localizedDescription();
    auto second = library.saveImageToCameraRoll(*savedPicture(20, 10, gfx::Color(0, 0, 1)));
    ASSERT_TRUE(second);
    EXPECT_EQ(first->parent_path(), root / "Camera Roll");
    EXPECT_NE(*first, *second);
    // Only the two pictures: no temp file stays beside them.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(root / "Camera Roll")) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2);

    auto back = gfx::Image::fromFile(*first);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)->pixelSize(), gfx::Size(40, 30));
    EXPECT_TRUE((*back)->bitmap().pixel(20, 15).isClose(gfx::Color(1, 0, 0), 0.02));
    // The picker reads it as the saved-photos album's picture.
    int pictures = -1;
    library.enumerateGroups(
        media::kPhotoAlbumTypeSavedPhotos,
        [&](const std::shared_ptr<media::PhotoAlbum>& album) {
            if (album) pictures = static_cast<int>(album->numberOfAssets());
        },
        {});
    EXPECT_EQ(pictures, 2);
}

TEST(PhotoLibrarySave, AMissingOrReadOnlyLibraryIsRefusedAndNothingIsWritten) {
    base::testing::TempFolder folder("qv-photolib");
    struct Case {
        const char* name;
        bool makeRoot;
        fs::perms rootMode;
        bool makeRoll;
        fs::perms rollMode;
    };
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const Case cases[] = {
        {"missing library", false, fs::perms::none, false, fs::perms::none},
        {"read-only library", true, readOnly, false, fs::perms::none},
        {"read-only camera roll", true, fs::perms::owner_all, true, readOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = folder.path() / c.name;
        if (c.makeRoot) fs::create_directory(root);
        if (c.makeRoll) fs::create_directory(root / "Camera Roll");
        if (c.makeRoll) fs::permissions(root / "Camera Roll", c.rollMode);
        if (c.makeRoot) fs::permissions(root, c.rootMode);
        auto saved = media::PhotoLibrary(root).saveImageToCameraRoll(*savedPicture(8, 8, gfx::Color(0, 1, 0)));
        EXPECT_FALSE(saved);
        if (c.makeRoot) fs::permissions(root, fs::perms::owner_all);
        if (c.makeRoll) fs::permissions(root / "Camera Roll", fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(root) && !c.makeRoot) << "a missing library is never made";
        if (c.makeRoot && !c.makeRoll) {
            EXPECT_FALSE(fs::exists(root / "Camera Roll"));
        }
        if (c.makeRoll) {
            EXPECT_TRUE(fs::is_empty(root / "Camera Roll"));
        }
    }
}

}  // namespace
