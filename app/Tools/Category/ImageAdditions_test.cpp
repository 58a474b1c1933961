#include "app/Tools/Category/ImageAdditions.h"

#include <gtest/gtest.h>

#include "app/Tools/Category/ImageCutScreen.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using gfx::ImageOrientation;

const gfx::Color kAdditionsRed{1, 0, 0}, kAdditionsGreen{0, 1, 0}, kAdditionsBlue{0, 0, 1};

std::shared_ptr<gfx::Image> solid(int width, int height, const gfx::Color& color, double scale = 1,
                                  ImageOrientation orientation = ImageOrientation::Up) {
    gfx::Bitmap bitmap(width, height);
    bitmap.fill(color);
    return gfx::Image::withBitmap(std::move(bitmap), scale, orientation);
}

// Red everywhere but a green pixel in the stored top-left corner, so a test can see where it went.
std::shared_ptr<gfx::Image> marked(int width, int height, ImageOrientation orientation) {
    gfx::Bitmap bitmap(width, height);
    bitmap.fill(kAdditionsRed);
    bitmap.setPixel(0, 0, kAdditionsGreen);
    return gfx::Image::withBitmap(std::move(bitmap), 1, orientation);
}

// Columns 0-9 blue, 10-19 green, the rest red: cuts show where they came from.
std::shared_ptr<gfx::Image> banded(int width, int height) {
    gfx::Bitmap bitmap(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) bitmap.setPixel(x, y, x < 10 ? kAdditionsBlue : x < 20 ? kAdditionsGreen : kAdditionsRed);
    return gfx::Image::withBitmap(std::move(bitmap), 1);
}

gfx::Color additionsPixel(const std::shared_ptr<gfx::Image>& image, int x, int y) { return image->bitmap().pixel(x, y); }

TEST(ImageAdditionsTest, LongWideAndSuperRatioTests) {
    struct Case {
        int width, height;
        bool longwide, superRatio;
    };
    const Case cases[] = {
        {10, 30, false, true},  // ratio 3: only over 2.9
        {31, 10, true, true},   {10, 29, false, false}, {20, 10, false, false}, {30, 10, false, true},
    };
    for (const auto& c : cases) {
        auto image = solid(c.width, c.height, kAdditionsRed);
        EXPECT_EQ(ImageAdditions::isLongwidePhoto(image), c.longwide) << c.width << "x" << c.height;
        EXPECT_EQ(ImageAdditions::isSuperRatioImage(image), c.superRatio) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(ImageAdditions::isLongwidePhoto(nullptr));
    EXPECT_FALSE(ImageAdditions::isSuperRatioImage(nullptr));
}

TEST(ImageAdditionsTest, BoundedSizeHoldsTheShorterSideOfLongPhotos) {
    struct Case {
        gfx::Size size;
        int bound;
        gfx::Size expected;
    };
    const Case cases[] = {
        {{1000, 3000}, 1600, {1000, 3000}},  // shorter side under the bound: the bound becomes 3000
        {{2000, 7000}, 1600, {1600, 5600}},  // the bound becomes 1600 × 3.5
        {{7000, 2000}, 1600, {5600, 1600}},
        {{1000, 800}, 720, {720, 576}},
        {{800, 1000}, 720, {576, 720}},
        {{700, 700}, 720, {700, 700}},
        {{1001, 1000}, 720, {720, 719}},  // 719.28 rounds to the nearest
    };
    for (const auto& c : cases) {
        const gfx::Size got = ImageAdditions::boundedPixelSize(c.size, c.size, c.bound);
        EXPECT_EQ(got.width, c.expected.width) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(got.height, c.expected.height) << c.size.width << "x" << c.size.height;
    }
}

TEST(ImageAdditionsTest, CompressBoundsLargePhotosOnly) {
    auto small = solid(700, 700, kAdditionsRed);
    EXPECT_EQ(ImageAdditions::compressImageIfNeed(small), small);
    EXPECT_EQ(ImageAdditions::compressImageIfNeed(nullptr), nullptr);

    auto large = solid(1000, 800, kAdditionsRed);
    auto bounded = ImageAdditions::compressImageIfNeed(large);
    ASSERT_NE(bounded, nullptr);
    EXPECT_EQ(bounded->pixelSize(), (gfx::Size{720, 576}));
    EXPECT_EQ(bounded->scale(), 1);
    EXPECT_TRUE(additionsPixel(bounded, 360, 288).isClose(kAdditionsRed));
    EXPECT_TRUE(additionsPixel(bounded, 719, 575).isClose(kAdditionsRed));

    // A long photo at scale 2 keeps its shorter side at the super-ratio bound.
    auto tall = solid(20, 60, kAdditionsRed, 0.01);  // 2000 × 6000 points
    auto tallBounded = ImageAdditions::compressImageIfNeed(tall);
    ASSERT_NE(tallBounded, nullptr);
    EXPECT_EQ(tallBounded->pixelSize(), (gfx::Size{20, 60}));  // within the 4800-pixel bound
}

// Where the stored top-left pixel shows once the picture is upright.
struct OrientationCase {
    ImageOrientation orientation;
    gfx::Size upright;   // from stored 4 × 2 pixels
    gfx::Point marker;   // where the stored top-left pixel lands
};
const OrientationCase kOrientations[] = {
    {ImageOrientation::Up, {4, 2}, {0, 0}},
    {ImageOrientation::Down, {4, 2}, {3, 1}},
    {ImageOrientation::UpMirrored, {4, 2}, {3, 0}},
    {ImageOrientation::DownMirrored, {4, 2}, {0, 1}},
    {ImageOrientation::Right, {2, 4}, {1, 0}},  // turned clockwise to show
    {ImageOrientation::Left, {2, 4}, {0, 3}},   // turned counter-clockwise
    {ImageOrientation::LeftMirrored, {2, 4}, {0, 0}},
    {ImageOrientation::RightMirrored, {2, 4}, {1, 3}},
};

TEST(ImageAdditionsTest, ScaleAndRotateDrawsEveryOrientationUpright) {
    for (const auto& c : kOrientations) {
        auto result = ImageAdditions::scaleAndRotateImage(marked(4, 2, c.orientation), 100);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->orientation(), ImageOrientation::Up);
        EXPECT_EQ(result->pixelSize(), c.upright) << static_cast<int>(c.orientation);
        EXPECT_TRUE(additionsPixel(result, static_cast<int>(c.marker.x), static_cast<int>(c.marker.y)).isClose(kAdditionsGreen))
            << static_cast<int>(c.orientation);
    }
    auto invalid = marked(4, 2, ImageOrientation::Up)->withOrientation(static_cast<ImageOrientation>(9));
    EXPECT_EQ(ImageAdditions::scaleAndRotateImage(invalid, 100), nullptr);
}

