#include "app/Emoticons/QVRichTextLabel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "platform/base/Clock.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

using RichLabelKind = ui::PointerEvent::Kind;

class QVRichTextLabelTest : public ::testing::Test {
protected:
    void SetUp() override { window = ui::Window::create({0, 0, 375, 667}); }

    std::shared_ptr<QVRichTextLabel> show(std::string_view text, double width, std::size_t maxLines = 0) {
        QVRichTextParser parser;
        parser.linkType = QVRichTextParser::kLinkWeb;
        auto layout = QVRichTextLayout::layoutWithText(parser.parse(text), {width, 9999});
        auto label = QVRichTextLabel::create();
        label->setContentInsets({5, 10, 5, 10});
        label->setMaxLineCount(maxLines);
        label->setSizeAndLayout(layout);
        label->setFrame({0, 100, label->frame().width(), label->frame().height()});
        window->addSubview(label);
        return label;
    }
    void send(RichLabelKind kind, gfx::Point at, std::chrono::milliseconds after = std::chrono::milliseconds(16)) {
        clock.advance(after);
        window->handlePointerEvent({kind, at, base::Clock::now()});
    }
    // A point in the window on the given character of the label's text.
    gfx::Point pointOn(const QVRichTextLabel& label, std::size_t index) {
        const auto& layout = *label.layout();
        const std::size_t lineIndex = layout.lineIndexForStringIndex(index);
        const auto& line = layout.frame()->lines[lineIndex];
        const double x = line.line->offsetForStringIndex(index) + 2;
        return {label.frame().minX() + label.contentInsets().left + line.rect.minX() + x,
                label.frame().minY() + label.contentInsets().top + line.rect.midY()};
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::vector<std::string> log;
};

TEST_F(QVRichTextLabelTest, ALineLimitSizesTheLabelAndDropsLaterInlineViews) {
    // Five lines, each holding one inline view.
    auto text = std::make_shared<typeset::AttributedString>();
    std::vector<std::shared_ptr<ui::View>> views;
    for (int line = 0; line < 5; ++line) {
        views.push_back(ui::View::create({0, 0, 12, 10}));
        text->append(*QVRichTextRunDelegate::delegateWithView(views.back())->attrString());
        text->append(line < 4 ? "line\n" : "line");
    }
    auto layout = QVRichTextLayout::layoutWithText(text, {200, 9999});
    ASSERT_EQ(layout->lineCount(), 5u);
    auto label = QVRichTextLabel::create();
    label->setContentInsets({5, 10, 5, 10});
    label->setMaxLineCount(3);
    label->setSizeAndLayout(layout);
    EXPECT_DOUBLE_EQ(label->frame().height(), layout->heightForLineCount(3) + 10);
    EXPECT_DOUBLE_EQ(label->frame().width(), layout->size().width + 20);

    gfx::Bitmap bitmap(220, 200);
    gfx::Context context(bitmap);
    label->draw(context, label->bounds());
    ASSERT_EQ(label->attachedViews().size(), 3u);
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(views[line]->superview(), label);
        const gfx::Rect run = layout->frame()->attachedRuns[line]->rect;
        EXPECT_DOUBLE_EQ(views[line]->frame().maxY(), run.maxY() + 5);  // bottom on the placeholder's bottom
        EXPECT_DOUBLE_EQ(views[line]->frame().minX(), run.minX() + 10);
    }
    EXPECT_EQ(views[3]->superview(), nullptr);
    EXPECT_EQ(views[4]->superview(), nullptr);
    // Drawing again rebuilds the attached views rather than adding to them.
    label->draw(context, label->bounds());
    EXPECT_EQ(label->attachedViews().size(), 3u);
}

TEST_F(QVRichTextLabelTest, ALastLineTooNarrowForTheEllipsisIsStillDrawn) {
    auto layout = QVRichTextLayout::layoutWithText(QVRichTextParser().parse("WWWW WWWW"), {4, 9999});
    ASSERT_GT(layout->lineCount(), 2u);
    auto label = QVRichTextLabel::create({0, 0, 40, 40});
    label->setMaxLineCount(1);
    label->setLayout(layout);
    gfx::Bitmap bitmap(40, 200);
    gfx::Context context(bitmap);
    label->draw(context, label->bounds());
    bool ink = false;
    for (int y = 0; y < 200 && !ink; ++y)
        for (int x = 0; x < 40 && !ink; ++x) ink = bitmap.pixel(x, y).alpha > 0.2;
    EXPECT_TRUE(ink);
    // Cut at the fit width.
    for (int y = 0; y < 200; ++y)
        for (int x = 6; x < 40; ++x) ASSERT_LT(bitmap.pixel(x, y).alpha, 0.2) << x << "," << y;
}

