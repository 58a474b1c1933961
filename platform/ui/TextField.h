#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Range.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextInput.h"

namespace base {
class Timer;
}
namespace typeset {
class Font;
}

namespace ui {

class TextField;

inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// What a text field asks and tells; every method is optional.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // Before the user's change of `range` (UTF-16) to `replacement`; never
    // asked for an input method's uncommitted text.
    virtual bool shouldChangeCharactersInRange(TextField&, base::Range /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// One line of editable text. A tap makes it the first responder (the
// keyboard comes); typing, input-method composition (shown underlined) and
// the editing keys change it, each change asked of the delegate first. The
// caret blinks on the clock while editing. Sends the editing events and posts
// "UITextFieldTextDidChangeNotification" with the field as the object.
class TextField : public Control {
public:
    static constexpr double kCaretBlinkSeconds = 0.5;
    static constexpr double kClearButtonSize = 19;

    static std::shared_ptr<TextField> create(const gfx::Rect& frame = {});
    explicit TextField(const gfx::Rect& frame = {});
    ~TextField() override;

    std::string text() const { return editor_.text(); }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    std::shared_ptr<const typeset::Font> font() const;
    void setFont(std::shared_ptr<const typeset::Font> font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    gfx::Color placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const gfx::Color& color);
    // The caret and selection colour.
    gfx::Color tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);

    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType type);
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type);

    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);

    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    void setInputAccessoryView(std::shared_ptr<View> view) { accessoryView_ = std::move(view); }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    base::Range selectedRange() const { return editor_.selectedRange(); }
    void setSelectedRange(base::Range range) { editor_.setSelectedRange(range); }
    // The input method's composition in the shown text; none without one.
    std::optional<base::Range> markedTextRange() const { return editor_.markedRange(); }
    // What the field shows now (marked text included; bullets when secure).
    std::string shownText() const;
    // Whether the blinking caret is lit at this moment.
    bool caretVisible() const { return editing_ && caretOn_ && editor_.selectedRange().length == 0; }

    // Geometry (bounds coordinates).
    gfx::Rect textRect() const;
    gfx::Rect clearButtonRect() const;
    gfx::Rect leftViewRect() const;
    gfx::Rect rightViewRect() const;
    bool clearButtonShown() const;
    // The caret's rectangle for a UTF-16 position of the shown text.
    gfx::Rect caretRectAt(std::size_t position) const;
    // The UTF-16 position of the shown text nearest to `point`.
    std::size_t positionAt(gfx::Point point) const;

    // ---- Responder
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    std::shared_ptr<View> inputView() const override { return inputView_; }
    std::shared_ptr<View> inputAccessoryView() const override { return accessoryView_; }
    const TextInputTraits* textInputTraits() const override { return &traits_; }
    bool insertText(std::string_view text) override;
    void setMarkedText(std::string_view text, base::Range selected) override;
    void unmarkText() override;
    bool handleEditingKey(EditingKey key, KeyModifiers modifiers) override;

    void layoutSubviews() override;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    // Scripts see the text, or the placeholder while there is none.
    std::string displayedText() const override;
    std::string dumpClassName() const override { return "TextField"; }

protected:
    void endTracking(const Touch* touch, const Event* event) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    void textChanged();
    void restartCaret();
    void stopCaret();
    bool viewShown(TextFieldViewMode mode) const;
    // The shown text's UTF-8 up to a UTF-16 position (bullets when secure).
    std::string shownPrefix(std::size_t position) const;
    double textOffset() const;
    void clear();

    TextEditor editor_;
    TextInputTraits traits_;
    std::string placeholder_;
    std::shared_ptr<const typeset::Font> font_;
    gfx::Color textColor_ = gfx::Color::blackColor();
    gfx::Color placeholderColor_ = gfx::Color::fromRgb(0xC7C7CD);
    gfx::Color tint_ = gfx::Color::fromRgb(0x007AFF);
    TextAlignment alignment_ = TextAlignment::Natural;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> accessoryView_;
    std::weak_ptr<TextFieldDelegate> delegate_;
    std::shared_ptr<base::Timer> caretTimer_;
    bool editing_ = false;
    bool caretOn_ = false;
};

} // namespace ui
