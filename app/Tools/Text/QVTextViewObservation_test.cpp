#include "app/Tools/Text/QVTextView.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "app/Tools/QVAnimatedImageView.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/testing/TestGif.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextParser.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/DataDetector.h"
#include "platform/ui/Pasteboard.h"
#include "app/Tools/Text/PasteboardQVText.h"

namespace {

class TextViewObservationRecorder : public base::PropertyObserver {
public:
    void propertyWillChange(base::Object&, std::string_view key, const base::ObjectPtr&) override {
        events.push_back("will " + std::string(key));
    }
    void propertyDidChange(base::Object&, std::string_view key, const base::ObjectPtr& oldValue,
                           const base::ObjectPtr& newValue) override {
        events.push_back("did " + std::string(key));
        keys.insert(std::string(key));
        lastOld[std::string(key)] = oldValue;
        lastNew[std::string(key)] = newValue;
    }
    std::vector<std::string> events;
    std::set<std::string> keys;
    std::map<std::string, base::ObjectPtr> lastOld, lastNew;
};

class TextViewObservationParser : public QVTextParser {
public:
    bool parseText(typeset::AttributedString&, base::Range*) override { return false; }
};

struct TextViewObservationCase {
    const char* name;
    std::function<void(QVTextView&)> act;
    std::set<std::string> expected;
};

// A font object of its own that is equal to the given one.
std::shared_ptr<const typeset::Font> textViewObservationEqualFont(const typeset::Font& font) {
    return std::make_shared<typeset::Font>(font.face(), font.pointSize(), font.weight());
}

std::shared_ptr<QVTextView> makeObservedTextView() {
    auto view = QVTextView::create(gfx::Rect{0, 0, 200, 100});
    view->setFont(typeset::Font::systemFont(14));
    view->setTextColor(gfx::Color(0, 0, 0, 1));
    view->setTextAlignment(1);
    view->setText("abc");
    return view;
}

} // namespace

