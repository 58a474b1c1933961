#include "app/Tools/Category/ImageQVAdd.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "app/Tools/testing/TestGif.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CodecSupport.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/base/Data.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/PdfWriter.h"
#include "platform/typeset/testing/EmojiFit.h"
#include "platform/ui/Screen.h"

namespace {

const gfx::Color kQVAddRed{1, 0, 0}, kQVAddGreen{0, 1, 0}, kQVAddBlue{0, 0, 1}, kQVAddWhite{1, 1, 1};

// A 4 × 4 pixel picture at scale 1: red top-left quarter, green top-right,
// blue bottom-left, white bottom-right.
QVImagePtr quarters(int side = 4, double scale = 1) {
    gfx::Bitmap bitmap(side, side);
    const int h = side / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) bitmap.setPixel(x, y, y < h ? (x < h ? kQVAddRed : kQVAddGreen) : (x < h ? kQVAddBlue : kQVAddWhite));
    return gfx::Image::withBitmap(std::move(bitmap), scale);
}

gfx::Color qvAddPixel(const QVImagePtr& image, int x, int y) { return image->bitmap().pixel(x, y); }

TEST(ImageQVAddTest, ColourImagesAndRefusals) {
    EXPECT_EQ(ImageQVAdd::imageWithColor(kQVAddRed, {0, 10}), nullptr);
    EXPECT_EQ(ImageQVAdd::imageWithColor(std::nullopt, {10, 10}), nullptr);
    auto image = ImageQVAdd::imageWithColor(kQVAddRed, {3, 2});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (gfx::Size{3, 2}));
    EXPECT_TRUE(qvAddPixel(image, 1, 1).isClose(kQVAddRed));
    EXPECT_EQ(ImageQVAdd::imageWithSize({4, 4}, nullptr), nullptr);
}

// Opaque only when an opaque colour covers every pixel whole: such a picture
// hides what lies under it on screen, so nothing there is drawn.
TEST(ImageQVAddTest, ColourImagesAreOpaqueOnlyWhenAnOpaqueColourCoversEveryPixel) {
    const double scale = ui::Screen::main().scale();
    struct Case {
        gfx::Color color;
        gfx::Size size;
        bool opaque;
    };
    const Case cases[] = {
        {kQVAddRed, {3, 2}, true},
        {gfx::Color(1, 0, 0, 0.5), {3, 2}, false},
        {kQVAddRed, {3 + 0.5 / scale, 2}, false},  // its last column of pixels half covered
    };
    for (const auto& c : cases) {
        auto image = ImageQVAdd::imageWithColor(c.color, c.size);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->isOpaque(), c.opaque) << c.size.width << " x " << c.size.height << " alpha " << c.color.alpha;
        const gfx::Bitmap& pixels = image->bitmap();
        const gfx::Color corner = pixels.pixel(pixels.width() - 1, pixels.height() - 1);
        EXPECT_EQ(corner.alpha >= 0.99, c.opaque) << c.size.width << " x " << c.size.height;
        EXPECT_TRUE(qvAddPixel(image, 0, 0).isClose(c.color));
    }
}

TEST(ImageQVAddTest, DecodingAheadMarksAndKeepsDecodedImages) {
    auto image = quarters();
    EXPECT_FALSE(ImageQVAdd::isImageDecoded(*image));
    auto decoded = ImageQVAdd::imageByDecoded(image);
    ASSERT_NE(decoded, image);
    EXPECT_TRUE(ImageQVAdd::isImageDecoded(*decoded));
    EXPECT_EQ(ImageQVAdd::imageByDecoded(decoded), decoded);
    EXPECT_TRUE(qvAddPixel(decoded, 3, 3).isClose(kQVAddWhite));
    EXPECT_EQ(QVCreateDecodedBitmap(nullptr), nullptr);
}

