// A screen of the image helpers in the offscreen window: a GIF playing, a
// blurred picture, a tinted icon, a rounded avatar on a shadowed card and a
// view half-way through an animation, all on the virtual clock. Writes the
// screenshot (and to $QV_SCREENSHOT_DIR when set) and checks its pixels.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/Tools/Category/ImageAdditions.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "app/Tools/QVGIFImage.h"
#include "app/Tools/testing/TestGif.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr gfx::Color kBackdrop = gfx::Color::fromRgb(0xEEEEEE);
constexpr gfx::Color kRed{0.9, 0.2, 0.25}, kGreen{0.2, 0.75, 0.35}, kBlue{0.2, 0.4, 0.9};
constexpr gfx::Color kOrange = gfx::Color::fromRgb(0xFF8A00);
constexpr gfx::Color kPink = gfx::Color::fromRgb(0xFF4F79);
constexpr gfx::Color kNavy = gfx::Color::fromRgb(0x1F2A44);
constexpr gfx::Color kSun = gfx::Color::fromRgb(0xFFD23F);

// Four quarters of strong colours, blurred so that their edges run together.
std::shared_ptr<gfx::Image> blurredQuarters() {
    auto sharp = ImageQVAdd::imageWithSize({150, 120}, [](gfx::Context& context) {
        context.setFillColor(kNavy);
        context.fillRect({0, 0, 75, 60});
        context.setFillColor(kSun);
        context.fillRect({75, 0, 75, 60});
        context.setFillColor(kPink);
        context.fillRect({0, 60, 75, 60});
        context.setFillColor(kGreen);
        context.fillRect({75, 60, 75, 60});
    });
    return ImageQVAdd::blurredImageWithRadius(sharp, 6);
}

class ImageViewsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Screen::main().bounds());
        window->setBackgroundColor(kBackdrop);
        host = ui::OffscreenHost::create();
        host->setWindow(window);
    }
    void TearDown() override { host->stop(); }

    // The screen's pixel under a point.
    gfx::Color at(double x, double y) const {
        const double scale = host->compositor()->scale();
        return host->compositor()->bitmap().pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }

    void saveScreenshot(const char* name) {
        const gfx::Bitmap& frame = host->compositor()->bitmap();
        ASSERT_TRUE(frame.writePng(folder / name));
        EXPECT_TRUE(std::filesystem::file_size(folder / name) > 0);
        if (const char* dir = std::getenv("QV_SCREENSHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(frame.writePng(std::filesystem::path(dir) / name));
        }
    }

    base::ScopedVirtualClock clock;
    base::testing::TempFolder folder{"qv-views"};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::OffscreenHost> host;
};