TEST(QVTextViewObservationTest, ObserversHearOfTheKitsKeysExactlyWhenTheStoredValueChanges) {
    const TextViewObservationCase cases[] = {
        {"same text", [](QVTextView& v) { v.setText("abc"); }, {}},
        {"new text", [](QVTextView& v) { v.setText("abcd"); }, {"text", "selectedRange", "attributedText"}},
        {"equal font", [](QVTextView& v) { v.setFont(textViewObservationEqualFont(*v.font())); }, {}},
        {"new font", [](QVTextView& v) { v.setFont(typeset::Font::systemFont(20)); }, {"font"}},
        {"same colour", [](QVTextView& v) { v.setTextColor(gfx::Color(0, 0, 0, 1)); }, {}},
        {"new colour", [](QVTextView& v) { v.setTextColor(gfx::Color(1, 0, 0, 1)); }, {"textColor"}},
        {"same alignment", [](QVTextView& v) { v.setTextAlignment(1); }, {}},
        {"new alignment", [](QVTextView& v) { v.setTextAlignment(2); }, {"textAlignment"}},
        {"no detector again", [](QVTextView& v) { v.setDataDetectorTypes(0); }, {}},
        {"link detector", [](QVTextView& v) { v.setDataDetectorTypes(ui::kDataDetectorLink); }, {"dataDetectorTypes"}},
        {"equal link attributes", [](QVTextView& v) { v.setLinkTextAttributes(typeset::TextAttributes(v.linkTextAttributes())); }, {}},
        {"new link attributes", [](QVTextView& v) { v.setLinkTextAttributes({}); }, {"linkTextAttributes"}},
        {"equal highlight attributes",
         [](QVTextView& v) {
             v.setHighlightTextAttributes(std::dynamic_pointer_cast<const base::Dictionary>(v.highlightTextAttributes()->copy()));
         },
         {}},
        {"new highlight attributes", [](QVTextView& v) { v.setHighlightTextAttributes(base::Dictionary::make()); },
         {"highlightTextAttributes"}},
        {"no parser again", [](QVTextView& v) { v.setTextParser(nullptr); }, {}},
        {"a parser", [](QVTextView& v) { v.setTextParser(std::make_shared<TextViewObservationParser>()); }, {"textParser"}},
        {"the same attributed text", [](QVTextView& v) { v.setAttributedText(v.attributedText()); }, {}},
        {"an equal attributed text selects all",
         [](QVTextView& v) {
             auto copy = std::dynamic_pointer_cast<const typeset::AttributedString>(v.attributedText()->copy());
             v.setAttributedText(copy);
         },
         {"selectedRange"}},
        {"same vertical alignment", [](QVTextView& v) { v.setTextVerticalAlignment(QVTextVerticalAlignmentTop); }, {}},
        {"new vertical alignment", [](QVTextView& v) { v.setTextVerticalAlignment(QVTextVerticalAlignmentCenter); },
         {"textVerticalAlignment"}},
        {"same insets", [](QVTextView& v) { v.setTextContainerInset(gfx::EdgeInsets{6, 4, 6, 4}); }, {}},
        {"new insets", [](QVTextView& v) { v.setTextContainerInset(gfx::EdgeInsets{1, 2, 3, 4}); }, {"textContainerInset"}},
        {"no paths again", [](QVTextView& v) { v.setExclusionPaths({}); }, {}},
        {"a path", [](QVTextView& v) { v.setExclusionPaths({gfx::Path::withRect(gfx::Rect{0, 0, 20, 20})}); }, {"exclusionPaths"}},
        {"horizontal again", [](QVTextView& v) { v.setVerticalForm(false); }, {}},
        {"vertical turns the default insets", [](QVTextView& v) { v.setVerticalForm(true); },
         {"verticalForm", "textContainerInset"}},
        {"no modifier again", [](QVTextView& v) { v.setLinePositionModifier(nullptr); }, {}},
        {"a modifier", [](QVTextView& v) { v.setLinePositionModifier(std::make_shared<QVTextLinePositionSimpleModifier>()); },
         {"linePositionModifier"}},
        {"same selected range", [](QVTextView& v) { v.setSelectedRange(base::Range{3, 0}); }, {}},
        {"new selected range", [](QVTextView& v) { v.setSelectedRange(base::Range{1, 0}); }, {"selectedRange"}},
        {"equal typing attributes", [](QVTextView& v) { v.setTypingAttributes(v.typingAttributes()); }, {}},
        {"new typing attributes",
         [](QVTextView& v) {
             typeset::TextAttributes red;
             red.setForegroundColor(gfx::Color(1, 0, 0, 1));
             v.setTypingAttributes(red);
         },
         {"typingAttributes"}},
        {"typing", [](QVTextView& v) { v.insertText("x"); }, {"text", "selectedRange", "attributedText"}},
        {"deleting", [](QVTextView& v) { v.deleteBackward(); }, {"text", "selectedRange", "attributedText"}},
        {"composing", [](QVTextView& v) { v.setMarkedText("ni", base::Range{2, 0}); },
         {"text", "selectedRange", "attributedText"}},
        {"moving the caret by the input system",
         [](QVTextView& v) { v.setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{0, 0})); }, {"selectedRange"}},
        {"the caret where it is", [](QVTextView& v) { v.setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{3, 0})); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeObservedTextView();
        auto recorder = std::make_shared<TextViewObservationRecorder>();
        base::setPropertyObserver(*view, recorder);
        c.act(*view);
        EXPECT_EQ(recorder->keys, c.expected);
        // Every did-change has its will-change just before it.
        ASSERT_EQ(recorder->events.size() % 2, 0u);
        for (std::size_t i = 0; i < recorder->events.size(); i += 2)
            EXPECT_EQ(recorder->events[i].substr(5), recorder->events[i + 1].substr(4));
        base::setPropertyObserver(*view, nullptr);
    }
}

