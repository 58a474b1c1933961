// The image preview: paging, select mode over the picker's grid (through the
// album entry), delete mode for the composer, zoom and the bars, on the
// virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerAlbumViewController.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListCell.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupDataSource.h"
#include "app/FansGroup/PhotoPicker/testing/PhotoLibraryFolder.h"
#include "app/FansGroup/Publish/QVImagePickerButtomTool.h"
#include "app/FansGroup/Publish/QVImagePreViewCell.h"
#include "app/FansGroup/Publish/QVImagePreViewTopTool.h"
#include "app/FansGroup/Publish/QVImagePreViewViewController.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAsset.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<QVALAsset> previewPicture(int width, int height) {
    gfx::Bitmap bitmap(width, height);
    bitmap.fill(gfx::Color(0.2, 0.5, 0.7));
    return QVALAsset::initWithFromCameraImage(gfx::Image::withBitmap(std::move(bitmap)));
}

// Stands for the composer (delete mode) or the grid (select mode): the
// pictures it holds, the most it takes, and the confirmations it got.
class PreviewOwner : public QVAssetSelectProtocol, public QVImagePickerButtomToolProtocol {
public:
    void requestToChangeSelect(const std::shared_ptr<QVALAsset>& asset) override {
        if (asset->isSlected()) {
            if (std::find(pictures.begin(), pictures.end(), asset) == pictures.end()) pictures.push_back(asset);
        } else {
            std::erase(pictures, asset);
        }
    }
    std::int64_t requestToSelectedCount() override { return static_cast<std::int64_t>(pictures.size()); }
    bool canSelectAsset(bool) override { return static_cast<std::int64_t>(pictures.size()) < maximum; }
    void requestToConfirm() override { ++confirms; }

    std::vector<std::shared_ptr<QVALAsset>> pictures;
    std::int64_t maximum = 9;
    int confirms = 0;
};

class PreviewPickingDelegate : public QVImagePickerNavControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController&,
                                                    const std::shared_ptr<gfx::Image>&) override {}
    void imagePickerControllerDidCancel(ui::ImagePickerController&) override {}
    void imagePickerNavControllerDidFinishPickingWithAssetsArray(
        QVImagePickerNavController&, const std::vector<std::shared_ptr<QVALAsset>>& assets) override {
        finished.push_back(assets);
    }
    void imagePickerNavControllerDidCancel(QVImagePickerNavController&) override { ++cancels; }
    std::vector<std::vector<std::shared_ptr<QVALAsset>>> finished;
    int cancels = 0;
};

