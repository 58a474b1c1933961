#include "app/LaunchScreen/QVLUtility.h"

#include <gtest/gtest.h>

#include <array>

#include "app/Tools/Category/CommonFunc.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"

namespace {

TEST(QVLUtilityTest, TheHashFoldReturnsASingleValueUnmixedAndFoldsLongerLists) {
    const std::array<std::uint64_t, 1> one{0xDEADBEEFull};
    EXPECT_EQ(QVLUtility::hashWithIntegerArray(one), 0xDEADBEEFull);
    EXPECT_EQ(QVLUtility::hashWithIntegerArray(std::span<const std::uint64_t>{}), 0u);
    const std::array<std::uint64_t, 3> three{1, 2, 3};
    std::uint64_t folded = QVLUtility::hashWithIntegerAndInteger(QVLUtility::hashWithIntegerAndInteger(1, 2), 3);
    EXPECT_EQ(QVLUtility::hashWithIntegerArray(three), folded);
    // The mix itself, by its steps.
    std::uint64_t k = 42;
    k = ~k + (k << 18);
    k ^= k >> 31;
    k *= 21;
    k ^= k >> 11;
    k += k << 6;
    k ^= k >> 22;
    EXPECT_EQ(QVLUtility::hashWithLong(42), k);
}

TEST(QVLUtilityTest, ATypedReadGivesTheDefaultForAValueOfAnotherClass) {
    auto dictionary = base::Dictionary::make({{"n", base::Number::make(3)}, {"s", base::String::make("x")}});
    auto fallback = base::String::make("default");
    EXPECT_EQ(QVLUtility::dictionaryObjectForKey<base::String>(dictionary.get(), "n", fallback), fallback);
    EXPECT_EQ(QVLUtility::dictionaryObjectForKey<base::String>(dictionary.get(), "s")->utf8(), "x");
    EXPECT_FALSE(QVLUtility::dictionaryObjectForKey<base::String>(dictionary.get(), "missing"));
    EXPECT_FALSE(QVLUtility::dictionaryObjectForKey<base::String>(nullptr, "s"));
}

TEST(QVLUtilityTest, OrientationsAndSizeTextsReadAsTheLaunchImagesNameThem) {
    EXPECT_EQ(QVLUtility::orientationStringWithNumber(1), "portrait");
    EXPECT_EQ(QVLUtility::orientationStringWithNumber(2), "portrait");
    EXPECT_EQ(QVLUtility::orientationStringWithNumber(3), "landscape");
    EXPECT_EQ(QVLUtility::orientationStringWithNumber(0), "landscape");
    EXPECT_EQ(QVLUtility::sizeFromString("{375, 667}"), std::make_pair(375.0, 667.0));
    EXPECT_EQ(QVLUtility::sizeFromString("{320,568}"), std::make_pair(320.0, 568.0));
    EXPECT_FALSE(QVLUtility::sizeFromString("375x667"));
    EXPECT_FALSE(QVLUtility::sizeFromString("{a, 1}"));
}

TEST(QVLUtilityTest, TheBundleHasAPortraitLaunchImageForThisScreenAndNoLandscapeOne) {
    EXPECT_EQ(QVLUtility::deviceSubtype(), "667h");
    EXPECT_EQ(QVLUtility::launchImageNameWithOrientation(1), "LaunchImage-800-667h");
    EXPECT_FALSE(QVLUtility::launchImageNameWithOrientation(3));
    auto path = QVLUtility::qv_ls_launchImagePath();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename(), "LaunchImage-800-667h@2x.png");
}

TEST(QVLUtilityTest, TheSkipAndStartButtonsTakeTheSizeOfTheirImages) {
    auto skip = QVLUtility::skipButton();
    auto start = QVLUtility::startButton();
    EXPECT_EQ(skip->frame(), (gfx::Rect{0, 0, 49, 30}));
    EXPECT_EQ(start->frame(), (gfx::Rect{0, 0, 251, 47}));
    EXPECT_TRUE(skip->backgroundImageForState(ui::ControlState::Highlighted));
    EXPECT_TRUE(skip->currentTitle().empty());
}

} // namespace
