#include "platform/media/PhotoAlbum.h"

#include <algorithm>

#include "platform/media/PhotoAsset.h"

namespace media {

PhotoAlbum::PhotoAlbum(std::filesystem::path folder, int type) : folder_(std::move(folder)), type_(type) {}

std::vector<std::shared_ptr<PhotoAsset>> PhotoAlbum::assets() const {
    std::vector<std::shared_ptr<PhotoAsset>> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (auto asset = PhotoAsset::atPath(it->path())) found.push_back(std::move(asset));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a->date() != b->date()) return a->date() > b->date();
        return a->fileName() < b->fileName();
    });
    return found;
}

std::shared_ptr<gfx::Image> PhotoAlbum::posterImage() const {
    auto all = assets();
    return all.empty() ? nullptr : all.front()->thumbnail();
}

} // namespace media
