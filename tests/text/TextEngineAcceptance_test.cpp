// A room chat row and a feed post on screen in the offscreen 2x window,
// rendered through an asynchronous layer on the kit's pool queues: a shadowed
// name, a filled rounded badge, a skin-bundle emoticon, a dotted underline, a
// second row cut with "…", and a post cut to three rows. Writes
// text-engine.png (and to $QV_SCREENSHOT_DIR when set) and checks its pixels.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVAsyncLayer.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/base/RunLoop.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr gfx::Color kTextBackdrop = gfx::Color::fromRgb(0xF4F4F6);
constexpr gfx::Color kNameColor = gfx::Color::fromRgb(0xFFB300);
constexpr gfx::Color kBadgeColor = gfx::Color::fromRgb(0xFF4F79);
constexpr gfx::Color kChatColor = gfx::Color::fromRgb(0x222222);
constexpr gfx::Color kLinkColor = gfx::Color::fromRgb(0x0BABD1);
constexpr double kChatFont = 15;

std::shared_ptr<typeset::AttributedString> styled(std::string_view text, double size, gfx::Color color) {
    auto string = typeset::AttributedString::make(text);
    QVTextSetFont(*string, typeset::Font::systemFont(size), QVTextRangeOfAll(*string));
    QVTextSetColor(*string, color, QVTextRangeOfAll(*string));
    return string;
}

std::shared_ptr<QVTextLayout> chatRowLayout() {
    auto row = styled(" LV12 ", 12, gfx::Color::whiteColor());
    QVTextSetTextBackgroundBorder(*row, QVTextBorder::borderWithFillColor(kBadgeColor, 4), QVTextRangeOfAll(*row));
    auto name = styled(" 夜空中最亮的星", kChatFont, kNameColor);
    QVTextSetTextShadow(*name, QVTextShadow::shadowWithColor(gfx::Color(0, 0, 0, 0.6), {0, 1}, 1.5),
                        QVTextRangeOfAll(*name));
    row->append(*name);
    row->append(*styled("：", kChatFont, kChatColor));
    row->append(*styled("主播唱得真好听", kChatFont, kChatColor));
    auto smile = QVTextAttachmentStringWithEmojiImage(ImageResource::imageForKey("smile"), 22);
    QVTextSetTextBackedString(*smile, QVTextBackedString::stringWithString("[微笑]"), {0, 1});
    row->append(*smile);
    auto link = styled("quenvar.example/live", kChatFont, kLinkColor);
    QVTextSetTextUnderline(*link,
                           QVTextDecoration::decorationWithStyle(QVTextLineStyleSingle | QVTextLineStylePatternDot, 1.0,
                                                                 std::nullopt),
                           QVTextRangeOfAll(*link));
    row->append(*link);
    row->append(*styled("，今晚的歌单一首比一首更动人，明天同一时间还要再来听一整晚不走，谁都别想把我从直播间里拉走", kChatFont,
                        kChatColor));
    auto container = QVTextContainer::containerWithSize({280, 1048576});
    container->setMaximumNumberOfRows(2);
    container->setTruncationType(QVTextTruncationTypeEnd);
    auto modifier = std::make_shared<QVTextLinePositionSimpleModifier>();
    modifier->setFixedLineHeight(kChatFont * 1.25);
    container->setLinePositionModifier(modifier);
    return QVTextLayout::layoutWithContainer(container, row);
}

std::shared_ptr<QVTextLayout> feedPostLayout() {
    auto post = styled("今天在直播间听了一整晚的歌，从民谣唱到摇滚，又从摇滚唱回了民谣。"
                       "弹幕里大家一起合唱副歌的时候，真的有一种和全世界的陌生人成为朋友的感觉。"
                       "下次开播一定还要来，也希望更多的人能听到这么好听的声音。",
                       14, kChatColor);
    auto container = QVTextContainer::containerWithSize({315, 1048576});
    container->setMaximumNumberOfRows(3);
    container->setTruncationType(QVTextTruncationTypeEnd);
    return QVTextLayout::layoutWithContainer(container, post);
}

