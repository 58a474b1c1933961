#include "app/Tools/Managers/ResourceManager.h"

#include <fstream>

#include <gtest/gtest.h>

#include "app/Tools/Category/BundleQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringCurrency.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Bundle.h"
#include "platform/base/Locale.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

namespace {

// An application bundle in a temporary folder with a skin bundle inside.
class SkinFixture : public ::testing::Test {
protected:
    std::filesystem::path skin() const { return folder_.path() / "skin_common.bundle"; }
    void writeImage(const std::filesystem::path& relative, int side) {
        auto path = skin() / relative;
        std::filesystem::create_directories(path.parent_path());
        gfx::Bitmap bitmap(side, side);
        bitmap.fill(gfx::Color::redColor());
        ASSERT_TRUE(bitmap.writePng(path));
    }
    void writeText(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::shared_ptr<base::Bundle> appBundle() { return std::make_shared<base::Bundle>(folder_.path()); }

    base::testing::TempFolder folder_;
};

TEST(BundleQVAddTest, ScaleOrderPutsTheScreenFirst) {
    EXPECT_EQ(BundleQVAdd::allScalesForScreenScale(3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(BundleQVAdd::allScalesForScreenScale(2), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(BundleQVAdd::allScalesForScreenScale(1), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(BundleQVAdd::allScales(), (std::vector<int>{2, 3, 1}));  // the tests' 2x screen
}

TEST_F(SkinFixture, ScaleSuffixesOnATwoTimesScreen) {
    writeImage("Images/icon.png", 10);
    writeImage("Images/icon@2x.png", 20);
    writeImage("Images/icon@3x.png", 30);
    writeImage("Images/plain.png", 10);
    base::Bundle bundle(skin());
    auto icon = ImageResource::imageForKeyInBundle("icon", bundle);
    ASSERT_NE(icon, nullptr);
    EXPECT_DOUBLE_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), (gfx::Size{10, 10}));
    auto plain = ImageResource::imageForKeyInBundle("plain", bundle);
    ASSERT_NE(plain, nullptr);
    EXPECT_DOUBLE_EQ(plain->scale(), 1);
    EXPECT_EQ(ImageResource::imageForKeyInBundle("missing", bundle), nullptr);
    EXPECT_EQ(ImageResource::imageForKeyInBundle("", bundle), nullptr);
    EXPECT_FALSE(BundleQVAdd::pathForScaledResource(bundle, "", "png", "Images"));
}

TEST_F(SkinFixture, LookupOrderOfTheFallbacks) {
    writeImage("Images/both.png", 4);
    {
        auto path = skin() / "Images/both.jpg";
        std::ofstream(path) << "not a picture";
    }
    writeImage("Images/emotions/smile.png", 6);
    writeImage("top@2x.png", 8);
    base::Bundle bundle(skin());
    auto both = ImageResource::imageForKeyInBundle("both", bundle);
    ASSERT_NE(both, nullptr);  // the PNG wins over the JPEG
    auto smile = ImageResource::imageForKeyInBundle("smile", bundle);
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->size(), (gfx::Size{6, 6}));
    auto top = ImageResource::imageForKeyInBundle("top", bundle);
    ASSERT_NE(top, nullptr);
    EXPECT_DOUBLE_EQ(top->scale(), 2);
}

TEST_F(SkinFixture, CachesDecodedImagesUntilAMemoryWarning) {
    writeImage("Images/icon@2x.png", 20);
    ResourceManager manager(appBundle());
    ASSERT_NE(manager.commonBundle(), nullptr);
    auto first = manager.imageForKey("icon");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ImageQVAdd::isImageDecoded(*first));
    EXPECT_EQ(manager.imageForKey("icon"), first);
    EXPECT_EQ(manager.imageForKey("nothing"), nullptr);
    EXPECT_EQ(manager.cachedImageCount(), 1u);  // misses are not cached
    EXPECT_EQ(manager.imageForKey(""), nullptr);

    base::NotificationCenter::defaultCenter().post(base::ApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(manager.cachedImageCount(), 0u);
    auto again = manager.imageForKey("icon");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
}

TEST_F(SkinFixture, MoodsAndStyleConfiguration) {
    writeImage("Images/mood_one@2x.png", 8);
    writeText(skin() / "styleConfig.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>mainColor</key><string>#ff0000</string>"
              "</dict></plist>");
    writeText(folder_.path() / "moodsDesc.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>moodTag</key><integer>7</integer>"
              "<key>moodImageName</key><string>mood_one</string></dict></array></plist>");
    ResourceManager manager(appBundle());
    ASSERT_NE(manager.resStyleCache(), nullptr);
    EXPECT_NE(manager.moodImageKeyForId(7), nullptr);
    EXPECT_EQ(manager.moodImageKeyForId(8), nullptr);
}

TEST_F(SkinFixture, NoSkinBundleGivesNoImages) {
    ResourceManager manager(appBundle());
    EXPECT_EQ(manager.commonBundle(), nullptr);
    EXPECT_EQ(manager.imageForKey("icon"), nullptr);
    EXPECT_EQ(manager.moodImageKeyForId(1), nullptr);
    EXPECT_EQ(manager.resStyleCache(), nullptr);
}

TEST(ResourceManagerTest, TheAppsOwnSkinIsThere) {
    EXPECT_NE(ImageResource::imageForKey("titlebar_back"), nullptr);
    EXPECT_EQ(ImageResource::imageForKey("titlebar_back"), ImageResource::QVImageNamed("titlebar_back"));
    EXPECT_NE(ImageResource::QVEmotionWithName("smile"), nullptr);
    EXPECT_NE(ResourceManager::shareInstance().moodImageKeyForId(1), nullptr);
    EXPECT_NE(ResourceManager::shareInstance().resStyleCache(), nullptr);
}

TEST(StringCurrencyTest, GroupsWholeNumbersAndKeepsFractions) {
    auto previous = base::currentLocaleIdentifier();
    base::setCurrentLocaleIdentifier("en_US");
    EXPECT_EQ(StringCurrency::localizedStringFromNumber("1234567"), "1,234,567");
    EXPECT_EQ(StringCurrency::localizedStringFromNumber("12.5"), "12.5");
    EXPECT_EQ(StringCurrency::localizedStringFromNumber("-1.5"), "-1.5");
    EXPECT_EQ(StringCurrency::localizedStringFromNumber("9007199254740993"), "9,007,199,254,740,993");
    EXPECT_EQ(StringCurrency::localizedStringFromNumber("abc"), "0");
    base::setCurrentLocaleIdentifier(previous);
}

} // namespace
