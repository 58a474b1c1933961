#include "app/Tools/Text/QVLabel.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextParser.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;
using LabelPointer = ui::PointerEvent::Kind;

// Counts the parses and, once asked, upper-cases nothing but answers YES.
class LabelTestParser : public QVTextParser {
public:
    bool parseText(typeset::AttributedString& text, base::Range*) override {
        ++parses;
        if (text.length() > 0) QVTextSetColor(text, gfx::Color::redColor(), {0, text.length()});
        return answer;
    }
    int parses = 0;
    bool answer = true;
};

class QVLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 375, 667});
        label = QVLabel::create({20, 100, 300, 40});
        window->addSubview(label);
    }

    void settle() {
        for (int i = 0; i < 5; ++i) base::RunLoop::main().runPending();
    }
    void send(LabelPointer kind, gfx::Point inLabel, base::Duration after = 16ms) {
        clock.advance(after);
        base::RunLoop::main().runPending();
        gfx::Point at{inLabel.x + 20, inLabel.y + 100};
        window->handlePointerEvent({kind, at, base::Clock::now()});
        base::RunLoop::main().runPending();
    }
    // "hello world" with a highlight over "world" (6...11).
    std::shared_ptr<QVTextHighlight> useHighlightedText() {
        auto text = typeset::AttributedString::make("hello world");
        QVTextSetFont(*text, typeset::Font::systemFont(17), {0, text->length()});
        auto highlight = std::make_shared<QVTextHighlight>();
        highlight->setColor(gfx::Color::redColor());
        QVTextSetTextHighlight(*text, highlight, {6, 5});
        label->setAttributedText(text);
        settle();
        return highlight;
    }
    gfx::Point pointInWorld() {
        auto layout = label->textLayout();
        double x = layout->offsetForTextPosition(8, 0);
        return {x, 20};
    }
    bool showsInk() const {
        auto image = label->contents();
        if (!image) return false;
        const gfx::Bitmap& bitmap = image->bitmap();
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (bitmap.pixel(x, y).alpha > 0.5) return true;
        return false;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<QVLabel> label;
};

TEST_F(QVLabelTest, ALabelLowerThanItsFirstLineStillShowsIt) {
    label->setFrame({20, 100, 300, 4});
    label->setFont(typeset::Font::systemFont(20));
    label->setText("Hello");
    settle();
    auto layout = label->textLayout();
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->lines().empty());
    auto shrink = QVLabel::shrinkLayoutWithLayout(layout);
    ASSERT_TRUE(shrink);
    EXPECT_EQ(shrink->lines().size(), 1u);
    label->setFrame({20, 100, 300, 12});
    settle();
    EXPECT_TRUE(showsInk());
}

TEST_F(QVLabelTest, SettingTextAndModes) {
    auto parser = std::make_shared<LabelTestParser>();
    label->setTextParser(parser);
    label->setText("abc");
    int parses = parser->parses;
    label->setText("abc");  // the same text: nothing
    EXPECT_EQ(parser->parses, parses);
    EXPECT_EQ(label->textColor(), gfx::Color::redColor());  // mirrored after a YES
    EXPECT_EQ(label->displayedText(), "abc");

    label->setLineBreakMode(5);
    std::shared_ptr<const typeset::ParagraphStyle> holder;
    EXPECT_EQ(QVTextEffectiveParagraphStyle(*label->attributedText(), 0, holder).lineBreakMode,
              typeset::LineBreakMode::WordWrap);
    EXPECT_EQ(label->textLayout()->container()->truncationType(), QVTextTruncationTypeMiddle);
    label->setLineBreakMode(1);
    EXPECT_EQ(QVTextEffectiveParagraphStyle(*label->attributedText(), 0, holder).lineBreakMode,
              typeset::LineBreakMode::CharWrap);
    EXPECT_EQ(label->textLayout()->container()->truncationType(), QVTextTruncationTypeNone);

    // Width 0 measures as if unbounded.
    label->setNumberOfLines(0);
    label->setText("a long line of text that wraps in a narrow label");
    gfx::Size wide = label->sizeThatFits({0, 0});
    gfx::Size narrow = label->sizeThatFits({60, 0});
    EXPECT_GT(wide.width, 200);
    EXPECT_GT(narrow.height, wide.height);
}

TEST_F(QVLabelTest, InterfaceFileSetters) {
    auto before = label->font();
    label->setFontSize_(-1);
    EXPECT_EQ(label->font(), before);
    label->setFontSize_(22);
    EXPECT_DOUBLE_EQ(label->font()->pointSize(), 22);
    label->setFontName_("SYSTEM BOLD");
    EXPECT_EQ(label->font(), typeset::Font::boldSystemFont(22));
    label->setInsetLeft_(4);
    EXPECT_DOUBLE_EQ(label->textContainerInset().left, 4);
}

