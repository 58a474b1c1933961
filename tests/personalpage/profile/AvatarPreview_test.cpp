// The avatar preview: its choice, saving into the photo library and the avatar change's start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVImageCropViewController.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerViewController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoGroupDataSource.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerView.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/PersonalPage/Profile/QVPersonalPageHeadPVWViewController.h"
#include "app/PersonalPage/QVPersonalInfoDetailView.h"
#include "app/PersonalPage/QVPersonalInfoView.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/URL.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/media/PhotoAsset.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/me/MeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using me_testing::kLongWait;
using testing_support::runUntil;

class AvatarPreview : public me_testing::MeScreenTest {
protected:
    void SetUp() override {
        MeScreenTest::SetUp();
        library_ = std::filesystem::temp_directory_path() /
                   ("qv-avatar-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(library_);
        std::filesystem::create_directories(library_);
        media::PhotoLibrary::setDefaultRoot(library_);
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
    }
    void TearDown() override {
        std::filesystem::permissions(library_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(library_);
        media::PhotoLibrary::setDefaultRoot({});
        QVPhotoGroupDataSource::resetSharedLibraryForTesting();
        MeScreenTest::TearDown();
    }
    std::shared_ptr<QVPersonalPageHeadPVWViewController> open(const std::string& anchor, bool withPicture) {
        auto preview = std::make_shared<QVPersonalPageHeadPVWViewController>();
        preview->anchorID = anchor;
        if (withPicture) {
            gfx::Bitmap bitmap(60, 60);
            bitmap.fill(gfx::Color::fromRgb(0x3366cc));
            preview->needImg = gfx::Image::withBitmap(std::move(bitmap));
        }
        push(preview);
        return preview;
    }
    static std::vector<std::string> titles(const ui::ActionSheet& sheet) {
        std::vector<std::string> out;
        for (int i = 0; i < sheet.numberOfButtons(); ++i) out.push_back(sheet.buttonTitleAtIndex(i));
        return out;
    }
    static int indexOf(const ui::ActionSheet& sheet, const std::string& title) {
        for (int i = 0; i < sheet.numberOfButtons(); ++i) {
            if (sheet.buttonTitleAtIndex(i) == title) return i;
        }
        return -1;
    }
    std::size_t savedPictures() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(library_))
            count += entry.path().extension() == ".png";
        return count;
    }

    std::filesystem::path library_;
};

TEST_F(AvatarPreview, OneChoiceAtATimeAndOnlyOwnAvatarsChange) {
    signInAs("10101");
    auto own = open("10101", true);
    EXPECT_EQ(own->title(), "个人头像");
    gfx::Rect picture = own->picImgView()->frame();
    EXPECT_EQ(picture.size.width, picture.size.height);
    own->showShadow(true);
    EXPECT_FALSE(own->sheet()) << "the end of a press opens nothing";
    own->showShadow();
    auto sheet = own->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(titles(*sheet), (std::vector<std::string>{"更改头像", "保存图片", "取消"}));
    own->showShadow();
    EXPECT_EQ(own->sheet(), sheet) << "the bar item does nothing while a choice is open";
    own->clickedButtonAtIndex(*sheet, indexOf(*sheet, "取消"));
    EXPECT_FALSE(own->isSheetBegin());

    own->showShadow();
    sheet = own->sheet();
    own->clickedButtonAtIndex(*sheet, indexOf(*sheet, "更改头像"));
    own->didDismissWithButtonIndex(*sheet, indexOf(*sheet, "更改头像"));
    EXPECT_EQ(own->shadowView()->alpha(), 0) << "cleared at once";
    testing_support::runMainQueueDry();
    auto shown = navigation_->presentedViewController() ? navigation_->presentedViewController() : own->presentedViewController();
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationController>(shown)) << "the picker comes in a navigation controller";
    EXPECT_FALSE(own->isSheetBegin()) << "ready again once the picker closes";

    auto other = open("10001", true);
    other->showShadow();
    ASSERT_TRUE(other->sheet());
    EXPECT_EQ(titles(*other->sheet()), (std::vector<std::string>{"保存图片", "取消"}));
}

