#include "app/FansGroup/PhotoPicker/QVImageCropViewController.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"
#include "tests/support/MainLoopWait.h"

namespace {

class ImageCropTestDelegate : public QVImageCropViewControllerDelegate {
public:
    void imageCropViewControllerDidCropImage(QVImageCropViewController&, const std::shared_ptr<gfx::Image>& image,
                                             const gfx::Rect& rect) override {
        cropped = image;
        cropRect = rect;
        ++calls;
    }
    std::shared_ptr<gfx::Image> cropped;
    gfx::Rect cropRect;
    int calls = 0;
};

// Left half red, right half blue, 1200 × 900 pixels.
std::shared_ptr<gfx::Image> imageCropTestPicture() {
    gfx::Bitmap picture(1200, 900);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1200; ++x) picture.setPixel(x, y, x < 600 ? gfx::Color(1, 0, 0) : gfx::Color(0, 0, 1));
    return gfx::Image::withBitmap(std::move(picture));
}

TEST(QVImageCropViewControllerTest, TheSquareStaysCoveredAndTheCutComesBackOnTheMainQueue) {
    auto screen = QVImageCropViewController::create(imageCropTestPicture());
    auto delegate = std::make_shared<ImageCropTestDelegate>();
    screen->setDelegate(delegate);
    screen->view()->setFrame({0, 0, 375, 667});
    screen->view()->layoutIfNeeded();
    screen->viewDidLayoutSubviews();
    EXPECT_EQ(screen->title(), "选择裁剪范围");
    EXPECT_EQ(screen->maskRect(), (gfx::Rect{0, 146, 375, 375}));
    EXPECT_EQ(screen->imageFrame(), (gfx::Rect{-62.5, 146, 500, 375}));
    EXPECT_EQ(screen->cropRect(), (gfx::Rect{150, 0, 900, 900}));

    struct Move {
        gfx::Point delta;
        double cropX;
    };
    for (const Move& move : {Move{{100, 40}, 0}, Move{{-1000, -30}, 300}, Move{{62.5, 0}, 150}}) {
        screen->moveImageBy(move.delta);
        EXPECT_DOUBLE_EQ(screen->cropRect().minX(), move.cropX);
        EXPECT_DOUBLE_EQ(screen->cropRect().minY(), 0) << "no room to move up or down";
    }
    // Shrinking cannot uncover the square; growing cuts a smaller piece.
    screen->scaleImageBy(0.5, {187.5, 333.5});
    EXPECT_EQ(screen->imageFrame().size, (gfx::Size{500, 375}));
    screen->scaleImageBy(2, {187.5, 333.5});
    EXPECT_DOUBLE_EQ(screen->cropRect().width(), 450);

    screen->moveImageBy({1000, 0});
    screen->cropImage();
    ASSERT_TRUE(testing_support::runUntil([&] { return delegate->calls > 0; }));
    ASSERT_TRUE(delegate->cropped);
    EXPECT_EQ(delegate->cropped->bitmap().size(), (gfx::Size{450, 450}));
    EXPECT_EQ(delegate->cropRect.minX(), 0);
    EXPECT_NEAR(delegate->cropped->bitmap().pixel(10, 10).red, 1, 0.01) << "the left, red part";
}

}  // namespace