TEST(ImageAdditionsTest, FixOrientationRedrawsUpright) {
    auto upright = marked(4, 2, ImageOrientation::Up);
    EXPECT_EQ(ImageAdditions::fixOrientation(upright), upright);
    for (const auto& c : kOrientations) {
        if (c.orientation == ImageOrientation::Up) continue;
        auto fixed = ImageAdditions::fixOrientation(marked(4, 2, c.orientation));
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->orientation(), ImageOrientation::Up);
        EXPECT_EQ(fixed->scale(), 1);
        EXPECT_EQ(fixed->pixelSize(), c.upright);
        EXPECT_TRUE(additionsPixel(fixed, static_cast<int>(c.marker.x), static_cast<int>(c.marker.y)).isClose(kAdditionsGreen))
            << static_cast<int>(c.orientation);
    }
}

TEST(ImageAdditionsTest, ScalingHelpers) {
    auto image = solid(20, 10, kAdditionsRed, 2);  // 10 × 5 points
    auto stretched = ImageAdditions::scaleImage(image, gfx::Size{30, 30}, 3);
    ASSERT_NE(stretched, nullptr);
    EXPECT_EQ(stretched->pixelSize(), (gfx::Size{90, 90}));
    EXPECT_TRUE(additionsPixel(stretched, 89, 89).isClose(kAdditionsRed));
    EXPECT_EQ(ImageAdditions::scaleImage(nullptr, gfx::Size{30, 30}, 1), nullptr);

    auto doubled = ImageAdditions::scaleImageForImage(image, 2.0f);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->pixelSize(), (gfx::Size{20, 10}));
    EXPECT_EQ(doubled->scale(), 1);

    // Fitted by pixels: 200 × 100 into 100 × 100 is 100 × 50, 25 from the top.
    auto fitted = ImageAdditions::scaleToSize(solid(200, 100, kAdditionsRed), {100, 100});
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->pixelSize(), (gfx::Size{100, 100}));
    EXPECT_EQ(additionsPixel(fitted, 50, 20).alpha, 0);
    EXPECT_TRUE(additionsPixel(fitted, 50, 26).isClose(kAdditionsRed));
    EXPECT_TRUE(additionsPixel(fitted, 50, 73).isClose(kAdditionsRed));
    EXPECT_EQ(additionsPixel(fitted, 50, 80).alpha, 0);
}

