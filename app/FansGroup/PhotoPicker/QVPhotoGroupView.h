#pragma once

#include <memory>

#include "platform/media/PhotoAlbum.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

class QVPhotoGroupDataSource;
class QVPhotoGroupViewProtocol;
class QVTableView;

// The album drop-down: a 360-point table that slides down from the top of
// the view over a dimmed background; a tap on the dimmed part closes it.
class QVPhotoGroupView : public ui::View, public ui::TableViewDelegate, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kTableHeight = 360;
    static constexpr double kAnimationSeconds = 0.3;

    static std::shared_ptr<QVPhotoGroupView> create(const gfx::Rect& frame);
    explicit QVPhotoGroupView(const gfx::Rect& frame);

    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVPhotoGroupDataSource>& my_datasource() const { return my_datasource_; }
    media::PhotoAssetsFilter assetsFilter() const { return assetsFilter_; }
    void setAssetsFilter(media::PhotoAssetsFilter filter) { assetsFilter_ = filter; }
    void setMy_delegate(std::weak_ptr<QVPhotoGroupViewProtocol> delegate) { my_delegate_ = std::move(delegate); }

    // Starts listing the albums; the first one goes to the delegate.
    void setupGroup();
    void playAnimation(bool open);
    void close();

    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

private:
    void build();

    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVPhotoGroupDataSource> my_datasource_;
    media::PhotoAssetsFilter assetsFilter_ = media::PhotoAssetsFilter::AllAssets;
    std::weak_ptr<QVPhotoGroupViewProtocol> my_delegate_;
};
