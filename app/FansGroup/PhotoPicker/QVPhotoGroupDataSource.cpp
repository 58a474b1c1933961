#include "app/FansGroup/PhotoPicker/QVPhotoGroupDataSource.h"

#include <mutex>

#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/FansGroup/PhotoPicker/QVALAssetsGroup.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupCell.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/media/PhotoLibrary.h"

QV_REGISTER_CLASS(QVPhotoGroupDataSource)

namespace {

std::mutex& photoGroupLibraryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<media::PhotoLibrary>& photoGroupLibrarySlot() {
    static std::shared_ptr<media::PhotoLibrary> library;
    return library;
}

} // namespace

QVPhotoGroupDataSource::QVPhotoGroupDataSource() : sectionObject_(std::make_shared<BaseTableViewSectionObject>()) {
    sections().push_back(sectionObject_);
}

std::shared_ptr<media::PhotoLibrary> QVPhotoGroupDataSource::sharedLibrary() {
    std::lock_guard lock(photoGroupLibraryMutex());
    auto& library = photoGroupLibrarySlot();
    if (!library) library = std::make_shared<media::PhotoLibrary>(media::PhotoLibrary::defaultRoot());
    return library;
}

void QVPhotoGroupDataSource::resetSharedLibraryForTesting() {
    std::lock_guard lock(photoGroupLibraryMutex());
    photoGroupLibrarySlot().reset();
}

std::shared_ptr<media::PhotoLibrary> QVPhotoGroupDataSource::assetsLibrary() {
    if (!assetsLibrary_) assetsLibrary_ = sharedLibrary();
    return assetsLibrary_;
}

void QVPhotoGroupDataSource::loadData(media::PhotoAssetsFilter filter, Completion completion) {
    sectionObject_->items().clear();
    auto library = assetsLibrary();
    std::weak_ptr<QVPhotoGroupDataSource> weak = std::static_pointer_cast<QVPhotoGroupDataSource>(self());
    base::DispatchQueue::global().async([library, filter, weak, completion = std::move(completion)] {
        // The albums are placed as they arrive: the camera roll at the top,
        // the photo stream second (first while the list is empty).
        std::vector<std::shared_ptr<media::PhotoAlbum>> albums;
        std::optional<base::Error> failure;
        library->enumerateGroups(
            media::kPhotoAlbumTypeAll,
            [&albums, filter](const std::shared_ptr<media::PhotoAlbum>& album) {
                if (!album) return;
                album->setAssetsFilter(filter);
                if (album->type() == media::kPhotoAlbumTypeSavedPhotos) {
                    albums.insert(albums.begin(), album);
                } else if (album->type() == media::kPhotoAlbumTypePhotoStream) {
                    albums.insert(albums.empty() ? albums.end() : albums.begin() + 1, album);
                } else {
                    albums.push_back(album);
                }
            },
            [&failure](const base::Error&) { failure = errorWithCode("0", "获取相册权限失败"); });
        base::DispatchQueue::main().async([weak, albums = std::move(albums), failure, completion] {
            if (auto source = weak.lock()) {
                auto& items = source->sectionObject_->items();
                items.clear();
                for (const auto& album : albums) items.push_back(QVALAssetsGroup::initWithGroup(album));
            }
            if (completion) completion(true, failure);
        });
    });
}

const BaseTableViewCellClass& QVPhotoGroupDataSource::tableViewCellClassForObject(ui::TableView& tableView,
                                                                                  const base::ObjectPtr& object) {
    if (std::dynamic_pointer_cast<QVALAssetsGroup>(object)) return BaseTableViewCellClass::of<QVPhotoGroupCell>();
    return BaseTableViewDataSource::tableViewCellClassForObject(tableView, object);
}

void QVPhotoGroupDataSource::tableViewCellWillAppearAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                                const ui::IndexPath& indexPath) {
    BaseTableViewDataSource::tableViewCellWillAppearAtIndexPath(tableView, cell, indexPath);
    if (auto* row = dynamic_cast<QVPhotoGroupCell*>(&cell)) row->setIsSelect(indexPath.row == selectIndex_);
}
