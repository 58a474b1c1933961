#include "app/Tools/Text/QVTextView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/Locale.h"
#include "platform/base/NotificationCenter.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "app/Tools/Text/PasteboardQVText.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainerView.h"
#include "app/Tools/Text/QVTextSelectionView.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/DataDetector.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextInputDelegate.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

// The keyboard is shared by every test of the process: a test that brought it
// up takes it down again and waits for it to slide out, so the next test
// meets it where a fresh process would.
void endEditingAndLetTheKeyboardGo(ui::Window& window) {
    window.endEditing(true);
    base::RunLoop::main().runUntil([] { return ui::Keyboard::shared().window()->hidden(); },
                                   std::chrono::seconds(5));
}

class TextViewTestDelegate : public QVTextViewDelegate {
public:
    bool allowChanges = true;
    std::vector<std::string> calls;
    bool textViewShouldChangeTextInRange(QVTextView&, base::Range, const std::string&) override {
        calls.push_back("should");
        return allowChanges;
    }
    void textViewDidChange(QVTextView&) override { calls.push_back("change"); }
    void textViewDidChangeSelection(QVTextView&) override { calls.push_back("selection"); }
};

class TextViewTestInputDelegate : public ui::TextInputDelegate {
public:
    std::vector<std::string> calls;
    void selectionWillChange() override { calls.push_back("selWill"); }
    void selectionDidChange() override { calls.push_back("selDid"); }
    void textWillChange() override { calls.push_back("textWill"); }
    void textDidChange() override { calls.push_back("textDid"); }
};

class QVTextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = QVTextView::create(gfx::Rect{0, 0, 200, 100});
        token = base::NotificationCenter::defaultCenter().addObserver(
            QVTextViewTextDidChangeNotification, view, [this](const base::Notification&) { ++changes; });
    }
    std::string text() const { return view->innerText().string(); }
    base::Range selection() const { return view->selectedTextRange()->asRange(); }
    void select(std::size_t location, std::size_t length) {
        view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{location, length}));
    }
    void replace(std::size_t location, std::size_t length, const std::string& s) {
        view->replaceRange(QVTextRange::rangeWithRange(base::Range{location, length}), s);
    }
    void type(const std::string& word) {
        for (char c : word) view->insertText(std::string(1, c));
    }

    std::shared_ptr<QVTextView> view;
    base::ObserverToken token;
    int changes = 0;
};

TEST_F(QVTextViewTest, ReplacementsMoveTheSelectionAndClampItToTheNewText) {
    struct Case {
        const char* what;
        std::string start;
        base::Range selection, replaced;
        std::string with;
        std::string text;
        base::Range expected;
    };
    const std::vector<Case> cases = {
        {"typing over the selection", "abcdef", {1, 2}, {1, 2}, "xyz", "axyzdef", {4, 0}},
        {"typing past the old end", "abc", {3, 0}, {3, 0}, "defg", "abcdefg", {7, 0}},
        {"insert before a caret at the end", "abc", {3, 0}, {0, 0}, "xy", "xyabc", {5, 0}},
        {"same length leaves it", "abcdef", {4, 1}, {0, 2}, "xy", "xycdef", {4, 1}},
        {"selection inside the range", "abcdef", {2, 1}, {1, 3}, "Z", "aZef", {2, 0}},
        {"range inside the selection", "abcdef", {1, 4}, {2, 1}, "XYZ", "abXYZdef", {1, 6}},
        {"range over the selection's start", "abcdef", {2, 3}, {0, 3}, "Q", "Qdef", {1, 2}},
        {"range over the selection's end", "abcdef", {1, 3}, {3, 3}, "Q", "abcQ", {1, 2}},
        {"range after the selection", "abcdef", {0, 1}, {3, 2}, "", "abcf", {0, 1}},
        {"delete before the selection", "abcdef", {4, 1}, {0, 2}, "", "cdef", {2, 1}},
    };
    for (const auto& c : cases) {
        view->setText(c.start);
        select(c.selection.location, c.selection.length);
        replace(c.replaced.location, c.replaced.length, c.with);
        EXPECT_EQ(text(), c.text) << c.what;
        EXPECT_EQ(selection().location, c.expected.location) << c.what;
        EXPECT_EQ(selection().length, c.expected.length) << c.what;
    }
}

