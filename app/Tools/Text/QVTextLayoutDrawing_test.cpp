#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/Component/QVTextDebugOption.h"
#include "app/Tools/Text/QVDispatchQueuePool.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/base/DispatchGroup.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

constexpr double kDrawScale = 2;

std::shared_ptr<typeset::AttributedString> drawingText(std::string_view text, double size = 20) {
    auto string = typeset::AttributedString::make(text);
    QVTextSetFont(*string, typeset::Font::systemFont(size), QVTextRangeOfAll(*string));
    QVTextSetColor(*string, gfx::Color::blackColor(), QVTextRangeOfAll(*string));
    return string;
}

std::shared_ptr<QVTextLayout> textDrawInsetLayout(const std::shared_ptr<typeset::AttributedString>& text) {
    return QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({200, 60}, {10, 10, 10, 10}), text);
}

// Draws a layout into a 2x bitmap of `size` points, on a white or clear ground.
gfx::Bitmap textDrawLayout(const QVTextLayout& layout, gfx::Size size, const std::function<bool()>& cancel = nullptr,
                       bool white = true) {
    gfx::Bitmap bitmap(static_cast<int>(size.width * kDrawScale), static_cast<int>(size.height * kDrawScale));
    gfx::Context context(bitmap);
    if (white) context.clear(gfx::Color::whiteColor());
    context.setBaseScale(kDrawScale);
    context.scale(kDrawScale, kDrawScale);
    layout.drawInContext(&context, size, {}, nullptr, nullptr, cancel);
    return bitmap;
}

bool textDrawDark(const gfx::Bitmap& bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height()) return false;
    gfx::Color c = bitmap.pixel(x, y);
    return c.alpha > 0.5 && c.red + c.green + c.blue < 1.5;
}

bool textDrawSameBitmaps(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.stride() != b.stride()) return false;
    return std::equal(a.data(), a.data() + static_cast<std::size_t>(a.stride()) * a.height(), b.data());
}

std::size_t textDrawCountDark(const gfx::Bitmap& bitmap) {
    std::size_t n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) n += textDrawDark(bitmap, x, y);
    return n;
}

TEST(QVTextLayoutDrawingTest, ACancelAtOnceDrawsNothing) {
    auto text = drawingText("边框与阴影");
    QVTextSetTextBlockBorder(*text, QVTextBorder::borderWithFillColor(gfx::Color::blackColor(), 2), QVTextRangeOfAll(*text));
    auto layout = QVTextLayout::layoutWithContainerSize({200, 60}, text);
    ASSERT_TRUE(layout);
    EXPECT_EQ(textDrawCountDark(textDrawLayout(*layout, {200, 60}, [] { return true; })), 0u);
    EXPECT_GT(textDrawCountDark(textDrawLayout(*layout, {200, 60})), 100u);
}

TEST(QVTextLayoutDrawingTest, AShadowAtTwiceTheScaleLiesFourPixelsBelow) {
    auto plain = QVTextLayout::layoutWithContainerSize({200, 60}, drawingText("影子"));
    auto text = drawingText("影子");
    QVTextSetColor(*text, gfx::Color::whiteColor(), QVTextRangeOfAll(*text));  // only the shadow shows on white
    QVTextSetTextShadow(*text, QVTextShadow::shadowWithColor(gfx::Color::blackColor(), {0, 2}, 0), QVTextRangeOfAll(*text));
    auto shadowed = QVTextLayout::layoutWithContainerSize({200, 60}, text);
    ASSERT_TRUE(plain && shadowed);
    gfx::Bitmap glyphs = textDrawLayout(*plain, {200, 60});
    gfx::Bitmap shadow = textDrawLayout(*shadowed, {200, 60});
    std::size_t agree = 0, differ = 0;
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x) {
            bool expected = textDrawDark(glyphs, x, y - 4) && !textDrawDark(glyphs, x, y);
            bool covered = textDrawDark(glyphs, x, y);  // the white glyphs cover their own place
            if (covered) continue;
            (textDrawDark(shadow, x, y) == expected ? agree : differ)++;
        }
    EXPECT_GT(agree, 1000u);
    EXPECT_LT(differ, agree / 50);
}