TEST(QVTextViewObservationTest, EditsHandOverTheOldAndNewValues) {
    auto view = makeObservedTextView();
    auto recorder = std::make_shared<TextViewObservationRecorder>();
    base::setPropertyObserver(*view, recorder);
    view->insertText("d");
    auto oldText = std::dynamic_pointer_cast<base::String>(recorder->lastOld["text"]);
    auto newText = std::dynamic_pointer_cast<base::String>(recorder->lastNew["text"]);
    ASSERT_TRUE(oldText && newText);
    EXPECT_EQ(oldText->utf8(), "abc");
    EXPECT_EQ(newText->utf8(), "abcd");
    auto range = std::dynamic_pointer_cast<base::Value>(recorder->lastNew["selectedRange"]);
    ASSERT_TRUE(range);
    auto caret = range->get<base::Range>();
    ASSERT_TRUE(caret);
    EXPECT_EQ(caret->location, 4u);
    EXPECT_EQ(view->text().value_or(""), "abcd");
    base::setPropertyObserver(*view, nullptr);
}

TEST(QVTextViewImagePasteTest, AnImageOnThePasteboardGoesInAsAnAttachmentWhenAllowed) {
    auto view = makeObservedTextView();
    auto& pasteboard = ui::Pasteboard::general();
    auto png = gfx::Image::withBitmap(gfx::Bitmap(20, 10))->pngData();
    ASSERT_TRUE(png.ok());
    pasteboard.setItems({{{ui::Pasteboard::kTypeText, {'p', 'l', 'a', 'i', 'n'}}, {QVPasteboardTypePNG, png.value()}}});

    // Not allowed: the text of the pasteboard goes in.
    view->setSelectedRange(base::Range{3, 0});
    view->paste();
    EXPECT_EQ(view->innerText().string(), "abcplain");

    view->setAllowsPasteImage(true);
    view->setText("abc");
    view->setSelectedRange(base::Range{1, 0});
    view->paste();
    ASSERT_EQ(view->innerText().length(), 4u);
    auto attachment = view->innerText().attribute(QVTextAttachmentAttributeName, 1);
    ASSERT_TRUE(attachment);
    EXPECT_FALSE(view->innerText().attribute(QVTextAttachmentAttributeName, 0));
    EXPECT_EQ(view->selectedRange().location, 2u);
    // The typing attributes go with it.
    EXPECT_TRUE(QVTextFontAtIndex(view->innerText(), 1));
    // One undo step takes it out again.
    view->_undo();
    EXPECT_EQ(view->innerText().string(), "abc");
}

TEST(QVTextViewImagePasteTest, ImagesTooSmallOrDataTooLargeAreNotPasted) {
    auto view = makeObservedTextView();
    view->setAllowsPasteImage(true);
    auto& pasteboard = ui::Pasteboard::general();

    // A picture of a single point counts as none: the text goes in instead.
    auto dot = gfx::Image::withBitmap(gfx::Bitmap(1, 1))->pngData();
    ASSERT_TRUE(dot.ok());
    pasteboard.setItems({{{ui::Pasteboard::kTypeText, {'t'}}, {QVPasteboardTypePNG, dot.value()}}});
    view->paste();
    EXPECT_EQ(view->innerText().string(), "abct");

    // Image data that claims more pixels than allowed is never decoded.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0, 0, 0x27, 0x10, 0, 0, 0x27, 0x10, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    pasteboard.setItems({{{QVPasteboardTypeImage, png}}});
    view->setText("abc");
    view->setSelectedRange(base::Range{3, 0});
    view->paste();
    EXPECT_EQ(view->innerText().string(), "abc");
}