TEST(ImageAdditionsTest, CutsTakePixelRectangles) {
    auto image = banded(40, 20);
    // Rounded outwards to whole pixels: columns 9...12.
    auto clipped = ImageAdditions::clipImage(image, {9.5, 0, 3, 5});
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->pixelSize(), (gfx::Size{4, 5}));
    EXPECT_TRUE(additionsPixel(clipped, 0, 0).isClose(kAdditionsBlue));
    EXPECT_TRUE(additionsPixel(clipped, 1, 0).isClose(kAdditionsGreen));
    EXPECT_EQ(ImageAdditions::clipImage(image, {50, 0, 5, 5}), nullptr);
    EXPECT_EQ(ImageAdditions::clipImage(nullptr, {0, 0, 5, 5}), nullptr);

    // A cut that came out a pixel wider is taken again one narrower.
    auto sub = ImageAdditions::getSubImage(image, 2, {9.5, 0, 2, 4});
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pixelSize(), (gfx::Size{2, 4}));
    EXPECT_EQ(sub->scale(), 2);
    EXPECT_TRUE(additionsPixel(sub, 0, 0).isClose(kAdditionsBlue));
    EXPECT_TRUE(additionsPixel(sub, 1, 0).isClose(kAdditionsGreen));
}

TEST(ImageAdditionsTest, SquaresAndNormalisedLongPhotos) {
    // Portrait: the top square; landscape: the middle one.
    auto portrait = ImageAdditions::cutIntoImageToSquare(banded(30, 50));
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->pixelSize(), (gfx::Size{30, 30}));
    EXPECT_TRUE(additionsPixel(portrait, 0, 0).isClose(kAdditionsBlue));
    auto landscape = ImageAdditions::cutIntoImageToSquare(banded(50, 30));
    ASSERT_NE(landscape, nullptr);
    EXPECT_EQ(landscape->pixelSize(), (gfx::Size{30, 30}));
    EXPECT_TRUE(additionsPixel(landscape, 0, 0).isClose(kAdditionsGreen));  // starts at column 10
    EXPECT_TRUE(additionsPixel(landscape, 10, 0).isClose(kAdditionsRed));
    auto square = banded(30, 30);
    EXPECT_EQ(ImageAdditions::cutIntoImageToSquare(square), square);

    auto wide = ImageAdditions::longwidePhotoToNormal(banded(100, 20));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->pixelSize(), (gfx::Size{40, 20}));
    auto tall = ImageAdditions::longwidePhotoToNormal(banded(20, 100));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->pixelSize(), (gfx::Size{20, 40}));
    EXPECT_EQ(ImageAdditions::longwidePhotoToNormal(nullptr), nullptr);
}

TEST(ImageAdditionsTest, ScreenSizedCuts) {
    const double c = ui::Screen::main().scale();
    // Covering 50 × 50 points: the portrait picture is scaled to the width and cut in its middle.
    auto covered = ImageAdditions::middleScaleImage(banded(static_cast<int>(50 * c), static_cast<int>(100 * c)),
                                                    {50, 50});
    ASSERT_NE(covered, nullptr);
    EXPECT_EQ(covered->size(), (gfx::Size{50, 50}));
    EXPECT_EQ(covered->scale(), c);

    // Small pictures stay as they are; large ones are scaled and cut to the target.
    auto small = banded(80, 60);
    EXPECT_EQ(ImageAdditions::suitableScaleImage(small, {100, 100}), small);
    auto large = ImageAdditions::suitableScaleImage(banded(300, 200), {100, 100});
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->size(), (gfx::Size{100, 100}));
    EXPECT_EQ(ImageAdditions::suitableScaleImage(nullptr, {100, 100}), nullptr);
}