TEST(ImageQVAddTest, TintKeepsTheShape) {
    gfx::Bitmap bitmap(4, 4);
    bitmap.setPixel(1, 1, kQVAddRed);
    bitmap.setPixel(2, 2, gfx::Color(0, 0, 1, 0.5));
    auto tinted = ImageQVAdd::imageByTintColor(gfx::Image::withBitmap(std::move(bitmap)), kQVAddGreen);
    ASSERT_NE(tinted, nullptr);
    EXPECT_TRUE(qvAddPixel(tinted, 1, 1).isClose(kQVAddGreen, 2.0 / 255));
    EXPECT_NEAR(qvAddPixel(tinted, 2, 2).alpha, 0.5, 2.0 / 255);
    EXPECT_NEAR(qvAddPixel(tinted, 2, 2).green, 1, 3.0 / 255);
    EXPECT_EQ(qvAddPixel(tinted, 0, 0).alpha, 0);
}

TEST(ImageQVAddTest, RoundsTheNamedCornersWhereThePictureHasThem) {
    gfx::Bitmap bitmap(40, 40);
    bitmap.fill(kQVAddRed);
    auto image = gfx::Image::withBitmap(std::move(bitmap));
    auto rounded = ImageQVAdd::imageByRoundCornerRadius(image, 10, gfx::RectCornerTopLeft | gfx::RectCornerTopRight, 0);
    ASSERT_NE(rounded, nullptr);
    EXPECT_LT(qvAddPixel(rounded, 0, 0).alpha, 0.05);    // top left: rounded away
    EXPECT_LT(qvAddPixel(rounded, 39, 0).alpha, 0.05);   // top right
    EXPECT_GT(qvAddPixel(rounded, 0, 39).alpha, 0.95);   // bottom corners stay square
    EXPECT_GT(qvAddPixel(rounded, 39, 39).alpha, 0.95);
    EXPECT_GT(qvAddPixel(rounded, 20, 20).alpha, 0.95);

    auto bordered = ImageQVAdd::imageByRoundCornerRadius(image, 0, gfx::RectCornerAllCorners, 4, kQVAddBlue);
    EXPECT_TRUE(qvAddPixel(bordered, 1, 20).isClose(kQVAddBlue, 2.0 / 255));
    EXPECT_TRUE(qvAddPixel(bordered, 20, 20).isClose(kQVAddRed, 2.0 / 255));
    auto empty = ImageQVAdd::imageByRoundCornerRadius(image, 5, gfx::RectCornerAllCorners, 20);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size(), image->size());
    EXPECT_EQ(qvAddPixel(empty, 20, 20).alpha, 0);
}

TEST(ImageQVAddTest, RotationsAndFlipsMoveTheQuarters) {
    struct Case {
        const char* name;
        QVImagePtr (*op)(const QVImagePtr&);
        gfx::Color topLeft, topRight, bottomLeft;
    };
    const Case cases[] = {
        {"left 90", ImageQVAdd::imageByRotateLeft90, kQVAddGreen, kQVAddWhite, kQVAddRed},
        {"right 90", ImageQVAdd::imageByRotateRight90, kQVAddBlue, kQVAddRed, kQVAddWhite},
        {"180", ImageQVAdd::imageByRotate180, kQVAddWhite, kQVAddBlue, kQVAddGreen},
        {"flip vertical", ImageQVAdd::imageByFlipVertical, kQVAddBlue, kQVAddWhite, kQVAddRed},
        {"flip horizontal", ImageQVAdd::imageByFlipHorizontal, kQVAddGreen, kQVAddRed, kQVAddWhite},
    };
    for (const auto& c : cases) {
        auto out = c.op(quarters(8, 2));
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_EQ(out->bitmap().width(), 8) << c.name;
        EXPECT_DOUBLE_EQ(out->scale(), 2) << c.name;
        EXPECT_TRUE(qvAddPixel(out, 1, 1).isClose(c.topLeft, 3.0 / 255)) << c.name;
        EXPECT_TRUE(qvAddPixel(out, 6, 1).isClose(c.topRight, 3.0 / 255)) << c.name;
        EXPECT_TRUE(qvAddPixel(out, 1, 6).isClose(c.bottomLeft, 3.0 / 255)) << c.name;
    }
    gfx::Bitmap wide(10, 4);
    auto fitted = ImageQVAdd::imageByRotate(gfx::Image::withBitmap(std::move(wide)), std::numbers::pi / 4, true);
    EXPECT_EQ(fitted->bitmap().width(), 10);  // ceil((10 + 4) × cos 45°)
    EXPECT_EQ(fitted->bitmap().height(), 10);
}