class ImagePreview : public ::testing::Test {
protected:
    void SetUp() override {
        media::PhotoLibrary::setDefaultRoot(photos_.root());
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        QVPhotoListView::setMessagePresenter(
            [this](const gfx::Color&, const std::string& text, std::int64_t) { messages_.push_back(text); });
        QVPhotoListView::setPreviewPresenter(&QVImagePreViewViewController::showFromPhotoList);
        const gfx::Size screen = DeviceQVAdd::screenSize();
        window_ = ui::Window::create({0, 0, screen.width, screen.height});
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        run(1s);
        window_->setHidden(true);
        QVPhotoListView::setPreviewPresenter({});
        QVPhotoListView::setMessagePresenter({});
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        media::PhotoLibrary::setDefaultRoot({});
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 16ms) {
            clock_.advance(16ms);
            base::RunLoop::main().runPending();
        }
    }
    void tap(gfx::Point at) {
        ui::testing::Finger finger(*window_, clock_);
        finger.down(at);
        finger.hold(2);
        finger.up();
    }
    void doubleTap(gfx::Point at) {
        ui::testing::Finger finger(*window_, clock_);
        finger.down(at);
        finger.up();
        finger.hold(4);
        finger.down(at);
        finger.up();
    }
    static void press(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }

    // The album entry as the window's root, its first album shown.
    std::shared_ptr<QVPhotoListView> openAlbumEntry() {
        albumEntry_ = QVImagePickerNavController::initWithDefault(0);
        albumEntry_->setImagePickerNavDelegate(picking_);
        window_->setRootViewController(albumEntry_);
        auto root = std::dynamic_pointer_cast<QVImagePickerAlbumViewController>(albumEntry_->topViewController());
        if (!root) return nullptr;
        root->view();
        auto picker = root->pickerView();
        if (!picker) return nullptr;
        // The library is read off the main thread; its answer comes on the main queue.
        if (!base::RunLoop::main().runUntil([&] { return picker->listView()->assetsGroup() != nullptr; }, 30s))
            return nullptr;
        run(100ms);
        return picker->listView();
    }
    static int itemNamed(QVPhotoListView& grid, const std::string& name) {
        for (std::size_t i = 0; i < grid.assets().size(); ++i) {
            auto record = std::dynamic_pointer_cast<QVALAsset>(grid.assets()[i]);
            if (record && record->asset() && record->asset()->fileName() == name) return static_cast<int>(i);
        }
        return -1;
    }
    static std::shared_ptr<QVALAsset> recordAt(QVPhotoListView& grid, int item) {
        return std::dynamic_pointer_cast<QVALAsset>(grid.assets()[static_cast<std::size_t>(item)]);
    }
    // The check mark of a grid item, as the user taps it.
    static void check(QVPhotoListView& grid, int item) {
        auto cell = std::dynamic_pointer_cast<QVPhotoListCell>(grid.cellForItemAtIndexPath(grid, {0, item}));
        ASSERT_TRUE(cell);
        grid.didSelected(*cell);
    }
    std::shared_ptr<QVImagePreViewViewController> shownPreview() const {
        return std::dynamic_pointer_cast<QVImagePreViewViewController>(albumEntry_->topViewController());
    }
    // A preview pushed over a plain screen, for `owner`.
    std::shared_ptr<QVImagePreViewViewController> openPreview(bool deleting, PreviewOwner& owner,
                                                              std::shared_ptr<PreviewOwner> keep, std::int64_t index) {
        auto preview = QVImagePreViewViewController::initWithPreViewType(deleting);
        preview->setMaxSelectCount(owner.maximum);
        preview->setSelectedCount(owner.requestToSelectedCount());
        preview->setSelectDelegate(keep);
        preview->setAssets(owner.pictures, index);
        plainNav_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window_->setRootViewController(plainNav_);
        plainNav_->pushViewController(preview, true);
        run(800ms);
        return preview;
    }

    base::ScopedVirtualClock clock_;
    photo_picker_testing::PhotoLibraryFolder photos_{"qv-preview", gfx::Color(0.8, 0.4, 0.2)};
    std::vector<std::string> messages_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVImagePickerNavController> albumEntry_;
    std::shared_ptr<ui::NavigationController> plainNav_;
    std::shared_ptr<PreviewPickingDelegate> picking_ = std::make_shared<PreviewPickingDelegate>();
};

TEST_F(ImagePreview, TheScrollOffsetNamesThePageAndDeleteModeCountsDownAndPopsAfterTheLast) {
    auto owner = std::make_shared<PreviewOwner>();
    for (int i = 0; i < 3; ++i) owner->pictures.push_back(previewPicture(300 + 10 * i, 200));
    auto preview = openPreview(true, *owner, owner, 1);
    ASSERT_EQ(plainNav_->topViewController(), preview);
    auto top = preview->topTool();
    EXPECT_EQ(preview->buttomTool(), nullptr) << "no bottom bar in delete mode";
    EXPECT_TRUE(top->selectBtn()->hidden());
    EXPECT_FALSE(top->deleteBtn()->hidden());
    EXPECT_FALSE(top->countLabel()->hidden());
    EXPECT_TRUE(preview->prefersStatusBarHidden());
    EXPECT_EQ(top->countLabel()->text(), "2/3");

    const double width = preview->collectionView()->bounds().width();
    struct Page {
        double widths;
        std::int64_t index;
        const char* label;
    };
    for (const Page& page : {Page{1.49, 1, "2/3"}, Page{1.5, 2, "3/3"}, Page{0.49, 0, "1/3"}, Page{2, 2, "3/3"}}) {
        SCOPED_TRACE(page.widths);
        preview->collectionView()->setContentOffset({page.widths * width, 0});
        EXPECT_EQ(preview->beginIndex(), page.index);
        EXPECT_EQ(top->countLabel()->text(), page.label);
    }
    preview->collectionView()->setContentOffset({width, 0});
    ASSERT_EQ(preview->beginIndex(), 1);

    const auto second = owner->pictures[1];
    press(top->deleteBtn());
    EXPECT_EQ(owner->pictures.size(), 2u);
    EXPECT_EQ(std::count(owner->pictures.begin(), owner->pictures.end(), second), 0) << "the shown page goes";
    EXPECT_EQ(preview->assetsArray().size(), 2u);
    EXPECT_EQ(top->countLabel()->text(), "2/2");
    // The last page goes: the one before it is current.
    press(top->deleteBtn());
    EXPECT_EQ(owner->pictures.size(), 1u);
    EXPECT_EQ(preview->beginIndex(), 0);
    EXPECT_EQ(top->countLabel()->text(), "1/1");
    EXPECT_EQ(plainNav_->topViewController(), preview);
    press(top->deleteBtn());
    EXPECT_TRUE(owner->pictures.empty());
    run(800ms);
    EXPECT_NE(plainNav_->topViewController(), preview) << "deleting the last picture pops the preview";
}