TEST(QVTextLayoutDrawingTest, BackgroundBorderFillsAndStrokesOutsideItsBox) {
    auto text = drawingText("框框框");
    auto border = QVTextBorder::borderWithLineStyle(QVTextLineStyleSingle, 2, gfx::Color::blackColor());
    border->fillColor = gfx::Color::redColor();
    QVTextSetColor(*text, gfx::Color::redColor(), QVTextRangeOfAll(*text));
    QVTextSetTextBackgroundBorder(*text, border, QVTextRangeOfAll(*text));
    auto layout = textDrawInsetLayout(text);
    ASSERT_TRUE(layout);
    gfx::Bitmap bitmap = textDrawLayout(*layout, {200, 60});
    const QVTextLine& line = *layout->lines()[0];
    gfx::Rect box = line.bounds();
    auto px = [&](double x, double y) { return bitmap.pixel(static_cast<int>(x * kDrawScale), static_cast<int>(y * kDrawScale)); };
    EXPECT_TRUE(px(box.midX(), box.minY() + 1).isClose(gfx::Color::redColor(), 0.02));
    EXPECT_TRUE(px(box.midX(), box.minY() - 1).isClose(gfx::Color::blackColor(), 0.02));  // the stroke, outside
    EXPECT_TRUE(px(box.midX(), box.minY() - 3).isClose(gfx::Color::whiteColor(), 0.02));
}

TEST(QVTextLayoutDrawingTest, ThickAndDoubleBordersKeepTheirBands) {
    struct Case {
        QVTextLineStyle style;
        std::vector<std::pair<double, bool>> outside;  // distance outside the box, stroked or not
    };
    for (const Case& c : {Case{QVTextLineStyleThick, {{0.5, true}, {1.5, true}, {2.5, false}}},
                          Case{QVTextLineStyleDouble, {{0.5, true}, {1.5, false}, {2.5, true}, {3.5, false}}}}) {
        auto text = drawingText("框");
        auto border = QVTextBorder::borderWithLineStyle(c.style, 1, gfx::Color::blackColor());
        QVTextSetColor(*text, gfx::Color::whiteColor(), QVTextRangeOfAll(*text));
        QVTextSetTextBorder(*text, border, QVTextRangeOfAll(*text));
        auto layout = textDrawInsetLayout(text);
        ASSERT_TRUE(layout);
        gfx::Bitmap bitmap = textDrawLayout(*layout, {200, 60});
        gfx::Rect box = layout->lines()[0]->bounds();
        for (auto [distance, stroked] : c.outside) {
            gfx::Color color = bitmap.pixel(static_cast<int>(box.midX() * kDrawScale),
                                            static_cast<int>((box.minY() - distance) * kDrawScale));
            EXPECT_EQ(color.isClose(gfx::Color::blackColor(), 0.1), stroked) << c.style << " at " << distance;
        }
    }
}

TEST(QVTextLayoutDrawingTest, DottedUnderlinesContinueAcrossRuns) {
    auto text = drawingText("下划线下划线");
    QVTextSetColor(*text, gfx::Color::whiteColor(), QVTextRangeOfAll(*text));
    // Two runs (different fonts) under one dotted pattern of width 1.
    QVTextSetFont(*text, typeset::Font::systemFont(22), {3, 3});
    auto dots = QVTextDecoration::decorationWithStyle(QVTextLineStyleSingle | QVTextLineStylePatternDot, 1.0,
                                                      gfx::Color::blackColor());
    QVTextSetTextUnderline(*text, dots, {0, 3});
    QVTextSetTextUnderline(*text, dots, {3, 3});
    auto layout = textDrawInsetLayout(text);
    ASSERT_TRUE(layout);
    gfx::Bitmap bitmap = textDrawLayout(*layout, {200, 60});
    // Find the underline's row: the darkest pixel row below the baseline.
    const QVTextLine& line = *layout->lines()[0];
    int bestRow = -1;
    std::size_t bestCount = 0;
    for (int y = static_cast<int>(line.position().y * kDrawScale); y < bitmap.height(); ++y) {
        std::size_t n = 0;
        for (int x = 0; x < bitmap.width(); ++x) n += textDrawDark(bitmap, x, y);
        if (n > bestCount) {
            bestCount = n;
            bestRow = y;
        }
    }
    ASSERT_GE(bestRow, 0);
    // Lit exactly where the pattern (5 on, 3 off, phase = x) says, whatever run the pixel is under.
    std::size_t checked = 0, wrong = 0;
    for (int x = static_cast<int>(line.left() * kDrawScale) + 2; x < static_cast<int>(line.right() * kDrawScale) - 2; ++x) {
        double at = (x + 0.5) / kDrawScale;
        double inPattern = std::fmod(at, 8.0);
        if (std::fabs(inPattern - 5) < 0.6 || inPattern < 0.6 || inPattern > 7.4) continue;  // near a dash end
        ++checked;
        wrong += textDrawDark(bitmap, x, bestRow) != (inPattern < 5);
    }
    EXPECT_GT(checked, 40u);
    EXPECT_LE(wrong, checked / 20);
}