TEST(ImageQVAddTest, ContentModesKeepFitInsideAndFillCovering) {
    const gfx::Rect box{10, 20, 100, 50};
    struct Case {
        gfx::Size image;
        ui::ContentMode mode;
        gfx::Rect expected;
    };
    const Case cases[] = {
        {{40, 40}, ui::ContentMode::ScaleAspectFit, {35, 20, 50, 50}},     // square in a wide box
        {{200, 50}, ui::ContentMode::ScaleAspectFit, {10, 32.5, 100, 25}},
        {{20, 40}, ui::ContentMode::ScaleAspectFill, {10, -55, 100, 200}},
        {{100, 20}, ui::ContentMode::ScaleAspectFill, {-65, 20, 250, 50}},
        {{20, 10}, ui::ContentMode::Center, {50, 40, 20, 10}},
        {{20, 10}, ui::ContentMode::BottomRight, {90, 60, 20, 10}},
        {{20, 10}, ui::ContentMode::Top, {50, 20, 20, 10}},
        {{20, 10}, ui::ContentMode::Left, {10, 40, 20, 10}},
        {{20, 10}, ui::ContentMode::ScaleToFill, {10, 20, 100, 50}},
    };
    for (const auto& c : cases) {
        auto rect = ImageQVAdd::rectForContentMode(c.image, box, c.mode);
        ASSERT_TRUE(rect);
        EXPECT_EQ(*rect, c.expected) << static_cast<int>(c.mode);
    }
    EXPECT_FALSE(ImageQVAdd::rectForContentMode({1, 1}, box, static_cast<ui::ContentMode>(13)));

    // Drawn: an aspect-fit picture leaves the rest of the canvas untouched.
    gfx::Bitmap canvas(40, 20);
    gfx::Context context(canvas);
    ImageQVAdd::drawInRect(*ImageQVAdd::imageWithColor(kQVAddRed, {10, 10}), context, {0, 0, 40, 20},
                           ui::ContentMode::ScaleAspectFit, true);
    EXPECT_EQ(canvas.pixel(5, 10).alpha, 0);
    EXPECT_TRUE(canvas.pixel(20, 10).isClose(kQVAddRed));
}

TEST(ImageQVAddTest, CropInsetAndReadBack) {
    auto image = quarters(8, 2);  // 4 × 4 points
    auto crop = ImageQVAdd::imageByCropToRect(image, {2, 0, 2, 2});
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->size(), (gfx::Size{2, 2}));
    EXPECT_TRUE(qvAddPixel(crop, 0, 0).isClose(kQVAddGreen));
    EXPECT_EQ(ImageQVAdd::imageByCropToRect(image, {0, 0, 0, 2}), nullptr);

    auto grown = ImageQVAdd::imageByInsetEdge(ImageQVAdd::imageWithColor(kQVAddRed, {100, 100}), gfx::EdgeInsets::uniform(-10),
                                              kQVAddBlue);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->size(), (gfx::Size{120, 120}));
    EXPECT_TRUE(qvAddPixel(grown, 5, 5).isClose(kQVAddBlue));
    EXPECT_TRUE(qvAddPixel(grown, 120, 120).isClose(kQVAddRed));
    EXPECT_EQ(ImageQVAdd::imageByInsetEdge(image, gfx::EdgeInsets::uniform(2), std::nullopt), nullptr);

    auto color = ImageQVAdd::colorAtPoint(*image, {3.5, 0.2});
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->isClose(kQVAddGreen));
    EXPECT_FALSE(ImageQVAdd::colorAtPoint(*image, {4, 0}));
    EXPECT_FALSE(ImageQVAdd::colorAtPoint(*image, {-0.1, 0}));
}

