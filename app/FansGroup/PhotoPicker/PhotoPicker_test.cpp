// The photo picker over a folder library: album order, single and multiple
// selection, the camera, and the view without access.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVALAssetsGroup.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNav.h"
#include "app/FansGroup/PhotoPicker/QVPhotoEmptyView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupDataSource.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListCell.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerView.h"
#include "app/FansGroup/PhotoPicker/testing/PhotoLibraryFolder.h"
#include "app/NetWork/QVError.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/PhotoAsset.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/MainLoopWait.h"

namespace {

namespace fs = std::filesystem;

class PhotoPickerTestDelegate : public QVPhotoPickerViewDelegate {
public:
    void photoPickerDidSelected(QVPhotoPickerView&, std::vector<std::shared_ptr<QVALAsset>>& assets) override {
        handed.push_back(assets);
    }
    void photoPickerClosed(QVPhotoPickerView&) override { ++closes; }
    std::vector<std::vector<std::shared_ptr<QVALAsset>>> handed;
    int closes = 0;
};

class PhotoPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        media::PhotoLibrary::setDefaultRoot(root_);
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        QVPhotoListView::setMessagePresenter(
            [this](const gfx::Color&, const std::string& text, std::int64_t) { messages_.push_back(text); });
        window_ = ui::Window::create(ui::Screen::main().bounds());
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        QVPhotoListView::setMessagePresenter({});
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        base::DeviceSettings::shared().removeSetting("cameraPicture");
    }
    // A picker in a screen on the window, its first album shown.
    std::shared_ptr<QVPhotoPickerView> showPicker(bool multiple) {
        auto screen = std::make_shared<ui::ViewController>();
        window_->setRootViewController(screen);
        auto picker = QVPhotoPickerView::defaulyView();
        picker->setDelegate(delegate_);
        picker->setIsMultipleSelected(multiple);
        screen->view()->addSubview(picker);
        return picker;
    }
    static bool albumShown(const QVPhotoPickerView& picker) { return picker.listView()->assetsGroup() != nullptr; }
    // The grid item showing the picture of that file name.
    static int itemNamed(QVPhotoListView& grid, const std::string& name) {
        for (std::size_t i = 0; i < grid.assets().size(); ++i) {
            auto record = std::dynamic_pointer_cast<QVALAsset>(grid.assets()[i]);
            if (record && record->asset() && record->asset()->fileName() == name) return static_cast<int>(i);
        }
        return -1;
    }
    static std::vector<std::string> names(const std::vector<std::shared_ptr<QVALAsset>>& records) {
        std::vector<std::string> out;
        for (const auto& record : records) out.push_back(record->asset() ? record->asset()->fileName() : "camera");
        return out;
    }

    photo_picker_testing::PhotoLibraryFolder photos_{"qv-picker", gfx::Color(0.3, 0.6, 0.9)};
    const fs::path& root_ = photos_.root();
    std::vector<std::string> messages_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<PhotoPickerTestDelegate> delegate_ = std::make_shared<PhotoPickerTestDelegate>();
};

