#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextInput.h"
#include "platform/base/Coding.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"

namespace base {
class Dictionary;
}
namespace typeset {
class AttributedString;
class Font;
enum class WritingDirection : std::int8_t;
}
namespace ui {
class AlertController;
class DataDetector;
class ImageView;
class TextInputDelegate;
}
class QVTextContainer;
class QVTextContainerView;
class QVTextHighlight;
class QVTextSelectionView;
class QVTextMagnifier;
class QVTextKeyboardObserver;
class QVTextLayout;
class QVTextLinePositionModifier;
class QVTextParser;
class QVTextView;
class QVTextViewUpdateTarget;
class QVTextViewScrollForwarder;

inline constexpr const char* QVTextViewTextDidBeginEditingNotification = "QVTextViewTextDidBeginEditing";
inline constexpr const char* QVTextViewTextDidChangeNotification = "QVTextViewTextDidChange";
inline constexpr const char* QVTextViewTextDidEndEditingNotification = "QVTextViewTextDidEndEditing";

// Every question answers yes unless overridden. The scroll-view messages of
// the text view are handed on to it as they come.
class QVTextViewDelegate : public ui::ScrollViewDelegate {
public:
    ~QVTextViewDelegate() override = default;
    virtual bool textViewShouldBeginEditing(QVTextView&) { return true; }
    virtual void textViewDidBeginEditing(QVTextView&) {}
    virtual bool textViewShouldEndEditing(QVTextView&) { return true; }
    virtual void textViewDidEndEditing(QVTextView&) {}
    virtual bool textViewShouldChangeTextInRange(QVTextView&, base::Range, const std::string&) { return true; }
    virtual void textViewDidChange(QVTextView&) {}
    virtual void textViewDidChangeSelection(QVTextView&) {}
    virtual bool textViewShouldTapHighlight(QVTextView&, const QVTextHighlight&, base::Range) { return true; }
    virtual void textViewDidTapHighlight(QVTextView&, const QVTextHighlight&, base::Range, gfx::Rect) {}
    virtual bool textViewShouldLongPressHighlight(QVTextView&, const QVTextHighlight&, base::Range) { return true; }
    // Answers whether the long press was taken; the default leaves it to plain-text handling.
    virtual bool textViewDidLongPressHighlight(QVTextView&, const QVTextHighlight&, base::Range, gfx::Rect) {
        return false;
    }
};

// Which way a touch first moved beyond the tap threshold.
enum QVTextMoveDirection : int {
    QVTextMoveDirectionNone = 0,
    QVTextMoveDirectionLeft = 1,
    QVTextMoveDirectionTop = 2,
    QVTextMoveDirectionRight = 3,
    QVTextMoveDirectionBottom = 4,
};

// One undo or redo snapshot.
struct _QVTextViewUndoObject {
    std::shared_ptr<const typeset::AttributedString> text;
    base::Range selectedRange;
    static _QVTextViewUndoObject objectWithText(const std::shared_ptr<const typeset::AttributedString>& text,
                                                base::Range range);
};

// The undo alert as it is to be shown: a title and its buttons in order.
struct QVTextViewUndoAlert {
    enum class Action { Undo, Redo, Cancel };
    std::string title;
    std::vector<std::pair<std::string, Action>> buttons;
};

// The editable, selectable rich-text view: keeps its content as a mutable
// attributed string, runs a parser after every edit, keeps whole-text undo
// snapshots and lays the text out once per run-loop turn. Archived (through
// the kit's archiver) with its frame, text, selection and container shape.
class QVTextView : public ui::ScrollView, public base::Coding {
    QV_CLASS(QVTextView, ui::ScrollView)
public:
    static std::shared_ptr<QVTextView> create(const gfx::Rect& frame = {});
    explicit QVTextView(const gfx::Rect& frame = {});
    ~QVTextView() override;

    std::shared_ptr<QVTextViewDelegate> delegate() const { return outerDelegate_.lock(); }
    void setDelegate(std::weak_ptr<QVTextViewDelegate> delegate) { outerDelegate_ = std::move(delegate); }
    std::shared_ptr<ui::TextInputDelegate> inputDelegate() const { return inputDelegate_.lock(); }
    void setInputDelegate(std::weak_ptr<ui::TextInputDelegate> delegate) { inputDelegate_ = std::move(delegate); }