TEST_F(QVTextViewTest, SettingTextPutsACaretAtTheOldEndAtTheNewEnd) {
    view->setText("abc");
    EXPECT_EQ(selection().location, 3u);
    view->setText("hello world");
    EXPECT_EQ(selection().location, 11u);
    view->setText("hi");
    EXPECT_EQ(selection().location, 2u);
    view->setText(std::nullopt);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(view->text().value_or("?"), "");
}

TEST_F(QVTextViewTest, DelegateAndInputDelegateHearInOrderAndChangesPostOnce) {
    auto delegate = std::make_shared<TextViewTestDelegate>();
    auto input = std::make_shared<TextViewTestInputDelegate>();
    view->setDelegate(delegate);
    view->setInputDelegate(input);
    view->insertText("a");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should", "change", "selection"}));
    EXPECT_EQ(input->calls, (std::vector<std::string>{"selWill", "selDid", "textWill", "textDid"}));
    EXPECT_EQ(changes, 1);

    delegate->allowChanges = false;
    view->insertText("b");
    EXPECT_EQ(text(), "a");
    EXPECT_EQ(changes, 1);
    // A refused whole-text change leaves the property and the text alone.
    auto before = view->attributedText();
    view->setAttributedText(typeset::AttributedString::make("refused"));
    EXPECT_EQ(view->attributedText(), before);
    EXPECT_EQ(text(), "a");
    EXPECT_EQ(changes, 1);

    delegate->allowChanges = true;
    view->setAttributedText(typeset::AttributedString::make("accepted"));
    EXPECT_EQ(text(), "accepted");
    EXPECT_EQ(selection().length, 8u);
    EXPECT_EQ(changes, 2);
    view->replaceRange(nullptr, "x");
    replace(0, 0, "");
    EXPECT_EQ(changes, 2);
}

TEST_F(QVTextViewTest, FirstTypingTakesTheTypingAttributes) {
    auto font = typeset::Font::systemFont(20);
    view->setFont(font);
    view->insertText("ab");
    EXPECT_EQ(QVTextFontAtIndex(view->innerText(), 0), font);
    EXPECT_EQ(QVTextFontAtIndex(view->innerText(), 1), font);
    typeset::TextAttributes red;
    red.setForegroundColor(gfx::Color(1, 0, 0, 1));
    view->setTypingAttributes(red);
    view->insertText("c");
    EXPECT_EQ(QVTextColorAtIndex(view->innerText(), 2), std::optional<gfx::Color>(gfx::Color(1, 0, 0, 1)));
    EXPECT_EQ(QVTextFontAtIndex(view->innerText(), 2), font);
}

TEST_F(QVTextViewTest, DeletingBackwardIntoABindingTakesTwoPresses) {
    auto text = typeset::AttributedString::make("hi @tom");
    QVTextSetTextBinding(*text, QVTextBinding::bindingWithDeleteConfirm(true), base::Range{3, 4});
    view->setAttributedText(text);
    select(7, 0);
    view->deleteBackward();
    EXPECT_EQ(this->text(), "hi @tom");
    EXPECT_EQ(selection().location, 3u);
    EXPECT_EQ(selection().length, 4u);
    view->deleteBackward();
    EXPECT_EQ(this->text(), "hi ");
    view->deleteBackward();
    EXPECT_EQ(this->text(), "hi");
    select(0, 0);
    view->deleteBackward();
    EXPECT_EQ(this->text(), "hi");
}