TEST(QVTextViewVerticalFormTest, OnlyDefaultInsetsTurnAndTheCallersPathsStayAsGiven) {
    struct Row {
        gfx::EdgeInsets before;
        gfx::EdgeInsets vertical;
    };
    const Row rows[] = {
        {gfx::EdgeInsets{6, 4, 6, 4}, gfx::EdgeInsets{4, 6, 4, 6}},
        {gfx::EdgeInsets{1, 2, 3, 4}, gfx::EdgeInsets{1, 2, 3, 4}},
    };
    const gfx::Path square = gfx::Path::withRect(gfx::Rect{10, 10, 20, 20});
    for (const auto& row : rows) {
        auto view = QVTextView::create(gfx::Rect{0, 0, 200, 100});
        view->setText("abc");
        view->setTextContainerInset(row.before);
        view->setExclusionPaths({square});
        for (int round = 0; round < 2; ++round) {
            view->setVerticalForm(true);
            EXPECT_EQ(view->textContainerInset(), row.vertical);
            auto container = view->textLayout()->container();
            ASSERT_TRUE(container->isVerticalForm());
            double dx = container->size().width - view->bounds().size.width;
            EXPECT_GT(dx, 0);
            EXPECT_EQ(container->exclusionPaths(),
                      std::vector<gfx::Path>{square.applying(gfx::AffineTransform::translation(dx, 0))});
            EXPECT_EQ(view->exclusionPaths(), std::vector<gfx::Path>{square});

            view->setVerticalForm(false);
            EXPECT_EQ(view->textContainerInset(), row.before);
            EXPECT_EQ(view->textLayout()->container()->exclusionPaths(), std::vector<gfx::Path>{square});
            EXPECT_EQ(view->exclusionPaths(), std::vector<gfx::Path>{square});
        }
    }
}

TEST(QVTextViewImagePasteTest, AGifWithFramesPlaysAndAStillOneIsTheImageItself) {
    struct Row {
        std::vector<testing_gif::Frame> frames;
        bool animated;
    };
    const Row rows[] = {
        {{{gfx::Color(1, 0, 0), 10}, {gfx::Color(0, 1, 0), 10}}, true},
        {{{gfx::Color(0, 0, 1), 10}}, false},
    };
    auto& pasteboard = ui::Pasteboard::general();
    for (const auto& row : rows) {
        auto gif = testing_gif::makeGif(16, 12, row.frames);
        ASSERT_FALSE(gif.empty());
        pasteboard.setItems({{{QVPasteboardTypeGIF, gif}}});
        auto view = QVTextView::create(gfx::Rect{0, 0, 200, 100});
        // The menu offers the picture only to a view that takes pictures.
        EXPECT_FALSE(view->canPerformEditAction(ui::EditAction::Paste));
        view->setAllowsPasteImage(true);
        EXPECT_TRUE(view->canPerformEditAction(ui::EditAction::Paste));
        view->paste();
        ASSERT_EQ(view->innerText().length(), 1u);
        auto attachment = std::dynamic_pointer_cast<const QVTextAttachment>(
            view->innerText().attribute(QVTextAttachmentAttributeName, 0));
        ASSERT_TRUE(attachment);
        EXPECT_EQ(std::dynamic_pointer_cast<QVAnimatedImageView>(attachment->content) != nullptr, row.animated);
        EXPECT_EQ(std::dynamic_pointer_cast<gfx::Image>(attachment->content) != nullptr, !row.animated);
    }
}

TEST(QVTextViewObservationTest, EqualValuesLeaveTheHistoryAndTheLayoutAlone) {
    const std::pair<const char*, std::function<void(QVTextView&)>> rows[] = {
        {"equal font", [](QVTextView& v) { v.setFont(textViewObservationEqualFont(*v.font())); }},
        {"same colour", [](QVTextView& v) { v.setTextColor(gfx::Color(0, 0, 0, 1)); }},
        {"same alignment", [](QVTextView& v) { v.setTextAlignment(1); }},
        {"equal highlight attributes",
         [](QVTextView& v) {
             v.setHighlightTextAttributes(std::dynamic_pointer_cast<const base::Dictionary>(v.highlightTextAttributes()->copy()));
         }},
    };
    for (const auto& [name, act] : rows) {
        SCOPED_TRACE(name);
        auto view = makeObservedTextView();
        view->insertText("d");
        ASSERT_EQ(view->undoStackSize(), 1u);
        auto layout = view->textLayout();
        act(*view);
        EXPECT_EQ(view->undoStackSize(), 1u);
        EXPECT_FALSE(view->needsUpdate());
        EXPECT_EQ(view->textLayout(), layout);
    }
}