TEST_F(PhotoPickerTest, AlbumsListCameraRollAndPhotoStreamFirstAndARefusedLibraryGivesTheAccessError) {
    for (const char* album : {"Alpha", "Photo Stream", "Camera Roll", "Zoo"}) fs::create_directories(root_ / album);
    auto source = std::make_shared<QVPhotoGroupDataSource>();
    bool done = false;
    std::optional<base::Error> failure;
    source->loadData(media::PhotoAssetsFilter::AllAssets, [&](bool finished, const std::optional<base::Error>& error) {
        done = finished;
        failure = error;
    });
    ASSERT_TRUE(testing_support::runUntil([&] { return done; }));
    EXPECT_FALSE(failure);
    std::vector<std::string> order;
    for (const auto& item : source->sectionObject()->items())
        order.push_back(std::dynamic_pointer_cast<QVALAssetsGroup>(item)->group()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Camera Roll", "Photo Stream", "Alpha", "Zoo"}));

    // A library folder that cannot be read is a refusal.
    media::PhotoLibrary::setDefaultRoot(root_ / "missing");
    QVPhotoGroupDataSource::resetSharedLibraryForTesting();
    source = std::make_shared<QVPhotoGroupDataSource>();
    done = false;
    source->loadData(media::PhotoAssetsFilter::AllAssets, [&](bool finished, const std::optional<base::Error>& error) {
        done = finished;
        failure = error;
    });
    ASSERT_TRUE(testing_support::runUntil([&] { return done; }));
    ASSERT_TRUE(failure);
    EXPECT_EQ(QVError::messageWithError(*failure).value_or(""), "获取相册权限失败");
    EXPECT_TRUE(source->sectionObject()->items().empty());
}

TEST_F(PhotoPickerTest, SingleSelectionChecksTheOriginalPixelsAgainst600) {
    photos_.writePicture("Camera Roll", "narrow.jpg", 599, 2000);
    photos_.writePicture("Camera Roll", "low.jpg", 2000, 599);
    photos_.writePicture("Camera Roll", "wide.jpg", 2800, 1000);
    photos_.writePicture("Camera Roll", "square.jpg", 600, 600);
    auto picker = showPicker(false);
    ASSERT_TRUE(testing_support::runUntil([&] { return albumShown(*picker); }));
    auto& grid = *picker->listView();
    ASSERT_EQ(grid.assets().size(), 5u) << "the camera cell and four pictures";
    EXPECT_TRUE(picker->bar()->okButton()->hidden());

    struct Case {
        const char* name;
        bool accepted;
    };
    for (const Case& c : {Case{"narrow.jpg", false}, Case{"low.jpg", false}, Case{"wide.jpg", true},
                          Case{"square.jpg", true}}) {
        messages_.clear();
        delegate_->handed.clear();
        grid.selectItem(itemNamed(grid, c.name));
        if (c.accepted) {
            ASSERT_EQ(delegate_->handed.size(), 1u) << c.name;
            EXPECT_EQ(names(delegate_->handed[0]), (std::vector<std::string>{c.name}));
            EXPECT_TRUE(messages_.empty()) << c.name;
        } else {
            EXPECT_TRUE(delegate_->handed.empty()) << c.name;
            EXPECT_EQ(messages_, (std::vector<std::string>{"您上传的图片尺寸不足600*600，请重试"})) << c.name;
        }
    }
}

TEST_F(PhotoPickerTest, MultipleSelectionKeepsTapOrderAndItsMaximumAcrossAlbums) {
    photos_.writePicture("Camera Roll", "a.jpg", 100, 100);
    photos_.writePicture("Camera Roll", "b.jpg", 100, 100);
    photos_.writePicture("Camera Roll", "c.jpg", 100, 100);
    photos_.writePicture("Trip", "d.jpg", 100, 100);
    auto picker = showPicker(true);
    picker->setMaxMunNumberOfSelection(3);
    ASSERT_TRUE(testing_support::runUntil([&] { return albumShown(*picker); }));
    auto& grid = *picker->listView();
    EXPECT_FALSE(picker->bar()->okButton()->hidden());

    auto checkMark = [&](const std::string& name) {
        const int item = itemNamed(grid, name);
        grid.layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<QVPhotoListCell>(grid.cellForItemAtIndexPath(grid, {0, item}));
        ASSERT_TRUE(cell);
        grid.didSelected(*cell);
    };
    for (const char* name : {"c.jpg", "a.jpg", "b.jpg"}) checkMark(name);
    EXPECT_EQ(names(grid.selectAssets()), (std::vector<std::string>{"c.jpg", "a.jpg", "b.jpg"}));
    EXPECT_EQ(picker->bar()->okButton()->titleForState(ui::ControlState::Normal).value_or(""), "3/3 确定");

    // Full: the camera and a fourth mark are refused with the maximum message.
    grid.selectItem(0);
    EXPECT_EQ(messages_, (std::vector<std::string>{"你最多只能选择3张照片"}));
    checkMark("a.jpg");  // off
    checkMark("a.jpg");  // on again: now last
    EXPECT_EQ(names(grid.selectAssets()), (std::vector<std::string>{"c.jpg", "b.jpg", "a.jpg"}));

    // Another album: the selection stays, and coming back shows the same records checked.
    checkMark("b.jpg");
    auto firstAlbum = grid.assetsGroup();
    auto& items = picker->photoView()->my_datasource()->sectionObject()->items();
    ASSERT_EQ(items.size(), 2u);
    picker->didSelectGroup(std::dynamic_pointer_cast<QVALAssetsGroup>(items[1]));
    checkMark("d.jpg");
    EXPECT_EQ(names(grid.selectAssets()), (std::vector<std::string>{"c.jpg", "a.jpg", "d.jpg"}));
    picker->didSelectGroup(firstAlbum);
    auto shownA = std::dynamic_pointer_cast<QVALAsset>(grid.assets()[static_cast<std::size_t>(itemNamed(grid, "a.jpg"))]);
    EXPECT_EQ(shownA, grid.selectAssets()[1]) << "the selected record is reused for the same picture";

    // Done hands over the selection itself.
    picker->bar()->okButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(delegate_->handed.size(), 1u);
    EXPECT_EQ(names(delegate_->handed[0]), (std::vector<std::string>{"c.jpg", "a.jpg", "d.jpg"}));
}

TEST_F(PhotoPickerTest, TheCameraPhotoEndsThePickingLastAndWithoutACameraAnAlertShows) {
    photos_.writePicture("Camera Roll", "a.jpg", 100, 100);
    auto picker = showPicker(true);
    ASSERT_TRUE(testing_support::runUntil([&] { return albumShown(*picker); }));
    auto& grid = *picker->listView();
    auto cell = std::dynamic_pointer_cast<QVPhotoListCell>(grid.cellForItemAtIndexPath(grid, {0, 1}));
    ASSERT_TRUE(cell);
    grid.didSelected(*cell);

    int opened = 0, closed = 0;
    auto& center = base::NotificationCenter::defaultCenter();
    auto openToken = center.addObserver(kCameraStatusOpenedNotification, nullptr, [&](const base::Notification&) { ++opened; });
    auto closeToken = center.addObserver(kCameraStatusClosedNotification, nullptr, [&](const base::Notification&) { ++closed; });

    // No camera: the alert, and the opened notification all the same.
    grid.selectItem(0);
    ASSERT_TRUE(testing_support::runUntil([&] { return opened == 1; }));
    EXPECT_FALSE(window_->rootViewController()->presentedViewController());

    const fs::path photo = photos_.writePicture("camera", "shot.jpg", 1000, 800);
    base::DeviceSettings::shared().setSetting("cameraPicture", photo.string());
    grid.selectItem(0);
    std::shared_ptr<ui::ImagePickerController> camera;
    ASSERT_TRUE(testing_support::runUntil([&] {
        camera = std::dynamic_pointer_cast<ui::ImagePickerController>(window_->rootViewController()->presentedViewController());
        return camera != nullptr;
    }));
    camera->takePicture();
    ASSERT_TRUE(testing_support::runUntil([&] { return closed == 1 && !delegate_->handed.empty(); }));
    EXPECT_EQ(names(delegate_->handed[0]), (std::vector<std::string>{"a.jpg", "camera"}));
    EXPECT_EQ(grid.assetsGroup()->cameraAssets().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<QVALAsset>(grid.assets()[1]), grid.assetsGroup()->cameraAssets()[0])
        << "the photo is listed right after the camera cell";
    openToken.remove();
    closeToken.remove();
}

TEST_F(PhotoPickerTest, WithoutAccessTheGridShowsTheNoAccessTextsAndNoCameraCell) {
    media::PhotoLibrary::setDefaultRoot(root_ / "missing");
    auto picker = showPicker(false);
    testing_support::runFor(std::chrono::milliseconds(200));
    auto& grid = *picker->listView();
    EXPECT_TRUE(grid.assets().empty());
    EXPECT_FALSE(grid.emptyView()->hidden());
    EXPECT_EQ(grid.emptyView()->titleLabel()->text(), "岚屿没有权限访问您的照片");
    picker->bar()->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate_->closes, 1);
}

}  // namespace