TEST_F(QVTextViewTest, ComposingShowsMarkedTextAndCommittingReplacesIt) {
    view->insertText("a");
    int before = changes;
    view->setMarkedText("ni", base::Range{2, 0});
    view->setMarkedText("nihao", base::Range{5, 0});
    EXPECT_EQ(text(), "anihao");
    ASSERT_TRUE(view->markedTextRange());
    EXPECT_EQ(view->markedTextRange()->asRange().location, 1u);
    EXPECT_EQ(view->markedTextRange()->asRange().length, 5u);
    EXPECT_EQ(selection().location, 6u);
    EXPECT_EQ(changes, before);
    view->setSelectedRange(base::Range{0, 0});
    EXPECT_EQ(selection().location, 6u);

    EXPECT_FALSE(view->selectionView()->selectionRects().empty());

    view->insertText("你好");
    EXPECT_EQ(text(), "a你好");
    EXPECT_FALSE(view->markedTextRange());
    EXPECT_EQ(selection().location, 3u);
    // The composition's marking goes with it.
    EXPECT_TRUE(view->selectionView()->selectionRects().empty());
}

TEST_F(QVTextViewTest, TheFirstTypingRunOfANewViewCanBeUndone) {
    type("hello");
    EXPECT_TRUE(view->_canUndo());
    view->_undo();
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(view->_canRedo());
    view->_redo();
    EXPECT_EQ(text(), "hello");
}

TEST_F(QVTextViewTest, UndoStepsFollowTheCaretAndRedoStepsBack) {
    view->setFont(typeset::Font::systemFont(14));
    type("word");
    select(0, 0);
    type("more ");
    EXPECT_EQ(text(), "more word");
    view->_undo();
    EXPECT_EQ(text(), "word");
    EXPECT_EQ(selection().location, 0u);
    view->_undo();
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(view->_canUndo());
    view->_redo();
    EXPECT_EQ(text(), "word");
    view->_redo();
    EXPECT_EQ(text(), "more word");
    EXPECT_FALSE(view->_canRedo());

    view->_undo();
    select(1, 0);
    view->insertText("x");
    EXPECT_FALSE(view->_canRedo());
}

TEST_F(QVTextViewTest, ARefusedRestoreKeepsBothStacks) {
    type("abc");
    auto delegate = std::make_shared<TextViewTestDelegate>();
    delegate->allowChanges = false;
    view->setDelegate(delegate);
    auto undo = view->undoStackSize(), redo = view->redoStackSize();
    view->_undo();
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(view->undoStackSize(), undo);
    EXPECT_EQ(view->redoStackSize(), redo);
    delegate->allowChanges = true;
    view->_undo();
    EXPECT_EQ(text(), "");
}

TEST_F(QVTextViewTest, TheHistoryKeepsAtMostTheMaximumLevel) {
    for (int i = 0; i < 30; ++i) {
        select(0, 0);
        view->insertText("x");
    }
    EXPECT_EQ(view->undoStackSize(), 20u);
    view->setMaximumUndoLevel(0);
    select(0, 0);
    view->insertText("y");
    EXPECT_EQ(view->undoStackSize(), 0u);
    view->setAllowsUndoAndRedo(false);
    view->setFont(typeset::Font::systemFont(15));
    EXPECT_EQ(view->undoStackSize(), 1u);
    EXPECT_FALSE(view->_canUndo());
}

TEST(QVTextViewUndoStringsTest, LanguagesFallBackToTheirBaseThenEnglish) {
    struct Case {
        const char* language;
        const char* undoTyping;
        const char* cancel;
    };
    const std::vector<Case> cases = {
        {"en", "Undo Typing", "Cancel"},   {"zh_CN", "撤销键入", "取消"}, {"zh_TW", "還原輸入", "取消"},
        {"fr_CA", "Annuler la saisie", "Annuler"}, {"pt_PT", "Desfazer digitar", "Cancelar"},
        {"xx_YY", "Undo Typing", "Cancel"}, {"", "Undo Typing", "Cancel"}, {"_x", "Undo Typing", "Cancel"},
    };
    for (const auto& c : cases) {
        auto strings = QVTextView::localizedUndoStringsForLanguage(c.language);
        EXPECT_EQ(strings[4], c.undoTyping) << c.language;
        EXPECT_EQ(strings[0], c.cancel) << c.language;
    }
    auto en = QVTextView::localizedUndoStringsForLanguage("en");
    EXPECT_EQ(en[2], "Redo Typing");
    EXPECT_EQ(en[3], "Undo");
}

