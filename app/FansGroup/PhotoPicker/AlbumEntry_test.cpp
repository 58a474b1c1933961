// The album entry of the camera's navigation controller: its root screen
// hosts the picker in multiple selection, its hand-over and close reach the
// controller's delegate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerAlbumViewController.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNav.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupDataSource.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListCell.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerView.h"
#include "app/FansGroup/PhotoPicker/testing/PhotoLibraryFolder.h"
#include "platform/media/PhotoAsset.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/MainLoopWait.h"

namespace {

class AlbumEntryDelegate : public QVImagePickerNavControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController&,
                                                    const std::shared_ptr<gfx::Image>&) override {}
    void imagePickerControllerDidCancel(ui::ImagePickerController&) override {}
    void imagePickerNavControllerDidFinishPickingWithAssetsArray(
        QVImagePickerNavController&, const std::vector<std::shared_ptr<QVALAsset>>& assets) override {
        std::vector<std::string> names;
        for (const auto& record : assets) names.push_back(record->asset() ? record->asset()->fileName() : "camera");
        finished.push_back(names);
    }
    void imagePickerNavControllerDidCancel(QVImagePickerNavController&) override { ++cancels; }
    std::vector<std::vector<std::string>> finished;
    int cancels = 0;
};

class PhotoPickerAlbumEntry : public ::testing::Test {
protected:
    void SetUp() override {
        media::PhotoLibrary::setDefaultRoot(photos_.root());
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        QVPhotoListView::setMessagePresenter([this](const gfx::Color&, const std::string& text, std::int64_t) {
            messages_.push_back(text);
        });
        window_ = ui::Window::create(ui::Screen::main().bounds());
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        window_->setHidden(true);
        QVPhotoListView::setMessagePresenter({});
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        media::PhotoLibrary::setDefaultRoot({});
    }
    static int itemNamed(QVPhotoListView& grid, const std::string& name) {
        for (std::size_t i = 0; i < grid.assets().size(); ++i) {
            auto record = std::dynamic_pointer_cast<QVALAsset>(grid.assets()[i]);
            if (record && record->asset() && record->asset()->fileName() == name) return static_cast<int>(i);
        }
        return -1;
    }
    static void check(QVPhotoListView& grid, const std::string& name) {
        auto cell = std::dynamic_pointer_cast<QVPhotoListCell>(
            grid.cellForItemAtIndexPath(grid, {0, itemNamed(grid, name)}));
        ASSERT_TRUE(cell);
        grid.didSelected(*cell);
    }

    photo_picker_testing::PhotoLibraryFolder photos_{"qv-album-entry", gfx::Color(0.4, 0.7, 0.3)};
    std::vector<std::string> messages_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<AlbumEntryDelegate> delegate_ = std::make_shared<AlbumEntryDelegate>();
};

TEST_F(PhotoPickerAlbumEntry, ItsPickerHandsNineAtMostInTapOrderOverAndItsCloseCancels) {
    for (int i = 0; i < 10; ++i) photos_.writePicture("Camera Roll", "p" + std::to_string(i) + ".jpg", 120, 90);
    auto entry = QVImagePickerNavController::initWithDefault(0);
    entry->setImagePickerNavDelegate(delegate_);
    auto root = std::dynamic_pointer_cast<QVImagePickerAlbumViewController>(entry->topViewController());
    ASSERT_TRUE(root) << "the album entry has its own root screen";
    EXPECT_EQ(root->pickerView(), nullptr) << "nothing is read until the screen shows";
    window_->setRootViewController(entry);
    root->view();
    auto picker = root->pickerView();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isMultipleSelected());
    EXPECT_EQ(picker->maxMunNumberOfSelection(), 9);
    ASSERT_TRUE(testing_support::runUntil([&] { return picker->listView()->assetsGroup() != nullptr; }));
    auto& grid = *picker->listView();

    // A done tap with nothing picked hands nothing over.
    picker->bar()->okButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(delegate_->finished.empty());

    std::vector<std::string> order;
    for (int i : {7, 2, 5, 0, 1, 3, 4, 6, 8}) {
        order.push_back("p" + std::to_string(i) + ".jpg");
        check(grid, order.back());
    }
    check(grid, "p9.jpg");
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back(), "你最多只能选择9张照片");
    picker->bar()->okButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(delegate_->finished.size(), 1u);
    EXPECT_EQ(delegate_->finished[0], order);
    EXPECT_EQ(delegate_->cancels, 0);

    picker->bar()->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate_->cancels, 1);
    EXPECT_EQ(delegate_->finished.size(), 1u);
}

}  // namespace