TEST_F(ImagePreview, SelectModeAtNineOfNineShowsThePickersMaximumAndStaysOff) {
    for (int i = 0; i < 10; ++i) photos_.writePicture("Camera Roll", "p" + std::to_string(i) + ".jpg", 200, 150);
    auto grid = openAlbumEntry();
    ASSERT_TRUE(grid);
    for (int i = 0; i < 9; ++i) check(*grid, itemNamed(*grid, "p" + std::to_string(i) + ".jpg"));
    ASSERT_EQ(grid->selectAssets().size(), 9u);

    const int item = itemNamed(*grid, "p9.jpg");
    grid->selectItem(item);
    run(800ms);
    auto preview = shownPreview();
    ASSERT_TRUE(preview) << "a tap in multiple selection pushes the preview";
    EXPECT_FALSE(preview->canDelete());
    EXPECT_EQ(preview->selectDelegate(), std::static_pointer_cast<QVAssetSelectProtocol>(grid));
    EXPECT_EQ(preview->beginIndex(), item - 1);
    EXPECT_EQ(preview->assetsArray().size(), grid->assets().size() - 1);
    EXPECT_EQ(preview->assetsArray()[static_cast<std::size_t>(item - 1)], recordAt(*grid, item));
    auto top = preview->topTool();
    auto bottom = preview->buttomTool();
    ASSERT_TRUE(bottom);
    EXPECT_FALSE(top->isSelected());
    EXPECT_EQ(bottom->countLabel()->text(), "9/9");
    EXPECT_TRUE(bottom->confirmBtn()->enabled());

    press(top->selectBtn());
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back(), "你最多只能选择9张照片");
    EXPECT_FALSE(recordAt(*grid, item)->isSlected());
    EXPECT_FALSE(top->isSelected());
    EXPECT_EQ(grid->selectAssets().size(), 9u);
    EXPECT_EQ(bottom->countLabel()->text(), "9/9");
}

