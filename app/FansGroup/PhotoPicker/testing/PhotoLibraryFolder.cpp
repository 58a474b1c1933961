#include "app/FansGroup/PhotoPicker/testing/PhotoLibraryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageDecoding.h"

namespace photo_picker_testing {

namespace fs = std::filesystem;

PhotoLibraryFolder::PhotoLibraryFolder(const std::string& prefix, const gfx::Color& pictureColor)
    : root_(fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name())),
      pictureColor_(pictureColor) {
    fs::remove_all(root_);
    fs::create_directories(root_);
}

PhotoLibraryFolder::~PhotoLibraryFolder() {
    ::chmod(root_.c_str(), 0755);
    std::error_code error;
    fs::remove_all(root_, error);
}

fs::path PhotoLibraryFolder::writePicture(const std::string& album, const std::string& name, int width,
                                          int height) const {
    fs::create_directories(root_ / album);
    gfx::Bitmap picture(width, height);
    picture.fill(pictureColor_);
    auto jpeg = gfx::encodeJpeg(picture, 0.5);
    EXPECT_TRUE(jpeg);
    const fs::path path = root_ / album / name;
    if (jpeg) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
    }
    return path;
}

}  // namespace photo_picker_testing