TEST_F(QVRichTextLabelTest, TapOnALinkRunsTheLinkAction) {
    auto label = show("open http://qv.example.com now", 300);
    label->linkTapAction = [&](QVRichTextLabel&, const std::string& link) { log.push_back("link " + link); };
    label->tapAction = [&](QVRichTextLabel&) { log.push_back("tap"); };
    send(RichLabelKind::Down, pointOn(*label, 8));
    EXPECT_EQ(label->currentLink(), "http://qv.example.com");
    EXPECT_FALSE(label->touchHighlightViews().empty());
    send(RichLabelKind::Up, pointOn(*label, 8));
    EXPECT_EQ(log, (std::vector<std::string>{"link http://qv.example.com"}));
    EXPECT_TRUE(label->touchHighlightViews().empty());
    // Outside the link: the plain tap.
    send(RichLabelKind::Down, pointOn(*label, 1));
    send(RichLabelKind::Up, pointOn(*label, 1));
    EXPECT_EQ(log.back(), "tap");
}

TEST_F(QVRichTextLabelTest, TapOnALinkWithoutALinkActionIsAPlainTapWhenQuick) {
    auto label = show("open http://qv.example.com now", 300);
    label->tapAction = [&](QVRichTextLabel&) { log.push_back("tap"); };
    send(RichLabelKind::Down, pointOn(*label, 8));
    send(RichLabelKind::Up, pointOn(*label, 8), std::chrono::milliseconds(100));
    send(RichLabelKind::Down, pointOn(*label, 8));
    send(RichLabelKind::Up, pointOn(*label, 8), std::chrono::milliseconds(400));
    EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
}

TEST_F(QVRichTextLabelTest, HoldingRunsTheLongPressOnceAndTheReleaseNothing) {
    auto label = show("open http://qv.example.com now", 300);
    label->longPressAction = [&](QVRichTextLabel&) { log.push_back("long"); };
    label->linkTapAction = [&](QVRichTextLabel&, const std::string&) { log.push_back("link"); };
    send(RichLabelKind::Down, pointOn(*label, 8));
    clock.advance(std::chrono::milliseconds(590));
    EXPECT_TRUE(log.empty());
    clock.advance(std::chrono::milliseconds(20));
    EXPECT_EQ(log, (std::vector<std::string>{"long"}));
    EXPECT_TRUE(label->touchHighlightViews().empty());
    send(RichLabelKind::Up, pointOn(*label, 8));
    EXPECT_EQ(log, (std::vector<std::string>{"long"}));
}

TEST_F(QVRichTextLabelTest, MovingAwayDropsTheHoldAndComingBackRelightsTheLink) {
    auto label = show("open http://qv.example.com now", 300);
    label->linkHoldAction = [&](QVRichTextLabel&, const std::string&) { log.push_back("hold"); };
    const gfx::Point on = pointOn(*label, 8);
    send(RichLabelKind::Down, on);
    send(RichLabelKind::Move, {on.x, on.y + 41});
    EXPECT_TRUE(label->touchHighlightViews().empty());
    send(RichLabelKind::Move, on);
    EXPECT_FALSE(label->touchHighlightViews().empty());
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(log.empty());
}

TEST_F(QVRichTextLabelTest, ALinkOverThreeLinesGetsThreeHighlights) {
    auto label = show("ab http://qv.example.com/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 120);
    const auto& layout = *label->layout();
    ASSERT_GE(layout.lineCount(), 3u);
    send(RichLabelKind::Down, pointOn(*label, 5));
    const auto& highlights = label->touchHighlightViews();
    ASSERT_EQ(highlights.size(), layout.lineCount());
    const gfx::Rect middleLine = layout.frame()->lines[1].rect;
    EXPECT_DOUBLE_EQ(highlights[1]->frame().width(), middleLine.width() + 2);
    EXPECT_GT(highlights[0]->frame().minX(), middleLine.minX() + 10);
    send(RichLabelKind::Up, pointOn(*label, 5));
}

TEST_F(QVRichTextLabelTest, TapAndLongPressRecognisersAreRefused) {
    auto label = QVRichTextLabel::create();
    ui::TapGestureRecognizer tap;
    ui::LongPressGestureRecognizer press;
    ui::PanGestureRecognizer pan;
    EXPECT_FALSE(label->gestureRecognizerShouldBegin(tap));
    EXPECT_FALSE(label->gestureRecognizerShouldBegin(press));
    EXPECT_TRUE(label->gestureRecognizerShouldBegin(pan));
}

} // namespace

namespace {

TEST(QVRichTextLabelDrawingTest, EveryLineIsDrawnWithoutALimit) {
    auto layout = QVRichTextLayout::layoutWithText(QVRichTextParser().parse("first\nsecond"), {100, 9999});
    ASSERT_EQ(layout->lineCount(), 2u);
    auto label = QVRichTextLabel::create();
    label->setSizeAndLayout(layout);
    const int height = static_cast<int>(std::ceil(label->frame().height()));
    gfx::Bitmap bitmap(100, height);
    gfx::Context context(bitmap);
    label->draw(context, label->bounds());
    const int middle = static_cast<int>(layout->frame()->lines[0].rect.maxY());
    auto ink = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 100; ++x)
                if (bitmap.pixel(x, y).alpha > 0.2) return true;
        return false;
    };
    EXPECT_TRUE(ink(0, middle));
    EXPECT_TRUE(ink(middle, height));
}

} // namespace
