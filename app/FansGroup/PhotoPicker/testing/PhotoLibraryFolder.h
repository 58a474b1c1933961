#pragma once

#include <filesystem>
#include <string>

#include "platform/gfx/Color.h"

namespace photo_picker_testing {

// A photo library of album folders for one test: a fresh folder under the
// temp folder named after the test, removed (even when a test made it
// unreadable) when the object goes away.
class PhotoLibraryFolder {
public:
    // `pictureColor` fills every picture written.
    PhotoLibraryFolder(const std::string& prefix, const gfx::Color& pictureColor);
    ~PhotoLibraryFolder();
    PhotoLibraryFolder(const PhotoLibraryFolder&) = delete;
    PhotoLibraryFolder& operator=(const PhotoLibraryFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // A flat JPEG of the given size in an album folder (made when missing).
    std::filesystem::path writePicture(const std::string& album, const std::string& name, int width,
                                       int height) const;

private:
    std::filesystem::path root_;
    gfx::Color pictureColor_;
};

}  // namespace photo_picker_testing