TEST(QVTextLayoutDrawingTest, ABlockBorderSpansTwoRowsAcrossTheContainer) {
    auto text = drawingText("第一行\n第二行\n第三行");
    QVTextSetColor(*text, gfx::Color::whiteColor(), QVTextRangeOfAll(*text));
    auto block = QVTextBorder::borderWithFillColor(gfx::Color::blackColor(), 0);
    block->insets = {};
    QVTextSetTextBlockBorder(*text, block, {0, 8});
    auto layout = QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({200, 120}, {0, 10, 0, 10}), text);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->lines().size(), 3u);
    gfx::Bitmap bitmap = textDrawLayout(*layout, {200, 120});
    auto isDark = [&](double x, double y) { return textDrawDark(bitmap, static_cast<int>(x * kDrawScale), static_cast<int>(y * kDrawScale)); };
    double y0 = layout->lines()[0]->bounds().midY(), y1 = layout->lines()[1]->bounds().midY();
    double y2 = layout->lines()[2]->bounds().midY();
    EXPECT_TRUE(isDark(11, y0));
    EXPECT_TRUE(isDark(189, y1));   // full container width, second row
    EXPECT_FALSE(isDark(5, y0));    // the left inset stays clear
    EXPECT_FALSE(isDark(100, y2));  // the third row has no block border
}

TEST(QVTextLayoutDrawingTest, AttachmentsAreFittedByContentModeAndInsets) {
    gfx::Bitmap red(10, 10);
    red.fill(gfx::Color::redColor());
    auto image = gfx::Image::withBitmap(std::move(red), 1);
    auto text = QVTextAttachmentStringWithContent(image, 0, 40, 30, 10);
    auto attachment = std::const_pointer_cast<QVTextAttachment>(
        std::dynamic_pointer_cast<const QVTextAttachment>(text->attribute("QVTextAttachment", 0)));
    attachment->contentInsets = {5, 10, 5, 10};
    auto layout = textDrawInsetLayout(text);
    ASSERT_TRUE(layout);
    gfx::Bitmap bitmap = textDrawLayout(*layout, {200, 60});
    gfx::Rect box = layout->attachmentRects()[0];
    auto px = [&](double x, double y) { return bitmap.pixel(static_cast<int>(x * kDrawScale), static_cast<int>(y * kDrawScale)); };
    EXPECT_TRUE(px(box.minX() + 10.5, box.minY() + 5.5).isClose(gfx::Color::redColor(), 0.02));
    EXPECT_TRUE(px(box.maxX() - 10.5, box.maxY() - 5.5).isClose(gfx::Color::redColor(), 0.02));
    EXPECT_TRUE(px(box.minX() + 9.5, box.midY()).isClose(gfx::Color::whiteColor(), 0.02));
    EXPECT_TRUE(px(box.midX(), box.minY() + 4.5).isClose(gfx::Color::whiteColor(), 0.02));
}

TEST(QVTextLayoutDrawingTest, InnerShadowChangesOnlyTheGlyphs) {
    auto plainText = drawingText("内阴影", 24);
    auto text = drawingText("内阴影", 24);
    QVTextSetTextInnerShadow(*text, QVTextShadow::shadowWithColor(gfx::Color(1, 0, 0, 1), {0, 2}, 1), QVTextRangeOfAll(*text));
    auto plain = textDrawInsetLayout(plainText);
    auto inner = textDrawInsetLayout(text);
    ASSERT_TRUE(plain && inner && inner->needDrawInnerShadow());
    gfx::Bitmap a = textDrawLayout(*plain, {200, 60});
    gfx::Bitmap b = textDrawLayout(*inner, {200, 60});
    std::size_t outsideChanged = 0, insideChanged = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            gfx::Color ca = a.pixel(x, y), cb = b.pixel(x, y);
            bool changed = !ca.isClose(cb, 2.0 / 255);
            bool glyph = ca.red < 0.99;  // any coverage of the black glyphs
            if (changed) (glyph ? insideChanged : outsideChanged)++;
        }
    EXPECT_EQ(outsideChanged, 0u);
    EXPECT_GT(insideChanged, 50u);
}