TEST(ImageQVAddTest, BlurRadiusFormula) {
    struct Case {
        double radius, scale, pixelRadius;
        int box, passes;
    };
    const Case cases[] = {
        {1, 2, 2, 3, 3},   {1, 1, 2, 3, 2},   {0.3, 1, 2, 3, 1},
        {20, 2, 40, 37, 3}, {60, 2, 120, 113, 3},
    };
    for (const auto& c : cases) {
        auto plan = ImageQVAdd::blurPlan(c.radius, c.scale);
        EXPECT_DOUBLE_EQ(plan.pixelRadius, c.pixelRadius) << c.radius << "@" << c.scale;
        EXPECT_EQ(plan.box, c.box) << c.radius << "@" << c.scale;
        EXPECT_EQ(plan.passes, c.passes) << c.radius << "@" << c.scale;
    }
    EXPECT_EQ(ImageQVAdd::repeatedBlurBox(2, 2), 5);
    EXPECT_EQ(ImageQVAdd::repeatedBlurBox(1.5, 2), 3);
    auto identity = ImageQVAdd::saturationMatrix(1);
    EXPECT_EQ(identity[0], 256);
    EXPECT_EQ(identity[1], 0);
    EXPECT_EQ(identity[15], 256);
}

TEST(ImageQVAddTest, BlurSpreadsAnEdgeAndGreyscaleDropsColour) {
    gfx::Bitmap bitmap(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) bitmap.setPixel(x, y, x < 10 ? kQVAddWhite : gfx::Color(0, 0, 0));
    auto image = gfx::Image::withBitmap(std::move(bitmap));
    auto blurred = ImageQVAdd::blurredImageWithRadius(image, 3);
    ASSERT_NE(blurred, nullptr);
    EXPECT_GT(qvAddPixel(blurred, 10, 10).red, 0.1);  // the dark side near the edge lightens
    EXPECT_LT(qvAddPixel(blurred, 9, 10).red, 0.9);
    EXPECT_NEAR(qvAddPixel(blurred, 0, 0).red, 1, 1.0 / 255);
    EXPECT_NEAR(qvAddPixel(blurred, 19, 0).red, 0, 1.0 / 255);

    auto grey = ImageQVAdd::imageByGrayscale(quarters());
    ASSERT_NE(grey, nullptr);
    const gfx::Color red = qvAddPixel(grey, 0, 0);
    EXPECT_NEAR(red.red, red.green, 1.5 / 255);
    EXPECT_NEAR(red.red, 0.2126, 2.0 / 255);  // red's luminance weight
    auto tinted = ImageQVAdd::imageByBlurDark(quarters(20, 2));
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->size(), (gfx::Size{10, 10}));
}