TEST_F(QVLabelTest, MovingOffAHighlightAndReleasingRunsNothing) {
    auto highlight = useHighlightedText();
    int taps = 0;
    highlight->tapAction = [&](ui::View*, const auto&, base::Range, gfx::Rect) { ++taps; };
    gfx::Point start = pointInWorld();
    send(LabelPointer::Down, start);
    send(LabelPointer::Move, {start.x, start.y + 10});
    send(LabelPointer::Move, {start.x - 60, start.y + 10});
    send(LabelPointer::Up, {start.x - 60, start.y + 10});
    EXPECT_EQ(taps, 0);
    // A plain tap on it does run the action.
    send(LabelPointer::Down, start);
    send(LabelPointer::Up, start);
    EXPECT_EQ(taps, 1);
}

TEST_F(QVLabelTest, HoldingAHighlightRunsItsLongPressOnceAndNoTap) {
    auto highlight = useHighlightedText();
    int taps = 0, presses = 0;
    base::Range pressed;
    highlight->tapAction = [&](ui::View*, const auto&, base::Range, gfx::Rect) { ++taps; };
    highlight->longPressAction = [&](ui::View*, const auto&, base::Range range, gfx::Rect) {
        ++presses;
        pressed = range;
    };
    gfx::Point at = pointInWorld();
    send(LabelPointer::Down, at);
    send(LabelPointer::Move, at, 400ms);
    EXPECT_EQ(presses, 0);
    clock.advance(100ms);
    base::RunLoop::main().runPending();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(pressed, (base::Range{6, 5}));
    send(LabelPointer::Up, at, 300ms);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps, 0);
}

TEST_F(QVLabelTest, TextActionsAloneLongPressAtHalfASecondAndTapOnRelease) {
    label->setText("plain text");
    settle();
    std::vector<std::string> events;
    label->textTapAction = [&](ui::View*, const auto&, base::Range, gfx::Rect) { events.push_back("tap"); };
    label->textLongPressAction = [&](ui::View*, const auto&, base::Range, gfx::Rect) { events.push_back("long"); };
    send(LabelPointer::Down, {10, 20});
    clock.advance(499ms);
    base::RunLoop::main().runPending();
    EXPECT_TRUE(events.empty());
    clock.advance(1ms);
    base::RunLoop::main().runPending();
    EXPECT_EQ(events, (std::vector<std::string>{"long"}));
    send(LabelPointer::Up, {10, 20});
    EXPECT_EQ(events, (std::vector<std::string>{"long", "tap"}));
}

TEST_F(QVLabelTest, HighlightFadesTakeFifteenAndAsyncDrawsEightHundredths) {
    useHighlightedText();
    gfx::Point at = pointInWorld();
    send(LabelPointer::Down, at);  // shown without animation
    send(LabelPointer::Move, {at.x, at.y + 30});
    send(LabelPointer::Move, {at.x - 80, at.y + 30});  // hidden, animated
    settle();
    auto fade = label->animationForKey("contents");
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->duration, 0.15);
    send(LabelPointer::Up, {at.x - 80, at.y + 30});
    settle();

    auto other = QVLabel::create({0, 0, 200, 30});
    window->addSubview(other);
    other->setDisplaysAsynchronously(true);
    other->setText("async");
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return other->contents() != nullptr; }, 10s));
    auto asyncFade = other->animationForKey("contents");
    ASSERT_TRUE(asyncFade);
    EXPECT_DOUBLE_EQ(asyncFade->duration, 0.08);
}

TEST_F(QVLabelTest, SameAttributedTextRelaysOutAndTheTextEndFindsTheLastHighlight) {
    auto highlight = useHighlightedText();
    auto first = label->textLayout();
    label->setAttributedText(label->attributedText());
    auto second = label->textLayout();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    int taps = 0;
    highlight->tapAction = [&](ui::View*, const auto&, base::Range range, gfx::Rect rect) {
        ++taps;
        EXPECT_EQ(range, (base::Range{6, 5}));
        EXPECT_GT(rect.width(), 0);
    };
    // At the very end of the text: the highlight of the last character.
    gfx::Point end{second->offsetForTextPosition(11, 0) - 1, 20};
    send(LabelPointer::Down, end);
    send(LabelPointer::Up, end);
    EXPECT_EQ(taps, 1);
}

TEST_F(QVLabelTest, PrecomputedLayoutsAreOnlyShown) {
    label->ignoreCommonProperties = true;
    label->setDisplaysAsynchronously(true);
    auto text = typeset::AttributedString::make("precomputed row");
    QVTextSetFont(*text, typeset::Font::systemFont(15), {0, text->length()});
    auto layout = QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({300, 40}), text);
    for (int i = 0; i < 3; ++i) {
        label->setTextLayout(layout);
        label->setFrame({20, 100, 300, 40.0 + i});
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return label->contents() != nullptr; }, 10s));
    }
    EXPECT_EQ(label->sizeThatFits({5, 5}), layout->textBoundingSize());
    EXPECT_EQ(label->textLayout(), layout);
    EXPECT_EQ(label->mainThreadLayoutCount(), 0u);
    EXPECT_EQ(label->displayedText(), "precomputed row");
}

} // namespace
