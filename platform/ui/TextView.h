#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Range.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhoneNumberDetector.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextInput.h"

namespace base {
class Timer;
}
namespace typeset {
class Font;
}

namespace ui {

class TextView;
class TextViewContent;
struct TextViewLayout;

inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

// The kinds of data a text view turns into links (the phone's bits).
struct DataDetectorType {
    static constexpr unsigned None = 0;
    static constexpr unsigned PhoneNumber = 1u << 0;
    static constexpr unsigned Link = 1u << 1;
    static constexpr unsigned All = ~0u;
};

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // Before the user's change of `range` (UTF-16); never for uncommitted marked text.
    virtual bool shouldChangeTextInRange(TextView&, base::Range /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
    // A tapped link; false keeps it from being opened.
    virtual bool shouldInteractWithURL(TextView&, const std::string& /*url*/, base::Range /*range*/) { return true; }
};

// Scrolling multi-line text, editable or not, selectable, with insets and a
// tint. Phone numbers in text that is not being edited show as links (in
// the tint colour, underlined); a tap on one opens "tel:<digits>" through
// base::Application::openURL. Posts "UITextViewTextDidChangeNotification"
// with the view as the object when the user changes the text.
class TextView : public ScrollView {
public:
    // Space between the container's edges and the text on each line.
    static constexpr double kLineFragmentPadding = 5;

    static std::shared_ptr<TextView> create(const gfx::Rect& frame = {});
    explicit TextView(const gfx::Rect& frame = {});
    ~TextView() override;

    std::string text() const { return editor_.text(); }
    void setText(std::string text);
    std::shared_ptr<const typeset::Font> font() const;
    void setFont(std::shared_ptr<const typeset::Font> font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    gfx::Color tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& color);
    gfx::EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const gfx::EdgeInsets& inset);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    unsigned dataDetectorTypes() const { return detectors_; }
    void setDataDetectorTypes(unsigned types);
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType type);
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    void setInputAccessoryView(std::shared_ptr<View> view) { accessoryView_ = std::move(view); }

    std::shared_ptr<TextViewDelegate> textViewDelegate() const { return delegate_.lock(); }
    void setTextViewDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    base::Range selectedRange() const { return editor_.selectedRange(); }
    void setSelectedRange(base::Range range) { editor_.setSelectedRange(range); }
    std::optional<base::Range> markedTextRange() const { return editor_.markedRange(); }
    // The phone numbers shown as links now.
    const std::vector<DetectedPhoneNumber>& detectedPhoneNumbers() const { return links_; }
    bool caretVisible() const;

    // Content coordinates (the scrolled content view's).
    gfx::Rect caretRectAt(std::size_t position) const;
    std::size_t positionAt(gfx::Point point) const;
    // What a tap at `point` (content coordinates) does: opens a link under
    // it, else (when editable) starts editing there. True when something happened.
    bool tapAt(gfx::Point point);

    // ---- Responder
    bool canBecomeFirstResponder() const override { return editable_ || selectable_; }
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    std::shared_ptr<View> inputView() const override { return inputView_; }
    std::shared_ptr<View> inputAccessoryView() const override { return accessoryView_; }
    const TextInputTraits* textInputTraits() const override { return editable_ ? &traits_ : nullptr; }
    bool insertText(std::string_view text) override;
    void setMarkedText(std::string_view text, base::Range selected) override;
    void unmarkText() override;
    bool handleEditingKey(EditingKey key, KeyModifiers modifiers) override;

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    std::string displayedText() const override { return editor_.displayed(); }
    std::string dumpClassName() const override { return "TextView"; }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    friend class TextViewContent;
    void attachContent();
    void changed();
    void relayout();
    void detect();
    void restartCaret();
    void stopCaret();
    void revealCaret();
    void drawContent(gfx::Context& context);
    // The lines of what shows now; laid out again only when the text, font,
    // width or insets changed, from the lines before when only the text did.
    std::shared_ptr<const TextViewLayout> currentLayout() const;

    std::shared_ptr<TextViewContent> content_;
    TextEditor editor_;
    TextInputTraits traits_;
    std::shared_ptr<const typeset::Font> font_;
    gfx::Color textColor_ = gfx::Color::blackColor();
    gfx::Color tint_ = gfx::Color::fromRgb(0x007AFF);
    TextAlignment alignment_ = TextAlignment::Natural;
    gfx::EdgeInsets inset_{8, 0, 8, 0};
    bool editable_ = true;
    bool selectable_ = true;
    bool editing_ = false;
    bool caretOn_ = false;
    unsigned detectors_ = DataDetectorType::None;
    std::vector<DetectedPhoneNumber> links_;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> accessoryView_;
    std::weak_ptr<TextViewDelegate> delegate_;
    std::shared_ptr<base::Timer> caretTimer_;
    mutable std::shared_ptr<const TextViewLayout> laid_;
};

} // namespace ui