TEST(ImageAdditionsTest, ImageSizeWithDataReadsHeadersOnly) {
    auto png = solid(37, 21, kAdditionsRed)->pngData();
    ASSERT_TRUE(png);
    EXPECT_EQ(ImageAdditions::imageSizeWithData(*png), (gfx::Size{37, 21}));
    const std::uint8_t junk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_EQ(ImageAdditions::imageSizeWithData(junk), (gfx::Size{0, 0}));
    EXPECT_EQ(ImageAdditions::imageSizeWithData({}), (gfx::Size{0, 0}));
    std::vector<std::uint8_t> truncated(png->begin(), png->begin() + 12);
    EXPECT_EQ(ImageAdditions::imageSizeWithData(truncated), (gfx::Size{0, 0}));
}

TEST(ImageAdditionsTest, StretchableSkinImagesStretchFromTheMiddle) {
    auto stretchable = ImageAdditions::middleStretchableImageWithKey("bubble_bg");
    ASSERT_NE(stretchable, nullptr);
    EXPECT_TRUE(stretchable->isResizable());
    EXPECT_EQ(stretchable->leftCapWidth(), static_cast<int>(stretchable->size().width / 2));
    EXPECT_EQ(stretchable->topCapHeight(), static_cast<int>(stretchable->size().height / 2));
    EXPECT_EQ(ImageAdditions::middleStretchableImageWithKey("no_such_key"), nullptr);
    EXPECT_EQ(ImageAdditions::middleStretchableImageWithOutSupportSkin("no_such_image.png"), nullptr);
}

TEST(ImageAdditionsTest, RoundedRectImageClipsTheCorners) {
    auto image = solid(40, 40, kAdditionsRed, 2);  // 20 × 20 points
    auto rounded = ImageAdditions::createRoundedRectImage(image, {40.7, 40.2}, 10);
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->pixelSize(), (gfx::Size{40, 40}));
    EXPECT_EQ(rounded->scale(), 1);
    EXPECT_EQ(additionsPixel(rounded, 0, 0).alpha, 0);
    EXPECT_EQ(additionsPixel(rounded, 39, 39).alpha, 0);
    EXPECT_TRUE(additionsPixel(rounded, 20, 20).isClose(kAdditionsRed));
    EXPECT_TRUE(additionsPixel(rounded, 20, 0).isClose(kAdditionsRed));

    auto square = ImageAdditions::createRoundedRectImage(image, {40, 40}, 0);
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(additionsPixel(square, 0, 0).isClose(kAdditionsRed));
    EXPECT_EQ(ImageAdditions::createRoundedRectImage(nullptr, {40, 40}, 4), nullptr);
}

TEST(ImageAdditionsTest, ButtonImageShowsItsShadowStripBelowTheFace) {
    const double g = static_cast<int>(ui::Screen::main().scale());
    auto button = ImageAdditions::imageForRHCButton(kAdditionsRed, kAdditionsBlue, kAdditionsGreen, 4, 1, {0, 0, 100, 40});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->scale(), 1);
    EXPECT_EQ(button->pixelSize(), (gfx::Size{100 * g, 42 * g}));
    const int middle = static_cast<int>(50 * g);
    EXPECT_TRUE(additionsPixel(button, middle, static_cast<int>(20 * g)).isClose(kAdditionsRed));
    EXPECT_TRUE(additionsPixel(button, middle, 0).isClose(kAdditionsBlue));                              // the face's border
    EXPECT_TRUE(additionsPixel(button, middle, static_cast<int>(41 * g)).isClose(kAdditionsGreen));      // the strip below
}

TEST(ImageCutScreenTest, CutsViewsAndTheKeyWindow) {
    const double c = ui::Screen::main().scale();
    auto view = ui::View::create({5, 5, 10, 8});
    view->setBackgroundColor(kAdditionsBlue);
    auto cut = ImageCutScreen::cutFromView(view);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->size(), (gfx::Size{10, 8}));
    EXPECT_EQ(cut->scale(), c);
    EXPECT_TRUE(additionsPixel(cut, 1, 1).isClose(kAdditionsBlue));
    EXPECT_EQ(ImageCutScreen::cutFromView(nullptr), nullptr);

    auto window = ui::Window::create({0, 0, 30, 20});
    window->setBackgroundColor(kAdditionsGreen);
    window->makeKeyAndVisible();
    auto screen = ImageCutScreen::cutScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->size(), (gfx::Size{30, 20}));
    EXPECT_TRUE(additionsPixel(screen, 0, 0).isClose(kAdditionsGreen));
}

} // namespace