TEST_F(QVTextViewTest, TheShakeAlertOffersWhatCanBeDone) {
    EXPECT_FALSE(view->_undoAlertContents());
    type("ab");
    select(0, 0);
    type("c");
    view->_undo();
    auto alert = view->_undoAlertContents();
    ASSERT_TRUE(alert);
    const auto& s = QVTextView::_localizedUndoStrings();
    EXPECT_EQ(alert->title, s[4]);
    ASSERT_EQ(alert->buttons.size(), 3u);
    EXPECT_EQ(alert->buttons[0].first, s[3]);
    EXPECT_EQ(alert->buttons[1].first, s[2]);
    EXPECT_EQ(alert->buttons[2].first, s[0]);
    view->_undo();
    alert = view->_undoAlertContents();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, s[2]);
    EXPECT_EQ(alert->buttons.size(), 2u);
}

TEST_F(QVTextViewTest, TheLayoutFollowsTheStateAndAnEmptyViewHasALine) {
    auto empty = view->textLayout();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->lines().size(), 1u);
    view->setText("one\ntwo\nthree");
    view->setFont(typeset::Font::systemFont(30));
    EXPECT_TRUE(view->needsUpdate());
    auto layout = view->textLayout();
    ASSERT_TRUE(layout);
    EXPECT_FALSE(view->needsUpdate());
    EXPECT_EQ(layout->lines().size(), 3u);
    EXPECT_GT(layout->textBoundingSize().height, 90);
}

TEST_F(QVTextViewTest, CopyThenPasteGivesRichTextBackWhole) {
    auto rich = typeset::AttributedString::make("a");
    auto smile = QVTextAttachmentStringWithContent(gfx::Image::withBitmap(gfx::Bitmap(4, 4)), 0, 10, 8, 2);
    QVTextSetTextBackedString(*smile, QVTextBackedString::stringWithString("[smile]"), QVTextRangeOfAll(*smile));
    rich->append(*smile);
    rich->append("red");
    QVTextSetColor(*rich, gfx::Color(1, 0, 0, 1), base::Range{2, 3});
    view->setAttributedText(rich);
    view->handleEditingKey(ui::EditingKey::Copy, {});
    auto& pasteboard = ui::Pasteboard::general();
    EXPECT_EQ(pasteboard.string().value_or(""), "a[smile]red");
    EXPECT_EQ(pasteboard.numberOfItems(), 3);

    view->setAllowsPasteAttributedString(true);
    select(view->innerText().length(), 0);
    view->handleEditingKey(ui::EditingKey::Paste, {});
    ASSERT_EQ(view->innerText().length(), 10u);
    EXPECT_TRUE(view->innerText().attribute(QVTextAttachmentAttributeName, 6));
    EXPECT_EQ(QVTextColorAtIndex(view->innerText(), 8), std::optional<gfx::Color>(gfx::Color(1, 0, 0, 1)));
    EXPECT_EQ(view->text().value_or(""), "a[smile]reda[smile]red");
    view->_undo();
    EXPECT_EQ(view->innerText().length(), 5u);

    // Without permission, or with a damaged archive, only the plain text goes in.
    view->setAllowsPasteAttributedString(false);
    select(0, 0);
    view->handleEditingKey(ui::EditingKey::Paste, {});
    EXPECT_EQ(text().substr(0, 11), "a[smile]red");
    view->setAllowsPasteAttributedString(true);
    pasteboard.setItems({{{ui::Pasteboard::kTypeText, {'o', 'k'}}}, {{QVPasteboardTypeAttributedString, {1, 2, 3}}}});
    view->setText("");
    view->handleEditingKey(ui::EditingKey::Paste, {});
    EXPECT_EQ(text(), "ok");
}

