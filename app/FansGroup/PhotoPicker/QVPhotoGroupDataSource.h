#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/BaseUI/BaseTableViewDataSource.h"
#include "platform/base/Error.h"
#include "platform/media/PhotoAlbum.h"

class BaseTableViewSectionObject;
namespace media {
class PhotoLibrary;
}

// The albums of the picker's drop-down, in one section: the camera roll
// first, the photo stream second, the others in delivery order.
class QVPhotoGroupDataSource : public BaseTableViewDataSource {
    QV_CLASS(QVPhotoGroupDataSource, BaseTableViewDataSource)
public:
    // Called on the main queue with true and, when the library refused, the error.
    using Completion = std::function<void(bool finished, const std::optional<base::Error>& error)>;

    QVPhotoGroupDataSource();

    const std::shared_ptr<BaseTableViewSectionObject>& sectionObject() const { return sectionObject_; }
    std::int64_t selectIndex() const { return selectIndex_; }
    void setSelectIndex(std::int64_t index) { selectIndex_ = index; }
    // The one library of the process.
    std::shared_ptr<media::PhotoLibrary> assetsLibrary();

    // Lists the albums afresh, off the main thread; the completion runs on the main queue.
    void loadData(media::PhotoAssetsFilter filter, Completion completion);

    const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView& tableView,
                                                              const base::ObjectPtr& object) override;
    void tableViewCellWillAppearAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                            const ui::IndexPath& indexPath) override;

    // The shared library; tests point it at a folder of their own.
    static std::shared_ptr<media::PhotoLibrary> sharedLibrary();
    static void resetSharedLibraryForTesting();

private:
    std::shared_ptr<BaseTableViewSectionObject> sectionObject_;
    std::int64_t selectIndex_ = 0;
    std::shared_ptr<media::PhotoLibrary> assetsLibrary_;
};