    // ---- Content and properties
    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text);
    std::shared_ptr<const typeset::AttributedString> attributedText() const { return attributedText_; }
    void setAttributedText(std::shared_ptr<const typeset::AttributedString> text);
    std::shared_ptr<const typeset::Font> font() const { return font_; }
    void setFont(std::shared_ptr<const typeset::Font> font);
    std::optional<gfx::Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<gfx::Color> color);
    int textAlignment() const { return textAlignment_; }
    void setTextAlignment(int alignment);
    std::shared_ptr<QVTextParser> textParser() const { return textParser_; }
    void setTextParser(std::shared_ptr<QVTextParser> parser);
    const typeset::TextAttributes& typingAttributes() const { return typingAttributes_; }
    void setTypingAttributes(const typeset::TextAttributes& attributes);
    gfx::EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(gfx::EdgeInsets insets);
    base::Range selectedRange() const { return selectedRange_; }
    void setSelectedRange(base::Range range);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    bool allowsUndoAndRedo() const { return allowsUndoAndRedo_; }
    void setAllowsUndoAndRedo(bool allows) { allowsUndoAndRedo_ = allows; }
    std::size_t maximumUndoLevel() const { return maximumUndoLevel_; }
    void setMaximumUndoLevel(std::size_t level) { maximumUndoLevel_ = level; }
    bool allowsPasteImage() const { return allowsPasteImage_; }
    void setAllowsPasteImage(bool allows) { allowsPasteImage_ = allows; }
    bool allowsPasteAttributedString() const { return allowsPasteAttributedString_; }
    void setAllowsPasteAttributedString(bool allows) { allowsPasteAttributedString_ = allows; }

    // The layout of the current state (a pending update runs first).
    std::shared_ptr<QVTextLayout> textLayout();
    bool hasText() const;
    // The plain text (codes of emoticons restored), for scripted checks.
    std::string displayedText() const override { return text_.value_or(std::string()); }
    // The edited text itself, read only.
    const typeset::AttributedString& innerText() const { return *innerText_; }

    // ---- Text input
    void replaceRange(const QVTextRangePtr& range, std::optional<std::string> text);
    // Typed or committed text; false (nothing taken) while not editable.
    bool insertText(std::string_view text) override;
    void deleteBackward();
    void setMarkedText(std::string_view markedText, base::Range selectedRange) override;
    void unmarkText() override;
    bool handleEditingKey(ui::EditingKey key, ui::KeyModifiers modifiers) override;

    // ---- First responder
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    const ui::TextInputTraits* textInputTraits() const override { return &traits_; }

    // ---- Edit commands (copy() here is the pasteboard's; an object's copy stays reachable)
    using base::Object::copy;
    void selectAll();
    void copy();
    void cut();
    void paste();
    QVTextRangePtr markedTextRange() const { return markedTextRange_; }
    QVTextRangePtr selectedTextRange() const { return selectedTextRange_; }
    void setSelectedTextRange(const QVTextRangePtr& range);
    std::string textInRange(const QVTextRangePtr& range) const;

    // ---- Undo
    bool _canUndo() const;
    bool _canRedo() const;
    void _undo();
    void _redo();
    // What a shake offers now; nothing when neither undo nor redo is possible.
    std::optional<QVTextViewUndoAlert> _undoAlertContents() const;
    // Cancel, redo, redo typing, undo, undo typing for a language, falling
    // back to its base language and then to "en".
    static std::array<std::string, 5> localizedUndoStringsForLanguage(std::string_view language);
    // For the process's preferred language, chosen once.
    static const std::array<std::string, 5>& _localizedUndoStrings();
    // A shake shows the undo alert when undo is allowed; answers whether it was taken.
    bool motionEndedShake();
    void _showUndoAlert();
    // The alert the last shake showed, while it lives.
    std::shared_ptr<ui::AlertController> undoAlert() const { return undoAlert_.lock(); }
    std::size_t undoStackSize() const { return undoStack_.size(); }
    std::size_t redoStackSize() const { return redoStack_.size(); }

    // ---- Geometry: the block sits in the container view's bounds, where it is drawn.
    gfx::Point _convertPointToLayout(gfx::Point point);
    gfx::Point _convertPointFromLayout(gfx::Point point);
    const std::shared_ptr<QVTextContainerView>& containerView() const { return containerView_; }
    QVTextVerticalAlignment textVerticalAlignment() const { return textVerticalAlignment_; }
    void setTextVerticalAlignment(QVTextVerticalAlignment alignment);

    // ---- Detected links and phone numbers, shown while not editing
    std::uint64_t dataDetectorTypes() const { return dataDetectorTypes_; }
    void setDataDetectorTypes(std::uint64_t types);
    const typeset::TextAttributes& linkTextAttributes() const { return linkTextAttributes_; }
    void setLinkTextAttributes(const typeset::TextAttributes& attributes);
    // The pressed look of a detected item.
    const std::shared_ptr<const base::Dictionary>& highlightTextAttributes() const { return highlightTextAttributes_; }
    void setHighlightTextAttributes(std::shared_ptr<const base::Dictionary> attributes);
    bool isHighlightable() const { return highlightable_; }
    void setHighlightable(bool highlightable);

    // ---- Container shape, in the view's coordinates
    const std::vector<gfx::Path>& exclusionPaths() const { return exclusionPaths_; }
    void setExclusionPaths(std::vector<gfx::Path> paths);
    bool isVerticalForm() const { return verticalForm_; }
    void setVerticalForm(bool vertical);
    std::shared_ptr<const QVTextLinePositionModifier> linePositionModifier() const { return linePositionModifier_; }
    void setLinePositionModifier(std::shared_ptr<const QVTextLinePositionModifier> modifier);
    // The working copy the last layout was built from when it held detected items.
    std::shared_ptr<const typeset::AttributedString> detectedText() const { return delectedText_; }

    // ---- Placeholder, shown while the text is empty
    const std::optional<std::string>& placeholderText() const { return placeholderText_; }
    void setPlaceholderText(std::optional<std::string> text);
    std::shared_ptr<const typeset::Font> placeholderFont() const { return placeholderFont_; }
    void setPlaceholderFont(std::shared_ptr<const typeset::Font> font);
    std::optional<gfx::Color> placeholderTextColor() const { return placeholderTextColor_; }
    void setPlaceholderTextColor(std::optional<gfx::Color> color);
    std::shared_ptr<const typeset::AttributedString> placeholderAttributedText() const { return placeholderAttributedText_; }
    void setPlaceholderAttributedText(const std::shared_ptr<const typeset::AttributedString>& text);
    const std::shared_ptr<ui::ImageView>& placeholderView() const { return placeHolderView_; }
    void _commitPlaceholderUpdate();
    void _updatePlaceholderIfNeeded();
    void _updatePlaceholder();

    void layoutSubviews() override;
    // Scrolls so the range, grown by 3 points, shows (the keyboard's cover is not yet left out).
    void _scrollRangeToVisible(const QVTextRangePtr& range);
    void scrollRangeToVisible(base::Range range) { _scrollRangeToVisible(_correctedTextRange(QVTextRange::rangeWithRange(range))); }
    // While the keyboard insets are in force, the value is kept for their restore.
    void setContentInset(const gfx::EdgeInsets& insets);
    void setScrollIndicatorInsets(const gfx::EdgeInsets& insets);
    bool isInsetModifiedByKeyboard() const { return insetModifiedByKeyboard_; }
    void _restoreInsetsAnimated(bool animated);
    void _keyboardChanged();
    // The bounds less the content insets on each axis.
    gfx::Size _getVisibleSize() const;

    // ---- Touch tracking and selection display
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
    const std::shared_ptr<QVTextSelectionView>& selectionView() const { return selectionView_; }
    QVTextRangePtr trackingRange() const { return trackingRange_; }
    bool isTrackingTouch() const { return trackingTouch_; }
    int trackingGrabber() const { return trackingGrabber_; }
    bool isTrackingCaret() const { return trackingCaret_; }
    bool isTrackingPreSelect() const { return trackingPreSelect_; }
    bool isSelectedWithoutEdit() const { return selectedWithoutEdit_; }
    bool isShowingHighlight() const { return showingHighlight_; }
    QVTextMoveDirection _getMoveDirection() const;
    QVTextRangePtr _getClosestTokenRangeAtPoint(gfx::Point point);
    QVTextRangePtr _getClosestTokenRangeAtPosition(const QVTextPositionPtr& position);
    std::shared_ptr<const QVTextHighlight> _getHighlightAtPoint(gfx::Point point, base::Range* range);
    void _updateSelectionView();
    void _endTouchTracking();
    // ---- Edit menu and magnifiers
    void _showMenu();
    void _hideMenu();
    bool isShowingMenu() const { return showingMenu_; }
    bool canPerformEditAction(ui::EditAction action) const override;
    void performEditAction(ui::EditAction action) override;
    bool motionEnded(ui::MotionEvent motion) override;
    void _showMagnifierCaret();
    void _showMagnifierRanged();
    void _updateMagnifier();
    void _hideMagnifier();
    double _getMagnifierRangedOffset();
    const std::shared_ptr<QVTextMagnifier>& magnifierCaret() const { return magnifierCaret_; }
    const std::shared_ptr<QVTextMagnifier>& magnifierRanged() const { return magnifierRanged_; }
    bool isShowingMagnifierCaret() const { return showingMagnifierCaret_; }
    bool isShowingMagnifierRanged() const { return showingMagnifierRanged_; }
    bool isIgnoringTouchBegan() const { return ignoreTouchBegan_; }
    // How often grabber dots were put up in the effect window (twice on the first selection).
    int selectionDotShowCount() const { return selectionDotShowCount_; }
    double extraAccessoryViewHeight() const { return extraAccessoryViewHeight_; }
    void setExtraAccessoryViewHeight(double height) { extraAccessoryViewHeight_ = height; }
    // Selects the word at an empty selection and shows the menu for it.
    void select();

    // ---- Automatic scroll while a drag is held near or beyond an edge
    double _getAutoscrollOffset() const;
    double autoScrollOffset() const { return autoScrollOffset_; }
    std::int64_t autoScrollAcceleration() const { return autoScrollAcceleration_; }
    bool isAutoScrolling() const { return autoScrollTimer_ != nullptr; }
    void _startAutoScrollTimer();
    void _endAutoScrollTimer();
    void _trackDidTickAutoScroll();

    // ---- Conversions of rectangles and positions
    gfx::Rect _convertRectToLayout(gfx::Rect rect);
    gfx::Rect _convertRectFromLayout(gfx::Rect rect);
    QVTextPositionPtr _correctedTextPosition(const QVTextPositionPtr& position) const;
    bool _isTextPositionValid(const QVTextPositionPtr& position) const;
    bool _isTextRangeValid(const QVTextRangePtr& range) const;
    // The caret in content coordinates, a visible width inside the view, on device pixels.
    gfx::Rect caretRectForPosition(const QVTextPositionPtr& position);
    QVTextPositionPtr closestPositionToPoint(gfx::Point point);

    // ---- Positions and ranges for the input system (content coordinates)
    QVTextPositionPtr beginningOfDocument() const;
    QVTextPositionPtr endOfDocument() const;
    // Nothing when the target lies outside the text; never stops inside a unit kept whole.
    QVTextPositionPtr positionFromPosition(const QVTextPositionPtr& position, std::int64_t offset);
    QVTextPositionPtr positionFromPositionInDirection(const QVTextPositionPtr& position, QVTextLayoutDirection direction,
                                                      std::int64_t offset);
    QVTextRangePtr textRangeFromPosition(const QVTextPositionPtr& from, const QVTextPositionPtr& to) const;
    int comparePosition(const QVTextPositionPtr& position, const QVTextPositionPtr& other) const;
    std::int64_t offsetFromPosition(const QVTextPositionPtr& from, const QVTextPositionPtr& to) const;
    QVTextPositionPtr positionWithinRangeFarthestInDirection(const QVTextRangePtr& range,
                                                             QVTextLayoutDirection direction) const;
    QVTextRangePtr characterRangeByExtendingPosition(const QVTextPositionPtr& position, QVTextLayoutDirection direction);
    QVTextPositionPtr closestPositionToPointWithinRange(gfx::Point point, const QVTextRangePtr& range);
    QVTextRangePtr characterRangeAtPoint(gfx::Point point);
    gfx::Rect firstRectForRange(const QVTextRangePtr& range);
    std::vector<std::shared_ptr<QVTextSelectionRect>> selectionRectsForRange(const QVTextRangePtr& range);
    QVTextAffinity selectionAffinity() const;
    // Redraws the selection; neither delegate hears of it.
    void setSelectionAffinity(QVTextAffinity affinity);
    typeset::WritingDirection baseWritingDirectionForPosition(const QVTextPositionPtr& position,
                                                              std::int64_t direction) const;
    // The attributes typing at the position would take; backward at 0 answers those at 0.
    std::optional<typeset::TextAttributes> textStylingAtPosition(const QVTextPositionPtr& position,
                                                                 std::int64_t direction) const;
    QVTextPositionPtr positionWithinRangeAtCharacterOffset(const QVTextRangePtr& range, std::int64_t offset) const;
    std::int64_t characterOffsetOfPositionWithinRange(const QVTextPositionPtr& position, const QVTextRangePtr& range) const;

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

    // ---- Updates
    void _commitUpdate();
    void _updateIfNeeded();
    void _update();
    bool needsUpdate() const { return needUpdate_; }