TEST(QVTextViewEditingTest, BeginAndEndEditingAreAnnouncedOnlyOnRealChanges) {
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto view = QVTextView::create({0, 0, 300, 200});
    window->addSubview(view);
    host->setWindow(window);
    window->makeKeyAndVisible();
    int began = 0, ended = 0;
    auto& center = base::NotificationCenter::defaultCenter();
    auto beginToken = center.addObserver(QVTextViewTextDidBeginEditingNotification, view,
                                         [&began](const base::Notification&) { ++began; });
    auto endToken = center.addObserver(QVTextViewTextDidEndEditingNotification, view,
                                       [&ended](const base::Notification&) { ++ended; });
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(view->becomeFirstResponder());
    EXPECT_EQ(began, 1);
    view->setMarkedText("nihao", base::Range{5, 0});
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(view->markedTextRange());
    EXPECT_EQ(view->text().value_or(""), "nihao");
    view->setEditable(false);
    EXPECT_FALSE(view->becomeFirstResponder());
    EXPECT_EQ(began, 1);
    endEditingAndLetTheKeyboardGo(*window);
    window->setHidden(true);
}

TEST_F(QVTextViewTest, PointsMapToTheCharactersShown) {
    view->setText("hello\nworld");
    auto layout = view->textLayout();
    ASSERT_TRUE(layout);
    // The container view is as tall as the text, so a top-aligned block maps to itself.
    for (auto alignment : {QVTextVerticalAlignmentTop, QVTextVerticalAlignmentCenter, QVTextVerticalAlignmentBottom}) {
        view->setTextVerticalAlignment(alignment);
        auto p = view->_convertPointToLayout({10, 50});
        EXPECT_DOUBLE_EQ(p.x, 10) << alignment;
        EXPECT_DOUBLE_EQ(p.y, 50) << alignment;
        auto back = view->_convertPointFromLayout(p);
        EXPECT_DOUBLE_EQ(back.y, 50) << alignment;
    }
    EXPECT_EQ(view->containerView()->layout(), view->textLayout());
    EXPECT_DOUBLE_EQ(view->containerView()->frame().size.height, view->textLayout()->textBoundingSize().height);
}

TEST(QVTextContainerViewTest, TheBlockIsPlacedByItsAlignment) {
    auto horizontal = QVTextLayout::layoutWithContainerSize(gfx::Size{100, 40}, typeset::AttributedString::make("x"));
    ASSERT_TRUE(horizontal);
    double h = horizontal->textBoundingSize().height;
    struct Case {
        QVTextVerticalAlignment alignment;
        double y;
    };
    for (const auto& c : std::vector<Case>{{0, 0}, {1, (100 - h) * 0.5}, {2, 100 - h}, {5, 0}}) {
        auto point = QVTextContainerView::drawingPoint(horizontal.get(), gfx::Size{100, 100}, c.alignment);
        EXPECT_DOUBLE_EQ(point.y, c.y) << c.alignment;
        EXPECT_DOUBLE_EQ(point.x, 0) << c.alignment;
    }
    EXPECT_DOUBLE_EQ(QVTextContainerView::drawingPoint(nullptr, gfx::Size{100, 100}, 2).y, 0);
}

