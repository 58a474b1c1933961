#include "platform/media/PhotoLibrary.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/AppFolders.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/DeviceSettings.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAlbum.h"

namespace media {
namespace {

std::mutex photoLibraryRootMutex;
std::optional<std::filesystem::path> photoLibraryRoot;

int photoAlbumType(const std::string& name) {
    if (name == kPhotoLibraryCameraRollName) return kPhotoAlbumTypeSavedPhotos;
    if (name == kPhotoLibraryPhotoStreamName) return kPhotoAlbumTypePhotoStream;
    return kPhotoAlbumTypeAlbum;
}

// A folder without any write bit is read-only for everyone, root too (the
// device's refusal of the permission), whatever access() grants root.
bool photoLibraryWritableFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto status = fs::status(folder, error);
    if (error || !fs::is_directory(status)) return false;
    const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & writeBits) == fs::perms::none) return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

PhotoLibrary::PhotoLibrary(std::filesystem::path root) : root_(std::move(root)) {}

void PhotoLibrary::enumerateGroups(int typeMask, const std::function<void(const std::shared_ptr<PhotoAlbum>&)>& group,
                                   const std::function<void(const base::Error&)>& failure) const {
    std::error_code error;
    std::vector<std::filesystem::path> folders;
    const bool readable = std::filesystem::is_directory(root_, error) && ::access(root_.c_str(), R_OK | X_OK) == 0;
    if (readable) {
        for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
            std::error_code kindError;
            if (it->is_directory(kindError)) folders.push_back(it->path());
        }
    }
    if (!readable || error) {
        if (failure) failure(base::Error("media.photos", 2, "the photo library cannot be read"));
        return;
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        const int type = photoAlbumType(folder.filename().string());
        if ((type & typeMask) == 0) continue;
        if (group) group(std::make_shared<PhotoAlbum>(folder, type));
    }
    if (group) group(nullptr);
}

base::Result<std::filesystem::path> PhotoLibrary::saveImageToCameraRoll(const gfx::Image& image) const {
    // A library the user never allowed (missing or read-only) is refused, never made.
    if (!photoLibraryWritableFolder(root_))
        return base::Error("media.photos", 2, "the photo library cannot be written");
    const auto album = root_ / kPhotoLibraryCameraRollName;
    std::error_code error;
    if (!std::filesystem::exists(album, error)) std::filesystem::create_directory(album, error);
    if (error || !photoLibraryWritableFolder(album))
        return base::Error("media.photos", 2, "the camera roll cannot be written");
    auto png = image.pngData();
    if (!png) return base::Error("media.photos", 3, "the picture cannot be encoded: " + png.error().localizedDescription());
    // The first free number: the pictures sort in the order they were saved.
    std::filesystem::path path;
    for (int number = 1;; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.png", number);
        path = album / name;
        if (!std::filesystem::exists(path, error)) break;
    }
    const auto& bytes = png.value();
    auto written = base::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644);
    if (!written) return written.error();
    return path;
}

std::filesystem::path PhotoLibrary::defaultRoot() {
    std::lock_guard lock(photoLibraryRootMutex);
    if (photoLibraryRoot) return *photoLibraryRoot;
    if (auto folder = base::DeviceSettings::shared().setting("photoLibrary"); folder && !folder->empty()) return *folder;
    return base::AppFolders::dataRoot() / "Photos";
}

void PhotoLibrary::setDefaultRoot(std::filesystem::path root) {
    std::lock_guard lock(photoLibraryRootMutex);
    photoLibraryRoot = std::move(root);
}

} // namespace media