TEST_F(ImageViewsScreen, ShowsTheImageHelpersAtHalfTime) {
    // A GIF of 0.2 s frames: red, green, blue, without end.
    auto gif = QVGIFImage::imageWithData(
        testing_gif::makeGif(48, 48, {{kRed, 20}, {kGreen, 20}, {kBlue, 20}}, 0), 1);
    ASSERT_NE(gif, nullptr);
    auto gifView = QVAnimatedImageView::create(gif);
    gifView->setFrame({20, 40, 120, 120});
    gifView->setCornerRadius(12);
    gifView->setClipsToBounds(true);
    window->addSubview(gifView);

    auto blurred = ui::ImageView::create(blurredQuarters());
    blurred->setFrame({190, 40, 150, 120});
    window->addSubview(blurred);

    auto icon = ImageResource::imageForKey("icon_gift");
    ASSERT_NE(icon, nullptr);
    auto plainIcon = ui::ImageView::create(icon);
    plainIcon->setFrame({20, 200, 64, 64});
    window->addSubview(plainIcon);
    auto tintedIcon = ui::ImageView::create(ImageQVAdd::imageByTintColor(icon, kOrange));
    tintedIcon->setFrame({110, 200, 64, 64});
    window->addSubview(tintedIcon);

    auto card = ui::View::create({40, 310, 295, 140});
    card->setBackgroundColor(gfx::Color::whiteColor());
    card->setCornerRadius(16);
    card->setShadowColor(gfx::Color::blackColor());
    card->setShadowOpacity(0.35);
    card->setShadowRadius(10);
    card->setShadowOffset({0, 6});
    window->addSubview(card);
    auto face = ImageResource::imageForKey("morenFace");
    ASSERT_NE(face, nullptr);
    auto avatar = ui::ImageView::create(
        ImageAdditions::createRoundedRectImage(ImageAdditions::cutIntoImageToSquare(face), {192, 192}, 96));
    avatar->setFrame({20, 22, 96, 96});
    card->addSubview(avatar);
    auto bar = ui::View::create({136, 40, 130, 18});
    bar->setBackgroundColor(kPink);
    bar->setCornerRadius(9);
    card->addSubview(bar);
    auto line = ui::View::create({136, 80, 100, 12});
    line->setBackgroundColor(gfx::Color::fromRgb(0xCCCCCC));
    line->setCornerRadius(6);
    card->addSubview(line);

    auto mover = ui::View::create({20, 520, 60, 60});
    mover->setBackgroundColor(kPink);
    mover->setCornerRadius(30);
    window->addSubview(mover);
    ui::View::animate(1.0, 0, ui::AnimationOptions::CurveLinear, [&] { mover->setCenter({325, 550}); });

    // Half a second of display-link ticks, each letting the GIF's decodes finish.
    const auto start = clock.now();
    while (clock.now() - start < 500ms) {
        clock.advance(std::chrono::microseconds(16667));
        gifView->waitUntilDecodesFinish();
    }
    host->renderFrame();
    saveScreenshot("image-views.png");

    // The GIF shows its third frame.
    EXPECT_EQ(gifView->curIndex(), 2u);
    EXPECT_TRUE(at(80, 100).isClose(kBlue, 2.0 / 255));
    EXPECT_TRUE(at(21, 41).isClose(kBackdrop, 2.0 / 255));  // outside its rounded corner

    // The blur keeps the quarters' middles and mixes their edges.
    EXPECT_TRUE(at(190 + 20, 40 + 20).isClose(kNavy, 3.0 / 255));
    EXPECT_TRUE(at(190 + 130, 40 + 100).isClose(kGreen, 3.0 / 255));
    const gfx::Color edge = at(190 + 75, 40 + 30);
    EXPECT_GT(edge.red, kNavy.red + 0.2);
    EXPECT_LT(edge.red, kSun.red - 0.2);

    // The tinted icon is its shape in orange; around it the backdrop shows.
    EXPECT_TRUE(at(110 + 32, 200 + 44).isClose(kOrange, 2.0 / 255));
    EXPECT_TRUE(at(110 + 1, 200 + 1).isClose(kBackdrop, 2.0 / 255));
    EXPECT_FALSE(at(20 + 32, 200 + 44).isClose(kOrange, 0.1));  // the untinted one keeps its colours

    // The card: white inside, rounded, with a shadow below and none far away.
    EXPECT_TRUE(at(300, 420).isClose(gfx::Color::whiteColor(), 1.0 / 255));
    EXPECT_LT(at(41, 311).red, 0.95);  // outside the rounded corner
    const gfx::Color shadow = at(187, 456);
    EXPECT_LT(shadow.red, kBackdrop.red - 0.05);
    EXPECT_TRUE(at(187, 500).isClose(kBackdrop, 2.0 / 255));
    // The avatar is a circle: its frame's corner shows the card.
    EXPECT_TRUE(at(40 + 20 + 2, 310 + 22 + 2).isClose(gfx::Color::whiteColor(), 2.0 / 255));
    EXPECT_TRUE(at(40 + 20 + 48, 310 + 22 + 20).isClose(kSun, 0.1));

    // Half-way: the moving dot's centre is at x 187.5, neither at its start nor its end.
    EXPECT_NEAR(mover->presentationState().position.x, 187.5, 1);
    EXPECT_TRUE(at(187, 550).isClose(kPink, 2.0 / 255));
    EXPECT_TRUE(at(50, 550).isClose(kBackdrop, 2.0 / 255));
    EXPECT_TRUE(at(325, 550).isClose(kBackdrop, 2.0 / 255));
}

} // namespace