TEST_F(QVTextViewTest, ThePlaceholderShowsExactlyWhileTheTextIsEmpty) {
    view->setPlaceholderText("说点什么");
    EXPECT_EQ(view->placeholderFont()->pointSize(), 12);
    EXPECT_EQ(view->placeholderTextColor(), std::optional<gfx::Color>(gfx::Color::grayColor()));
    view->_updatePlaceholderIfNeeded();
    ASSERT_TRUE(view->placeholderView()->image());
    EXPECT_GT(view->placeholderView()->frame().size.width, 1);
    view->textLayout();
    EXPECT_FALSE(view->placeholderView()->hidden());
    view->insertText("x");
    EXPECT_TRUE(view->placeholderView()->hidden());
    view->deleteBackward();
    EXPECT_FALSE(view->placeholderView()->hidden());

    view->setPlaceholderText("");
    view->_updatePlaceholderIfNeeded();
    EXPECT_FALSE(view->placeholderView()->image());
    EXPECT_DOUBLE_EQ(view->placeholderView()->frame().size.width, 0);
}

TEST(QVTextViewDetectionTest, LinksAreDecoratedOnlyWhileNotEditing) {
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto view = QVTextView::create({0, 0, 300, 200});
    window->addSubview(view);
    host->setWindow(window);
    window->makeKeyAndVisible();
    view->setText("见 https://q.example 或 400-820-8820");
    view->setDataDetectorTypes(ui::kDataDetectorLink | ui::kDataDetectorPhoneNumber);
    view->textLayout();
    auto detected = view->detectedText();
    ASSERT_TRUE(detected);
    auto blue = gfx::Color(69 / 255.0, 111 / 255.0, 238 / 255.0, 1);
    EXPECT_EQ(QVTextColorAtIndex(*detected, 3), std::optional<gfx::Color>(blue));
    EXPECT_TRUE(detected->attribute(QVTextHighlightAttributeName, 3));
    EXPECT_TRUE(detected->attribute(QVTextHighlightAttributeName, 23));
    EXPECT_FALSE(detected->attribute(QVTextHighlightAttributeName, 0));
    EXPECT_FALSE(view->innerText().attribute(QVTextHighlightAttributeName, 3));

    ASSERT_TRUE(view->becomeFirstResponder());
    view->textLayout();
    EXPECT_FALSE(view->detectedText());
    view->resignFirstResponder();
    view->textLayout();
    EXPECT_TRUE(view->detectedText());
    endEditingAndLetTheKeyboardGo(*window);
    window->setHidden(true);
}

TEST(QVTextViewShakeTest, AShakeOffersUndoAndItsButtonUndoesTheTypingRun) {
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    host->setWindow(window);
    window->makeKeyAndVisible();
    auto view = QVTextView::create({0, 0, 300, 200});
    root->view()->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("h");
    view->insertText("i");
    view->setAllowsUndoAndRedo(false);
    EXPECT_FALSE(view->motionEndedShake());
    EXPECT_FALSE(view->undoAlert());
    view->setAllowsUndoAndRedo(true);
    EXPECT_TRUE(view->motionEndedShake());
    auto alert = view->undoAlert();
    ASSERT_TRUE(alert);
    const auto& s = QVTextView::_localizedUndoStrings();
    EXPECT_EQ(alert->title(), s[4]);
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), s[3]);
    alert->actions()[0]->run();
    EXPECT_EQ(view->innerText().length(), 0u);
    endEditingAndLetTheKeyboardGo(*window);
    window->setHidden(true);
}

TEST_F(QVTextViewTest, ANewWidthWrapsTheTextAgain) {
    view->setText("the quick brown fox jumps over the lazy dog again and again");
    auto wide = view->textLayout()->lines().size();
    view->setFrame(gfx::Rect{0, 0, 80, 100});
    view->layoutIfNeeded();
    auto narrow = view->textLayout()->lines().size();
    EXPECT_GT(narrow, wide);
    EXPECT_DOUBLE_EQ(view->containerView()->frame().size.width, 80);
    auto before = view->textLayout();
    view->setFrame(gfx::Rect{0, 0, 80, 300});
    view->layoutIfNeeded();
    EXPECT_EQ(view->textLayout(), before);
}