TEST_F(AvatarPreview, SavingWritesAPictureOrSaysWhyNot) {
    signInAs("10101");
    struct Case {
        bool picture;
        bool readOnly;
        std::string toast;
        std::size_t files;
    } cases[] = {
        {true, false, "保存成功", 1},
        {false, false, "保存失败,请检查设置>隐私>照片", 1},
        {true, true, "保存失败,请检查设置>隐私>照片", 1},
    };
    for (const auto& c : cases) {
        std::filesystem::permissions(library_, c.readOnly ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                                                          : std::filesystem::perms::owner_all);
        auto preview = open("10001", c.picture);
        preview->showShadow();
        auto sheet = preview->sheet();
        ASSERT_TRUE(sheet);
        preview->clickedButtonAtIndex(*sheet, indexOf(*sheet, "保存图片"));
        EXPECT_EQ(hudText(*preview->view()), c.toast);
        EXPECT_FALSE(preview->isSheetBegin());
        std::filesystem::permissions(library_, std::filesystem::perms::owner_all);
        EXPECT_EQ(savedPictures(), c.files);
    }
}

TEST_F(AvatarPreview, AnUploadedAvatarReachesThePagesHeaderAndThePreviewLeaves) {
    signInAs("10101");
    gfx::Bitmap picture(1200, 900);
    picture.fill(gfx::Color::fromRgb(0xcc6633));
    auto jpeg = gfx::encodeJpeg(picture, 0.7);
    ASSERT_TRUE(jpeg);
    std::filesystem::create_directories(library_ / "Camera Roll");
    std::ofstream(library_ / "Camera Roll" / "new-face.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));

    auto page = std::make_shared<QVPersonalPageViewController>();
    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = "10101";
    page->setEnterInfo(info);
    push(page);
    const auto& header = page->infoView()->detailView();
    ASSERT_TRUE(runUntil([&] { return !header->headImageView()->imageURL().empty(); }, kLongWait))
        << "the page's own record arrives";
    const std::string before = header->headImageView()->imageURL();
    const std::size_t uploadsBefore = requests("v3/user/up_head_photo");

    header->didClickImgBtn();
    std::shared_ptr<QVPersonalPageHeadPVWViewController> preview;
    ASSERT_TRUE(runUntil([&] {
        preview = std::dynamic_pointer_cast<QVPersonalPageHeadPVWViewController>(navigation_->topViewController());
        return preview != nullptr;
    }, kLongWait));
    preview->showShadow();
    auto sheet = preview->sheet();
    ASSERT_TRUE(sheet);
    preview->clickedButtonAtIndex(*sheet, indexOf(*sheet, "更改头像"));
    preview->didDismissWithButtonIndex(*sheet, indexOf(*sheet, "更改头像"));

    std::shared_ptr<QVImagePickerViewController> picker;
    std::shared_ptr<ui::NavigationController> shown;
    ASSERT_TRUE(runUntil([&] {
        shown = std::dynamic_pointer_cast<ui::NavigationController>(
            navigation_->presentedViewController() ? navigation_->presentedViewController() : preview->presentedViewController());
        picker = shown ? std::dynamic_pointer_cast<QVImagePickerViewController>(shown->viewControllers().front()) : nullptr;
        return picker && picker->pickerView()->listView()->assetsGroup() &&
               !picker->pickerView()->listView()->assets().empty();
    }, kLongWait)) << "the picker lists the library";
    int item = -1;
    auto& assets = picker->pickerView()->listView()->assets();
    for (std::size_t i = 0; i < assets.size(); ++i) {
        auto record = std::dynamic_pointer_cast<QVALAsset>(assets[i]);
        if (record && record->asset() && record->asset()->fileName() == "new-face.jpg") item = static_cast<int>(i);
    }
    ASSERT_GE(item, 0);
    picker->pickerView()->listView()->selectItem(item);
    std::shared_ptr<QVImageCropViewController> crop;
    ASSERT_TRUE(runUntil([&] {
        crop = std::dynamic_pointer_cast<QVImageCropViewController>(shown->topViewController());
        return crop != nullptr;
    }, kLongWait)) << "a picture of 1200 x 900 goes on to the square crop";
    crop->cropImage();

    ASSERT_TRUE(runUntil([&] { return navigation_->topViewController() == page; }, kLongWait))
        << "the preview leaves once the upload is taken";
    EXPECT_EQ(requests("v3/user/up_head_photo"), uploadsBefore + 1);
    auto profile = QVProfile::currentProfile();
    ASSERT_TRUE(profile && profile->avatarURL);
    const std::string uploaded = profile->avatarURL->absoluteString();
    EXPECT_NE(uploaded, before);
    EXPECT_TRUE(runUntil([&] { return header->headImageView()->imageURL() == uploaded; }, kLongWait))
        << "the page reloads its record and its header shows the new avatar";
    EXPECT_TRUE(runUntil([&] { return !navigation_->presentedViewController() && !preview->presentedViewController(); },
                         kLongWait))
        << "the picker goes too";
}

} // namespace
