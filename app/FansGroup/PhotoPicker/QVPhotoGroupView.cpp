#include "app/FansGroup/PhotoPicker/QVPhotoGroupView.h"

#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/PhotoPicker/QVALAssetsGroup.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupCell.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupDataSource.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

std::shared_ptr<QVPhotoGroupView> QVPhotoGroupView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVPhotoGroupView>(frame);
    view->build();
    return view;
}

QVPhotoGroupView::QVPhotoGroupView(const gfx::Rect& frame) : ui::View(frame) {}

void QVPhotoGroupView::build() {
    setBackgroundColor(gfx::Color::clearColor());
    setClipsToBounds(true);
    my_datasource_ = std::make_shared<QVPhotoGroupDataSource>();
    tableView_ = QVTableView::create({0, -kTableHeight, bounds().width(), kTableHeight});
    tableView_->setBackgroundColor(gfx::Color::whiteColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setTableFooterView(ui::View::create({}));
    tableView_->setDataSource(my_datasource_);
    tableView_->setDelegate(std::static_pointer_cast<QVPhotoGroupView>(sharedView()));
    addSubview(tableView_);

    std::weak_ptr<QVPhotoGroupView> weak = std::static_pointer_cast<QVPhotoGroupView>(sharedView());
    auto tap = initWithActionBlock<ui::TapGestureRecognizer>([weak](const base::ObjectPtr&) {
        if (auto view = weak.lock()) view->close();
    });
    tap->setDelegate(weak);
    addGestureRecognizer(tap);
}

void QVPhotoGroupView::setupGroup() {
    std::weak_ptr<QVPhotoGroupView> weak = std::static_pointer_cast<QVPhotoGroupView>(sharedView());
    my_datasource_->loadData(assetsFilter_, [weak](bool, const std::optional<base::Error>&) {
        auto view = weak.lock();
        if (!view) return;
        view->tableView_->reloadData();
        const auto& items = view->my_datasource_->sectionObject()->items();
        std::shared_ptr<QVALAssetsGroup> first =
            items.empty() ? nullptr : std::dynamic_pointer_cast<QVALAssetsGroup>(items.front());
        if (auto delegate = view->my_delegate_.lock()) delegate->didSelectGroup(first);
    });
}

void QVPhotoGroupView::playAnimation(bool open) {
    std::weak_ptr<QVPhotoGroupView> weak = std::static_pointer_cast<QVPhotoGroupView>(sharedView());
    auto table = tableView_;
    if (open) {
        setHidden(false);
        ui::View::animate(kAnimationSeconds, [weak, table] {
            if (auto view = weak.lock()) view->setBackgroundColor(gfx::Color(0, 0, 0, 0.7));
            gfx::Rect frame = table->frame();
            frame.origin.y = 0;
            table->setFrame(frame);
        });
        return;
    }
    ui::View::animate(
        kAnimationSeconds,
        [weak, table] {
            if (auto view = weak.lock()) view->setBackgroundColor(gfx::Color::clearColor());
            gfx::Rect frame = table->frame();
            frame.origin.y = -frame.height();
            table->setFrame(frame);
        },
        [weak](bool) {
            if (auto view = weak.lock()) view->setHidden(true);
        });
}

void QVPhotoGroupView::close() {
    if (auto delegate = my_delegate_.lock()) delegate->closeGroup();
}

void QVPhotoGroupView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == my_datasource_->selectIndex()) {
        close();
        return;
    }
    my_datasource_->setSelectIndex(indexPath.row);
    tableView.reloadData();
    const auto& items = my_datasource_->sectionObject()->items();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(items.size())) return;
    auto group = std::dynamic_pointer_cast<QVALAssetsGroup>(items[static_cast<std::size_t>(indexPath.row)]);
    if (auto delegate = my_delegate_.lock()) delegate->didSelectGroup(group);
}

std::optional<double> QVPhotoGroupView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return QVPhotoGroupCell::kRowHeight;
}

bool QVPhotoGroupView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    // Only taps on the dimmed part below the table close the list.
    return !tableView_->frame().contains(touch.locationInView(this));
}