private:
    friend class QVTextViewUpdateTarget;
    void initTextView();
    base::Range clampedRange(base::Range range) const;
    QVTextRangePtr _correctedTextRange(const QVTextRangePtr& range) const;
    void replaceRangeInternal(base::Range range, const std::string& text);
    bool _parseText();
    bool _shouldDetectText() const;
    bool _detectText(typeset::AttributedString& text) const;
    void _updateAttributesHolder();
    void _updateOuterProperties();
    // Observers of the kit's own keys hear of a change only from these, and
    // only when the stored value really changes.
    void announceChange(std::string_view key, const base::ObjectPtr& oldValue, const base::ObjectPtr& newValue,
                        const std::function<void()>& store);
    void _setText(const std::optional<std::string>& text);
    void _setFont(const std::shared_ptr<const typeset::Font>& font);
    void _setTextColor(const std::optional<gfx::Color>& color);
    void _setTextAlignment(int alignment);
    void _setDataDetectorTypes(std::uint64_t types);
    void _setLinkTextAttributes(const typeset::TextAttributes& attributes);
    void _setHighlightTextAttributes(const std::shared_ptr<const base::Dictionary>& attributes);
    void _setTextParser(const std::shared_ptr<QVTextParser>& parser);
    void _setAttributedText(const std::shared_ptr<const typeset::AttributedString>& text);
    void _setTextVerticalAlignment(QVTextVerticalAlignment alignment);
    void _setTextContainerInset(gfx::EdgeInsets insets);
    void _setExclusionPaths(const std::vector<gfx::Path>& paths);
    void _setVerticalForm(bool vertical);
    void _setLinePositionModifier(const std::shared_ptr<const QVTextLinePositionModifier>& modifier);
    void _setSelectedRange(base::Range range);
    void _setTypingAttributes(const typeset::TextAttributes& attributes);
    void applyExclusionPathsToContainer();
    bool pasteImage();
    void pasteAttributedString(const typeset::AttributedString& rich);
    void _updateLayout();
    void _updateInnerContainerSize();
    void resetTypingHolderFrom(const typeset::TextAttributes& attributes);
    typeset::TextAttributes holderAttributes() const;
    void notifyInput(void (ui::TextInputDelegate::*message)());
    void setSelection(base::Range range);

    void _resetUndoAndRedoStack();
    void _resetRedoStack();
    void _saveToUndoStack();
    void _saveToRedoStack();
    void restoreSnapshot(const _QVTextViewUndoObject& snapshot);

    std::shared_ptr<typeset::AttributedString> innerText_;
    std::shared_ptr<QVTextContainer> innerContainer_;
    std::shared_ptr<QVTextLayout> innerLayout_;
    std::shared_ptr<typeset::AttributedString> typingAttributesHolder_;
    QVTextRangePtr selectedTextRange_;
    QVTextRangePtr markedTextRange_;
    std::vector<_QVTextViewUndoObject> undoStack_;
    std::vector<_QVTextViewUndoObject> redoStack_;
    base::Range lastTypeRange_{0, 0};
    std::weak_ptr<QVTextViewDelegate> outerDelegate_;
    std::weak_ptr<ui::TextInputDelegate> inputDelegate_;
    std::shared_ptr<QVTextViewUpdateTarget> updateTarget_;
    // The scroll view's own delegate: acts on the grabber dots, then tells the public delegate.
    std::shared_ptr<QVTextViewScrollForwarder> scrollForwarder_;
    std::shared_ptr<QVTextContainerView> containerView_;
    std::shared_ptr<ui::ImageView> placeHolderView_;
    std::optional<std::string> placeholderText_;
    std::shared_ptr<const typeset::Font> placeholderFont_;
    std::optional<gfx::Color> placeholderTextColor_;
    std::shared_ptr<typeset::AttributedString> placeholderAttributedText_;
    bool placeholderNeedUpdate_ = false;
    gfx::Size laidOutBoundsSize_{-1, -1};
    std::uint64_t dataDetectorTypes_ = 0;
    std::shared_ptr<ui::DataDetector> dataDetector_;
    typeset::TextAttributes linkTextAttributes_;
    bool highlightable_ = true;
    std::shared_ptr<const base::Dictionary> highlightTextAttributes_;
    std::vector<gfx::Path> exclusionPaths_;
    bool verticalForm_ = false;
    std::shared_ptr<const QVTextLinePositionModifier> linePositionModifier_;
    std::shared_ptr<typeset::AttributedString> delectedText_;
    QVTextVerticalAlignment textVerticalAlignment_ = QVTextVerticalAlignmentTop;

    std::optional<std::string> text_;
    std::shared_ptr<const typeset::AttributedString> attributedText_;
    std::shared_ptr<const typeset::Font> font_;
    std::optional<gfx::Color> textColor_;
    int textAlignment_ = 0;
    std::shared_ptr<QVTextParser> textParser_;
    typeset::TextAttributes typingAttributes_;
    gfx::EdgeInsets textContainerInset_{6, 4, 6, 4};
    base::Range selectedRange_{0, 0};
    bool editable_ = true;
    bool selectable_ = true;
    bool allowsUndoAndRedo_ = true;
    std::size_t maximumUndoLevel_ = 20;
    bool allowsPasteImage_ = false;
    bool allowsPasteAttributedString_ = false;

    void _updateTextRangeByTrackingCaret();
    void _updateTextRangeByTrackingGrabber();
    void _updateTextRangeByTrackingPreSelect();
    void _showHighlightAnimated(bool animated);
    void _hideHighlightAnimated(bool animated);
    void _removeHighlightAnimated(bool animated);
    void _startLongPressTimer();
    void _endLongPressTimer();
    void _trackDidLongPress();
    gfx::Rect highlightRect();
    void setPanEnabled(bool enabled);
    QVTextPositionPtr clampedToMarked(const QVTextPositionPtr& position) const;
    void becomeFirstResponderLater();
    void passTouches(void (ui::ScrollView::*message)(const ui::TouchSet&, const ui::Event&), const ui::TouchSet& touches,
                     const ui::Event& event);

    void longPressFired(base::Timer&);
    void autoScrollFired(base::Timer&);
    bool _isPasteboardContainsValidValue() const;

    std::shared_ptr<QVTextSelectionView> selectionView_;
    std::shared_ptr<QVTextMagnifier> magnifierCaret_;
    std::shared_ptr<QVTextMagnifier> magnifierRanged_;
    double magnifierRangedOffset_ = 0;
    bool showingMenu_ = false;
    bool ignoreFirstResponder_ = false;
    bool showingMagnifierCaret_ = false;
    bool showingMagnifierRanged_ = false;
    bool firstShowDot_ = false;
    int selectionDotShowCount_ = 0;
    bool insetModifiedByKeyboard_ = false;
    gfx::EdgeInsets originalContentInset_;
    gfx::EdgeInsets originalScrollIndicatorInsets_;
    std::shared_ptr<QVTextKeyboardObserver> keyboardObserver_;
    double extraAccessoryViewHeight_ = 0;
    QVTextRangePtr trackingRange_;
    gfx::Point trackingPoint_;
    gfx::Point touchBeganPoint_;
    std::shared_ptr<base::Timer> longPressTimer_;
    std::shared_ptr<const QVTextHighlight> highlight_;
    base::Range highlightRange_{0, 0};
    std::shared_ptr<QVTextLayout> highlightLayout_;
    std::shared_ptr<base::Timer> autoScrollTimer_;
    double autoScrollOffset_ = 0;
    std::int64_t autoScrollAcceleration_ = 0;
    int trackingGrabber_ = 0;
    bool trackingCaret_ = false;
    bool trackingPreSelect_ = false;
    bool trackingTouch_ = false;
    bool swallowTouch_ = false;
    QVTextMoveDirection touchMoved_ = QVTextMoveDirectionNone;
    bool ignoreTouchBegan_ = false;
    bool showingHighlight_ = false;
    bool autoScrollTicked_ = false;
    bool clearsOnInsertionOnce_ = false;
    bool selectedWithoutEdit_ = false;
    bool deleteConfirm_ = false;
    bool typingAttributesOnce_ = false;
    bool needUpdate_ = false;
    bool insideUndoBlock_ = false;
    bool firstResponderBeforeUndoAlert_ = false;
    std::weak_ptr<ui::AlertController> undoAlert_;
    ui::TextInputTraits traits_;
};