TEST(ImageQVAddTest, BlurMaskKeepsTheReceiverOutsideAndTintBlends) {
    gfx::Bitmap red(20, 10);
    red.fill(kQVAddRed);
    auto image = gfx::Image::withBitmap(std::move(red));
    gfx::Bitmap left(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) left.setPixel(x, y, kQVAddWhite);
    auto mask = gfx::Image::withBitmap(std::move(left));

    // Grey where the mask covers, the untouched picture elsewhere.
    auto masked = ImageQVAdd::imageByBlurRadius(image, 0, std::nullopt, gfx::BlendMode::Normal, 0, mask);
    ASSERT_NE(masked, nullptr);
    EXPECT_NEAR(qvAddPixel(masked, 5, 5).green, qvAddPixel(masked, 5, 5).red, 1.5 / 255);
    EXPECT_TRUE(qvAddPixel(masked, 15, 5).isClose(kQVAddRed));
    EXPECT_EQ(ImageQVAdd::imageByBlurRadius(image, 0, std::nullopt, gfx::BlendMode::Normal, 0,
                                            std::make_shared<gfx::Image>()),
              nullptr);

    // The tint fills in its blend mode: blue multiplied into mid grey is dark blue.
    gfx::Bitmap grey(4, 4);
    grey.fill(gfx::Color::fromWhite(0.5));
    auto greyImage = gfx::Image::withBitmap(std::move(grey));
    auto multiplied = ImageQVAdd::imageByBlurRadius(greyImage, 0, kQVAddBlue, gfx::BlendMode::Multiply, 1, nullptr);
    ASSERT_NE(multiplied, nullptr);
    EXPECT_TRUE(qvAddPixel(multiplied, 1, 1).isClose({0, 0, 0.5}, 2.0 / 255));
    auto covered = ImageQVAdd::imageByBlurRadius(greyImage, 0, kQVAddBlue, gfx::BlendMode::Normal, 1, nullptr);
    ASSERT_NE(covered, nullptr);
    EXPECT_TRUE(qvAddPixel(covered, 1, 1).isClose(kQVAddBlue));
}

TEST(ImageQVAddTest, SmallGifFrameListFollowsTheDelays) {
    struct Case {
        std::vector<int> delays;  // hundredths
        std::size_t frames;
        double duration;
    };
    const Case cases[] = {
        {{10, 4}, 7, 0.14},   // units 5 and 2
        {{4, 8}, 3, 0.12},    // units 2 and 4, divisor 2
        {{5, 10}, 7, 0.15},   // 2.5 units go to 2
        {{0, 10}, 2, 0.2},    // a delay below 0.02 s plays 0.1 s: units 5 and 5
    };
    for (const auto& c : cases) {
        std::vector<testing_gif::Frame> frames;
        for (int delay : c.delays) frames.push_back({frames.empty() ? kQVAddRed : kQVAddBlue, delay});
        auto data = testing_gif::makeGif(2, 2, frames);
        EXPECT_TRUE(ImageQVAdd::isAnimatedGIFData(data));
        auto image = ImageQVAdd::imageWithSmallGIFData(data, 1);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->frameCount(), c.frames);
        EXPECT_NEAR(image->duration(), c.duration, 1e-9);
    }
    auto data = testing_gif::makeGif(2, 2, {{kQVAddRed, 10}, {kQVAddBlue, 10}});
    EXPECT_FALSE(ImageQVAdd::isAnimatedGIFData(std::span(data).first(15)));
    EXPECT_EQ(ImageQVAdd::imageWithSmallGIFData(std::span(data).first(10), 1), nullptr);
}

} // namespace