TEST(QVTextLayoutDrawingTest, AThousandLayoutsOnPoolQueuesMatchOneThread) {
    const gfx::Size size{280, 80};
    auto text = drawingText("池中的队列 queue 😀 绘制", 15);
    QVTextSetTextShadow(*text, QVTextShadow::shadowWithColor(gfx::Color(0, 0, 0, 0.5), {0, 1}, 1), {0, 5});
    auto container = QVTextContainer::containerWithSize(size);
    container->setMaximumNumberOfRows(2);
    container->setTruncationType(QVTextTruncationTypeEnd);
    auto reference = QVTextLayout::layoutWithContainer(container, text);
    ASSERT_TRUE(reference);
    gfx::Bitmap expected = textDrawLayout(*reference, size);

    constexpr int kCount = 1000;
    std::atomic<int> mismatches{0}, done{0};
    base::DispatchGroup group;
    for (int i = 0; i < kCount; ++i) {
        QVQueueForQOS(QVQualityOfServiceUserInitiated).async(group, [&, text, container] {
            auto layout = QVTextLayout::layoutWithContainer(container, text);
            if (!layout) {
                ++mismatches;
            } else {
                gfx::Bitmap bitmap = textDrawLayout(*layout, size);
                if (!textDrawSameBitmaps(bitmap, expected)) ++mismatches;
            }
            ++done;
        });
    }
    ASSERT_TRUE(group.wait(std::chrono::seconds(600)));
    EXPECT_EQ(done.load(), kCount);
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(QVTextLayoutDrawingTest, VerticalFormDrawnWiderMovesRightByTheDifference) {
    auto text = drawingText("竖排文字");
    auto container = QVTextContainer::containerWithSize({60, 150});
    container->setVerticalForm(true);
    auto layout = QVTextLayout::layoutWithContainer(container, text);
    ASSERT_TRUE(layout);
    gfx::Bitmap narrow = textDrawLayout(*layout, {60, 150});
    gfx::Bitmap wide = textDrawLayout(*layout, {100, 150});
    ASSERT_GT(textDrawCountDark(narrow), 100u);
    std::size_t same = 0, total = 0;
    for (int y = 0; y < narrow.height(); ++y)
        for (int x = 0; x < narrow.width(); ++x) {
            if (!textDrawDark(narrow, x, y)) continue;
            ++total;
            same += textDrawDark(wide, x + static_cast<int>(40 * kDrawScale), y);
        }
    EXPECT_EQ(same, total);
}

TEST(QVTextLayoutDrawingTest, DebugMarksOnlyWhereAColourIsSet) {
    auto text = drawingText("基线");
    QVTextSetColor(*text, gfx::Color::whiteColor(), QVTextRangeOfAll(*text));
    auto layout = textDrawInsetLayout(text);
    ASSERT_TRUE(layout);
    QVTextDebugOption option;
    option.baselineColor = gfx::Color::blackColor();
    gfx::Bitmap bitmap(static_cast<int>(200 * kDrawScale), static_cast<int>(60 * kDrawScale));
    {
        gfx::Context context(bitmap);
        context.clear(gfx::Color::whiteColor());
        context.setBaseScale(kDrawScale);
        context.scale(kDrawScale, kDrawScale);
        layout->drawInContext(&context, {200, 60}, &option);
    }
    const QVTextLine& line = *layout->lines()[0];
    int baselineRow = static_cast<int>(std::floor(line.position().y * kDrawScale));
    std::size_t onBaseline = 0;
    for (int x = 0; x < bitmap.width(); ++x) onBaseline += textDrawDark(bitmap, x, baselineRow);
    EXPECT_NEAR(static_cast<double>(onBaseline), line.bounds().size.width * kDrawScale, 3);
    EXPECT_EQ(textDrawCountDark(bitmap), onBaseline);  // nothing but the baseline
}

TEST(QVTextLayoutDrawingClipTest, ABandDrawnAloneMatchesTheSameBandOfTheWholeDrawing) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "第" + std::to_string(i) + "行 line of text, 文字\n";
    auto string = typeset::AttributedString::make(text);
    QVTextSetFont(*string, typeset::Font::systemFont(16), QVTextRangeOfAll(*string));
    auto layout = QVTextLayout::layoutWithContainerSize(gfx::Size{200, 100000}, string);
    ASSERT_TRUE(layout);
    const gfx::Size size = layout->textBoundingSize();
    ASSERT_GT(size.height, 1000);
    const int width = static_cast<int>(std::ceil(size.width)), height = static_cast<int>(std::ceil(size.height));
    gfx::Bitmap whole(width, height);
    {
        gfx::Context context(whole);
        layout->drawInContext(&context, size, nullptr);
    }
    // A band in the middle, painted on its own under a clip, as a partly drawn view does.
    const gfx::Rect band{0, 600, size.width, 120};
    gfx::Bitmap part(width, height);
    {
        gfx::Context context(part);
        context.clipToRect(band);
        layout->drawInContext(&context, size, nullptr);
    }
    int inked = 0, differing = 0;
    for (int y = 600; y < 720; ++y)
        for (int x = 0; x < width; ++x) {
            inked += whole.pixel(x, y).alpha > 0.5;
            differing += whole.pixel(x, y) != part.pixel(x, y);
        }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(differing, 0);
}

} // namespace