TEST_F(QVTextViewTest, ScrollingARangeIntoViewBringsItsLineUp) {
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + "\n";
    view->setText(lines);
    view->textLayout();
    EXPECT_GT(view->contentSize().height, 300);
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 0);
    view->scrollRangeToVisible(base::Range{view->innerText().length() - 3, 1});
    EXPECT_GT(view->contentOffset().y, 100);
    view->scrollRangeToVisible(base::Range{0, 1});
    // The first line sits below the 6-point inset; the 3-point margin shows above it.
    EXPECT_NEAR(view->contentOffset().y, 3, 0.5);
}

class TextViewScrollTestDelegate : public QVTextViewDelegate {
public:
    std::vector<std::string> calls;
    void scrollViewDidScroll(ui::ScrollView&) override { calls.push_back("scroll"); }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "end-drag-decelerating" : "end-drag");
    }
    bool scrollViewShouldScrollToTop(ui::ScrollView&) override {
        calls.push_back("should-top");
        return false;
    }
};

TEST_F(QVTextViewTest, ScrollViewMessagesReachThePublicDelegate) {
    view->setText("a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
    view->textLayout();
    auto scrolling = view->ui::ScrollView::delegate();
    ASSERT_TRUE(scrolling);
    // Without a delegate the questions have their usual answers.
    EXPECT_TRUE(scrolling->scrollViewShouldScrollToTop(*view));
    EXPECT_FALSE(scrolling->viewForZoomingInScrollView(*view));

    auto delegate = std::make_shared<TextViewScrollTestDelegate>();
    view->setDelegate(delegate);
    view->setContentOffset({0, 20});
    EXPECT_FALSE(scrolling->scrollViewShouldScrollToTop(*view));
    scrolling->scrollViewDidEndDragging(*view, false);
    ASSERT_FALSE(delegate->calls.empty());
    EXPECT_EQ(delegate->calls.front(), "scroll");
    EXPECT_EQ(delegate->calls.back(), "end-drag");
    EXPECT_EQ(std::count(delegate->calls.begin(), delegate->calls.end(), "should-top"), 1);
}

TEST_F(QVTextViewTest, PositionsForTheInputSystemStayInsideTheText) {
    view->setText("abc");
    auto at = [](std::int64_t offset, QVTextAffinity affinity = QVTextAffinityForward) {
        return QVTextPosition::positionWithOffset(offset, affinity);
    };
    EXPECT_EQ(view->beginningOfDocument()->offset(), 0);
    EXPECT_EQ(view->endOfDocument()->offset(), 3);
    struct Move {
        std::int64_t from, by;
        std::optional<std::int64_t> to;
    };
    for (const Move& m : {Move{1, 5, std::nullopt}, Move{1, 2, 3}, Move{2, -3, std::nullopt}, Move{3, -1, 2}, Move{0, 0, 0}}) {
        auto moved = view->positionFromPosition(at(m.from), m.by);
        EXPECT_EQ(moved ? std::optional<std::int64_t>(moved->offset()) : std::nullopt, m.to) << m.from << " " << m.by;
    }
    auto range = QVTextRange::rangeWithRange(base::Range{2, 4});
    for (QVTextLayoutDirection direction : {QVTextLayoutDirectionLeft, QVTextLayoutDirectionUp}) {
        auto p = view->positionWithinRangeFarthestInDirection(range, direction);
        EXPECT_EQ(p->offset(), 2);
        EXPECT_EQ(p->affinity(), QVTextAffinityForward);
    }
    for (QVTextLayoutDirection direction : {QVTextLayoutDirectionRight, QVTextLayoutDirectionDown, std::int64_t{0}, std::int64_t{1}}) {
        auto p = view->positionWithinRangeFarthestInDirection(range, direction);
        EXPECT_EQ(p->offset(), 6);
        EXPECT_EQ(p->affinity(), QVTextAffinityBackward);
    }
    EXPECT_EQ(view->offsetFromPosition(at(3), at(1)), -2);
    EXPECT_EQ(view->comparePosition(at(1), at(2)), -1);
    auto within = QVTextRange::rangeWithRange(base::Range{1, 1});
    EXPECT_EQ(view->positionWithinRangeAtCharacterOffset(within, 1), within->start());
    EXPECT_EQ(view->positionWithinRangeAtCharacterOffset(within, 2), within->end());
    EXPECT_FALSE(view->positionWithinRangeAtCharacterOffset(within, 3));
    EXPECT_EQ(view->characterOffsetOfPositionWithinRange(nullptr, within), std::numeric_limits<std::int64_t>::max());
    // A point far past the text lands at its end, or at the end of a range it must stay in.
    EXPECT_EQ(view->closestPositionToPointWithinRange({500, 500}, within)->offset(), 2);
    EXPECT_EQ(view->closestPositionToPointWithinRange({0, 0}, within)->offset(), 1);
}

TEST_F(QVTextViewTest, SelectionAffinityAndTypingStylesFollowThePosition) {
    auto text = typeset::AttributedString::make("ab");
    text->setForegroundColor(base::Range{0, 1}, gfx::Color(1, 0, 0, 1));
    text->setForegroundColor(base::Range{1, 1}, gfx::Color(0, 0, 1, 1));
    auto delegate = std::make_shared<TextViewTestDelegate>();
    view->setAttributedText(text);
    view->setDelegate(delegate);
    view->setSelectionAffinity(QVTextAffinityBackward);
    EXPECT_EQ(view->selectionAffinity(), QVTextAffinityBackward);
    EXPECT_TRUE(delegate->calls.empty());
    auto colourAt = [&](std::int64_t offset, std::int64_t direction) {
        auto styling = view->textStylingAtPosition(QVTextPosition::positionWithOffset(offset), direction);
        return styling ? styling->foregroundColor() : std::nullopt;
    };
    const auto red = std::optional<gfx::Color>(gfx::Color(1, 0, 0, 1));
    const auto blue = std::optional<gfx::Color>(gfx::Color(0, 0, 1, 1));
    EXPECT_EQ(colourAt(0, 1), red);   // nothing before the start: the first character's
    EXPECT_EQ(colourAt(1, 0), blue);
    EXPECT_EQ(colourAt(1, 1), red);
    EXPECT_EQ(colourAt(2, 0), blue);  // at the end: the last character's
    EXPECT_FALSE(view->textStylingAtPosition(QVTextPosition::positionWithOffset(3), 0));
}

TEST_F(QVTextViewTest, AKeystrokeShapesOnlyTheParagraphItChanges) {
    std::string document;
    for (int i = 0; i < 200; ++i) document += "第" + std::to_string(i) + "段 some words 直播间\n";
    view->setText(document);
    ASSERT_TRUE(view->textLayout());
    const std::size_t middle = typeset::toUtf16(document).size() / 2;
    const std::size_t firstLineFeed = typeset::toUtf16("第0段 some words 直播间").size();
    struct Edit {
        const char* name;
        base::Range range;
        const char* text;
    };
    for (const Edit& edit : {Edit{"typed in the middle", {middle, 0}, "好"}, Edit{"deleted in the middle", {middle, 1}, ""},
                             Edit{"two paragraphs joined", {firstLineFeed, 1}, ""}, Edit{"typed at the end", {9999, 0}, "x"}}) {
        base::Range range = edit.range;
        range.location = std::min(range.location, view->innerText().length());
        view->setSelectedTextRange(QVTextRange::rangeWithRange(range));
        view->textLayout();
        view->replaceRange(QVTextRange::rangeWithRange(range), std::string(edit.text));
        auto layout = view->textLayout();
        ASSERT_TRUE(layout && layout->frameSetter()) << edit.name;
        EXPECT_EQ(layout->frameSetter()->paragraphsShaped(), 1u) << edit.name;
        EXPECT_EQ(layout->visibleRange().length, view->innerText().length() + 1) << edit.name;  // with the sentinel
    }
}

} // namespace