namespace {

double screenScale() { return ui::Screen::main().scale(); }

// A page of 100 × 50 points: red left half, blue right half.
std::vector<std::uint8_t> twoColourPdf() {
    auto writer = gfx::PdfWriter::toData({100, 50});
    writer->context().setFillColor(kQVAddRed);
    writer->context().fillRect({0, 0, 50, 50});
    writer->context().setFillColor(kQVAddBlue);
    writer->context().fillRect({50, 0, 50, 50});
    auto bytes = writer->finish();
    return bytes.ok() ? *bytes : std::vector<std::uint8_t>{};
}

// The colour under a point of an image (points, not pixels).
gfx::Color pixelAtPoint(const QVImagePtr& image, double x, double y) {
    return image->bitmap().pixel(int(x * image->scale()), int(y * image->scale()));
}

// Collects what is logged while it lives.
class CapturedLog {
public:
    CapturedLog() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(text_)) {
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~CapturedLog() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

} // namespace

TEST(ImageQVAddTest, PdfFirstPageAtItsOwnSizeAndTheScreenScale) {
    auto pdf = twoColourPdf();
    ASSERT_FALSE(pdf.empty());
    auto image = ImageQVAdd::imageWithPDF(base::Data::make(pdf));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (gfx::Size{100, 50}));
    EXPECT_EQ(image->scale(), screenScale());
    EXPECT_TRUE(ImageQVAdd::isImageDecoded(*image));
    EXPECT_TRUE(pixelAtPoint(image, 10, 25).isClose(kQVAddRed, 2.0 / 255));
    EXPECT_TRUE(pixelAtPoint(image, 90, 25).isClose(kQVAddBlue, 2.0 / 255));
    EXPECT_TRUE(pixelAtPoint(image, 49, 2).isClose(kQVAddRed, 2.0 / 255));
    EXPECT_TRUE(pixelAtPoint(image, 51, 48).isClose(kQVAddBlue, 2.0 / 255));
}

TEST(ImageQVAddTest, PdfIntoAnotherCanvasKeepsThePageSizeAtTheBottomLeft) {
    auto data = base::Data::make(twoColourPdf());
    auto larger = ImageQVAdd::imageWithPDF(data, {150, 80});
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->size(), (gfx::Size{150, 80}));
    EXPECT_TRUE(pixelAtPoint(larger, 10, 55).isClose(kQVAddRed, 2.0 / 255));   // page rows 30...80
    EXPECT_TRUE(pixelAtPoint(larger, 90, 55).isClose(kQVAddBlue, 2.0 / 255));
    EXPECT_EQ(pixelAtPoint(larger, 10, 10).alpha, 0);                      // above the page
    EXPECT_EQ(pixelAtPoint(larger, 120, 55).alpha, 0);                     // right of it

    auto smaller = ImageQVAdd::imageWithPDF(data, {60, 20});
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller->size(), (gfx::Size{60, 20}));
    EXPECT_TRUE(pixelAtPoint(smaller, 10, 10).isClose(kQVAddRed, 2.0 / 255));
    EXPECT_TRUE(pixelAtPoint(smaller, 55, 10).isClose(kQVAddBlue, 2.0 / 255));
}

TEST(ImageQVAddTest, PdfImagesKeepToTheDecodedImagePixelLimit) {
    // A page of the largest size PDF allows, red above blue.
    auto writer = gfx::PdfWriter::toData({14400, 14400});
    writer->context().setFillColor(kQVAddRed);
    writer->context().fillRect({0, 0, 14400, 7200});
    writer->context().setFillColor(kQVAddBlue);
    writer->context().fillRect({0, 7200, 14400, 7200});
    auto bytes = writer->finish();
    ASSERT_TRUE(bytes.ok());
    auto huge = base::Data::make(*bytes);
    auto small = base::Data::make(twoColourPdf());
    struct Case {
        const char* name;
        std::shared_ptr<base::Data> pdf;
        std::optional<gfx::Size> canvas;
        gfx::Size points;
        bool capped;
    } cases[] = {
        {"largest page", huge, std::nullopt, {14400, 14400}, true},
        {"wide canvas", small, gfx::Size{40000, 10}, {40000, 10}, true},
        {"small page", small, std::nullopt, {100, 50}, false},
    };
    for (const auto& c : cases) {
        CapturedLog log;
        auto image = c.canvas ? ImageQVAdd::imageWithPDF(c.pdf, *c.canvas) : ImageQVAdd::imageWithPDF(c.pdf);
        ASSERT_NE(image, nullptr) << c.name;
        const auto& bitmap = image->bitmap();
        EXPECT_LE(std::int64_t(bitmap.width()) * bitmap.height(), gfx::kMaxImagePixels) << c.name;
        EXPECT_LE(std::max(bitmap.width(), bitmap.height()), gfx::kMaxImageSide) << c.name;
        // The same size in points, at a lower scale when capped.
        EXPECT_NEAR(image->size().width, c.points.width, 2) << c.name;
        EXPECT_NEAR(image->size().height, c.points.height, 2) << c.name;
        EXPECT_EQ(image->scale() < screenScale(), c.capped) << c.name;
        EXPECT_EQ(log.text().find("pixel limit") != std::string::npos, c.capped) << c.name << ": " << log.text();
        if (c.pdf == huge) {
            EXPECT_TRUE(pixelAtPoint(image, 7000, 100).isClose(kQVAddRed, 2.0 / 255));
            EXPECT_TRUE(pixelAtPoint(image, 7000, 14300).isClose(kQVAddBlue, 2.0 / 255));
        }
    }
}

