#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/base/Error.h"
#include "platform/base/Result.h"

namespace gfx {
class Image;
}

namespace media {

class PhotoAlbum;

inline constexpr const char* kPhotoLibraryCameraRollName = "Camera Roll";
inline constexpr const char* kPhotoLibraryPhotoStreamName = "Photo Stream";

// The phone's photo library on Linux: a folder whose subfolders are albums.
// "Camera Roll" is the saved-photos album (16), "Photo Stream" the photo
// stream (32), any other an album (2); they are delivered in name order. A
// missing or unreadable folder is access denied.
class PhotoLibrary {
public:
    explicit PhotoLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Calls `group` with each album of a kind in `typeMask`, then once with
    // nothing at the end; or `failure` alone when the library cannot be read.
    // Synchronous, on the caller's thread.
    void enumerateGroups(int typeMask, const std::function<void(const std::shared_ptr<PhotoAlbum>&)>& group,
                         const std::function<void(const base::Error&)>& failure) const;

    // Saves `image` as a new PNG picture of "Camera Roll" (made inside the
    // library when missing), written atomically so that a reader never meets
    // half a file; the new picture's path. An error, with nothing written,
    // when the library folder is missing or cannot be written (a folder with
    // no write bit is read-only even for root), or the picture
    // cannot be encoded. Synchronous, on the caller's thread.
    base::Result<std::filesystem::path> saveImageToCameraRoll(const gfx::Image& image) const;

    // The default folder: the one set here, else the device setting
    // "photoLibrary" (--photo-library), else "Photos" under the data root.
    static std::filesystem::path defaultRoot();
    static void setDefaultRoot(std::filesystem::path root);

private:
    std::filesystem::path root_;
};

} // namespace media