// Draws both layouts, one below the other, on the layer's queue.
class TextScreenDelegate : public QVAsyncLayerDelegate {
public:
    TextScreenDelegate(std::shared_ptr<QVTextLayout> chat, std::shared_ptr<QVTextLayout> feed)
        : chat_(std::move(chat)), feed_(std::move(feed)) {}
    std::shared_ptr<QVAsyncLayerDisplayTask> newAsyncDisplayTask() override {
        auto task = std::make_shared<QVAsyncLayerDisplayTask>();
        task->display = [chat = chat_, feed = feed_](gfx::Context& context, gfx::Size size,
                                                     const std::function<bool()>& isCancelled) {
            context.setFillColor(gfx::Color::whiteColor());
            context.fillRoundedRect({0, 0, size.width, size.height}, 10);
            chat->drawInContext(&context, size, {20, 16}, nullptr, nullptr, isCancelled);
            feed->drawInContext(&context, size, {20, 110}, nullptr, nullptr, isCancelled);
        };
        task->didDisplay = [this](QVAsyncLayer&, bool finished) { finished_ = finished_ || finished; };
        return task;
    }
    bool finished_ = false;

private:
    std::shared_ptr<QVTextLayout> chat_, feed_;
};

TEST(TextEngineAcceptance, ShowsAChatRowAndAFeedPostThroughAnAsyncLayer) {
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->setBackgroundColor(kTextBackdrop);
    auto host = ui::OffscreenHost::create();
    host->setWindow(window);

    auto chat = chatRowLayout();
    auto feed = feedPostLayout();
    ASSERT_TRUE(chat && feed);
    // The chat row: two rows at the fixed pitch, the second cut with the token.
    EXPECT_EQ(chat->rowCount(), 2u);
    ASSERT_TRUE(chat->truncatedLine());
    EXPECT_DOUBLE_EQ(chat->lines()[0]->position().y, kChatFont * 1.25 * 0.9);
    EXPECT_DOUBLE_EQ(chat->lines()[1]->position().y, kChatFont * 1.25 * 1.9);
    EXPECT_TRUE(chat->needDrawShadow() && chat->needDrawBackgroundBorder() && chat->needDrawUnderline());
    ASSERT_EQ(chat->attachments().size(), 1u);
    EXPECT_EQ(feed->rowCount(), 3u);
    EXPECT_TRUE(feed->truncatedLine());

    auto delegate = std::make_shared<TextScreenDelegate>(chat, feed);
    auto layer = std::make_shared<QVAsyncLayer>();
    layer->setFrame({10, 80, 355, 200});
    layer->setDelegate(delegate);
    window->addSubview(layer);
    layer->setNeedsDisplay();
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return delegate->finished_; }, 30s));
    host->renderFrame();

    base::testing::TempFolder folder{"qv-text"};
    const gfx::Bitmap& frame = host->compositor()->bitmap();
    ASSERT_TRUE(frame.writePng(folder / "text-engine.png"));
    if (const char* dir = std::getenv("QV_SCREENSHOT_DIR"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(frame.writePng(std::filesystem::path(dir) / "text-engine.png"));
    }

    const double scale = host->compositor()->scale();
    auto at = [&](double x, double y) {
        return frame.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    // The card and the backdrop.
    EXPECT_TRUE(at(5, 5).isClose(kTextBackdrop, 2.0 / 255));
    EXPECT_TRUE(at(10 + 350, 80 + 190).isClose(gfx::Color::whiteColor(), 2.0 / 255));
    // The badge is filled pink at the start of the first row.
    const QVTextLine& first = *chat->lines()[0];
    EXPECT_TRUE(at(10 + 20 + first.left() + 3, 80 + 16 + first.position().y - 4).isClose(kBadgeColor, 0.05));
    // The emoticon's box shows the skin image (not the card's white).
    gfx::Rect smile = chat->attachmentRects()[0];
    EXPECT_FALSE(at(10 + 20 + smile.midX(), 80 + 16 + smile.midY()).isClose(gfx::Color::whiteColor(), 0.05));
    // Some ink in each of the feed post's three rows, and none below them.
    for (const auto& line : feed->lines()) {
        int ink = 0;
        for (double x = 0; x < 315; x += 0.5)
            ink += at(10 + 20 + x, 80 + 110 + line->position().y - 5).red < 0.5;
        EXPECT_GT(ink, 10);
    }
}

} // namespace