TEST(ImageQVAddTest, PdfFromAFileUrlText) {
    base::testing::TempFolder folder;
    auto pdf = twoColourPdf();
    auto path = folder / "two colours.pdf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    auto url = base::URL::fileURLWithPath(path.string());
    auto image = ImageQVAdd::imageWithPDF(base::String::make(url->absoluteString()), {100, 50});
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(pixelAtPoint(image, 90, 25).isClose(kQVAddBlue, 2.0 / 255));
    EXPECT_EQ(ImageQVAdd::imageWithPDF(base::String::make(base::URL::fileURLWithPath((folder / "none.pdf").string())->absoluteString())),
              nullptr);
}

TEST(ImageQVAddTest, PdfRefusesDamagedEmptyAndOtherInput) {
    auto pdf = twoColourPdf();
    std::vector<std::uint8_t> truncated(pdf.begin(), pdf.begin() + std::ptrdiff_t(pdf.size() / 3));
    std::vector<std::uint8_t> garbage(pdf.size(), 0x5a);
    std::memcpy(garbage.data(), "%PDF-1.5\n", 9);
    struct Case {
        const char* name;
        base::ObjectPtr input;
        bool logged;
    };
    const Case cases[] = {
        {"truncated", base::Data::make(truncated), true},
        {"garbage after the header", base::Data::make(garbage), true},
        {"empty data", base::Data::make(), true},
        {"a number", base::Number::make(3), false},
        {"nothing", nullptr, false},
        {"not a URL", base::String::make(""), false},
        {"a web address is never fetched", base::String::make("https://127.0.0.1:9/a.pdf"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        EXPECT_EQ(ImageQVAdd::imageWithPDF(c.input), nullptr);
        EXPECT_EQ(ImageQVAdd::imageWithPDF(c.input, {10, 10}), nullptr);
        EXPECT_EQ(log.text().find("imageWithPDF") != std::string::npos, c.logged) << log.text();
    }
}

namespace {

struct EmojiImageCase {
    const char* text;
    double size;
};

} // namespace

// Colour emoji glyphs are wider and taller than their font size: the whole
// glyph must still fit the square, centred, in its own proportions.
TEST(ImageQVAddTest, EmojiImageHoldsTheWholeGlyphCentred) {
    const EmojiImageCase cases[] = {
        {"\xF0\x9F\x98\x80", 20},                  // grinning face
        {"\xF0\x9F\x91\x8D", 33},                  // thumbs up
        {"\xF0\x9F\x8E\x81", 12},                  // gift
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", 40},  // a flag (two regional letters)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " at " << c.size);
        auto image = ImageQVAdd::imageWithEmoji(c.text, c.size);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), (gfx::Size{c.size, c.size}));
        EXPECT_TRUE(ImageQVAdd::isImageDecoded(*image));
        typeset::testing::expectEmojiFitsSquare(image->bitmap(), c.text);
    }
    EXPECT_EQ(ImageQVAdd::imageWithEmoji("abc", 20), nullptr);
    EXPECT_EQ(ImageQVAdd::imageWithEmoji("\xF0\x9F\x98\x80", 0.5), nullptr);
}
