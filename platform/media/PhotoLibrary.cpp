#include "platform/media/PhotoLibrary.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/AppFolders.h"
#include "platform/base/DeviceSettings.h"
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