TEST_F(ImagePreview, ADeselectShowsInTheGridAndConfirmHandsTheSelectionOver) {
    photos_.writePicture("Camera Roll", "a.jpg", 300, 200);
    photos_.writePicture("Camera Roll", "b.jpg", 300, 200);
    auto grid = openAlbumEntry();
    ASSERT_TRUE(grid);
    const int a = itemNamed(*grid, "a.jpg");
    check(*grid, a);
    grid->selectItem(a);
    run(800ms);
    auto preview = shownPreview();
    ASSERT_TRUE(preview);
    auto top = preview->topTool();
    auto bottom = preview->buttomTool();
    EXPECT_TRUE(top->isSelected());
    EXPECT_EQ(bottom->countLabel()->text(), "1/9");

    press(top->selectBtn());
    EXPECT_FALSE(top->isSelected());
    EXPECT_TRUE(grid->selectAssets().empty());
    EXPECT_EQ(bottom->countLabel()->text(), "0/9");
    EXPECT_FALSE(bottom->confirmBtn()->enabled()) << "nothing to confirm";
    press(top->backBtn());
    run(800ms);
    ASSERT_NE(shownPreview(), preview);
    auto cell = std::dynamic_pointer_cast<QVPhotoListCell>(grid->cellForItemAtIndexPath(*grid, {0, a}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->selectButton()->selected()) << "the grid shows the deselect";

    grid->selectItem(a);
    run(800ms);
    preview = shownPreview();
    ASSERT_TRUE(preview);
    press(preview->topTool()->selectBtn());
    EXPECT_TRUE(preview->topTool()->isSelected());
    EXPECT_TRUE(preview->topTool()->selectBtn()->animationForKey("heartbeat")) << "the check mark pops";
    EXPECT_TRUE(preview->buttomTool()->confirmBtn()->enabled());
    press(preview->buttomTool()->confirmBtn());
    EXPECT_NE(shownPreview(), preview) << "the grid takes the preview away";
    ASSERT_EQ(picking_->finished.size(), 1u);
    ASSERT_EQ(picking_->finished[0].size(), 1u);
    EXPECT_EQ(picking_->finished[0][0], recordAt(*grid, a));
}

TEST_F(ImagePreview, DoubleTapZoomsToFourAtTheTapAndBackAndTheSingleTapRightAfterTogglesNothing) {
    auto owner = std::make_shared<PreviewOwner>();
    owner->pictures.push_back(previewPicture(1000, 1800));
    auto preview = openPreview(false, *owner, owner, 0);
    auto top = preview->topTool();
    auto bottom = preview->buttomTool();
    ASSERT_TRUE(bottom);
    const gfx::Size screen = DeviceQVAdd::screenSize();
    const gfx::Point middle{screen.width / 2, screen.height / 2};

    // A single tap hides both bars in 0.3 s, the next shows them again.
    tap(middle);
    run(700ms);
    EXPECT_DOUBLE_EQ(top->frame().minY(), -top->frame().height());
    EXPECT_DOUBLE_EQ(bottom->frame().minY(), screen.height);
    tap(middle);
    run(700ms);
    EXPECT_DOUBLE_EQ(top->frame().minY(), 0);
    EXPECT_DOUBLE_EQ(bottom->frame().minY(), screen.height - bottom->frame().height());

    auto cell = std::dynamic_pointer_cast<QVImagePreViewCell>(preview->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    auto scroll = cell->scrollView();
    const gfx::Point at{150, 300};
    doubleTap(at);
    run(400ms);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), QVImagePreViewCell::kMaximumZoom);
    // The zoom rect is centred on the tap: the tapped point comes to the middle.
    EXPECT_NEAR(scroll->contentOffset().x, at.x * 4 - screen.width / 2, 0.5);
    EXPECT_NEAR(scroll->contentOffset().y, at.y * 4 - screen.height / 2, 0.5);
    EXPECT_FALSE(cell->canPerformSingleTap());
    tap(middle);
    run(1s);
    EXPECT_DOUBLE_EQ(top->frame().minY(), 0) << "a single tap within 0.5 s of the zoom's end is ignored";
    EXPECT_TRUE(cell->canPerformSingleTap());
    tap(middle);
    run(700ms);
    EXPECT_DOUBLE_EQ(top->frame().minY(), -top->frame().height()) << "later a single tap toggles again";

    doubleTap(at);
    run(400ms);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
    EXPECT_DOUBLE_EQ(cell->imageView()->center().y, screen.height / 2) << "back in the middle";
    EXPECT_DOUBLE_EQ(top->frame().minY(), -top->frame().height()) << "the double tap toggles no bars";
}

TEST_F(ImagePreview, APictureTallerThanTheScreenStartsAtTheTopAndASmallerOneIsCentred) {
    const gfx::Size screen = DeviceQVAdd::screenSize();
    const double fitWidth = screen.width - 10;
    struct Case {
        const char* name;
        int width, height;
        gfx::Rect frame;
        gfx::Size content;
    };
    const double tallHeight = 2000 * fitWidth / 400;
    const double wideHeight = 500 * fitWidth / 1000;
    const Case cases[] = {
        {"tall", 400, 2000, {5, 0, fitWidth, tallHeight}, {fitWidth, tallHeight}},
        {"wide", 1000, 500, {5, (screen.height - wideHeight) / 2, fitWidth, wideHeight}, {fitWidth, wideHeight}},
        {"small", 100, 80, {(fitWidth - 100) / 2, (screen.height - 80) / 2, 100, 80}, screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = std::make_shared<QVImagePreViewCell>(gfx::Rect{0, 0, screen.width, screen.height});
        cell->setQvAsset(previewPicture(c.width, c.height));
        EXPECT_EQ(cell->imageView()->frame(), c.frame);
        EXPECT_EQ(cell->scrollView()->contentSize(), c.content);
        EXPECT_EQ(cell->scrollView()->contentOffset(), (gfx::Point{0, 0}));
        EXPECT_DOUBLE_EQ(cell->scrollView()->maximumZoomScale(), 4);
    }
}

}  // namespace
