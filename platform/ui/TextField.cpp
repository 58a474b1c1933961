#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Touch.h"

namespace ui {
namespace {

constexpr double kTextFieldFontSize = 17;
constexpr double kTextFieldRoundedInset = 7;
constexpr double kTextFieldLineInset = 3;
constexpr double kTextFieldClearGap = 6;
constexpr const char* kTextFieldBullet = "\u2022";

std::size_t codePointsIn(std::u16string_view units) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size()) ++i;
        ++count;
    }
    return count;
}

} // namespace

std::shared_ptr<TextField> TextField::create(const gfx::Rect& frame) { return std::make_shared<TextField>(frame); }

TextField::TextField(const gfx::Rect& frame) : Control(frame) {
    setContentMode(ContentMode::Redraw);
    editor_.shouldChange = [this](base::Range range, std::string_view replacement) {
        auto d = delegate();
        return !d || d->shouldChangeCharactersInRange(*this, range, std::string(replacement));
    };
    editor_.didChange = [this] { textChanged(); };
    editor_.selectionChanged = [this] {
        restartCaret();
        setNeedsDisplay();
    };
}

TextField::~TextField() { stopCaret(); }

void TextField::setText(std::string text) {
    editor_.setText(text);
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

std::shared_ptr<const typeset::Font> TextField::font() const {
    return font_ ? font_ : typeset::Font::systemFont(kTextFieldFontSize);
}

void TextField::setFont(std::shared_ptr<const typeset::Font> font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(const gfx::Color& color) {
    placeholderColor_ = color;
    setNeedsDisplay();
}

void TextField::setTintColor(const gfx::Color& color) {
    tint_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    if (style == TextBorderStyle::RoundedRect) {
        if (backgroundColor().alpha == 0) setBackgroundColor(gfx::Color::whiteColor());
        setCornerRadius(5);
    }
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::setSecureTextEntry(bool secure) {
    traits_.secureTextEntry = secure;
    setNeedsDisplay();
}

void TextField::setKeyboardType(KeyboardType type) {
    traits_.keyboardType = type;
    editor_.setDigitsOnly(keyboardTakesOnlyDigits(type));
    reloadInputViews();
}

void TextField::setReturnKeyType(ReturnKeyType type) {
    traits_.returnKeyType = type;
    reloadInputViews();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
}

bool TextField::viewShown(TextFieldViewMode mode) const {
    switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::WhileEditing: return editing_;
    case TextFieldViewMode::UnlessEditing: return !editing_;
    case TextFieldViewMode::Always: return true;
    }
    return false;
}

bool TextField::clearButtonShown() const {
    return viewShown(clearButtonMode_) && !editor_.displayed16().empty();
}

gfx::Rect TextField::leftViewRect() const {
    if (!leftView_) return {};
    gfx::Size size = leftView_->frame().size;
    return {0, (bounds().height() - size.height) / 2, size.width, size.height};
}

gfx::Rect TextField::rightViewRect() const {
    if (!rightView_) return {};
    gfx::Size size = rightView_->frame().size;
    return {bounds().width() - size.width, (bounds().height() - size.height) / 2, size.width, size.height};
}

gfx::Rect TextField::clearButtonRect() const {
    double right = bounds().width() - kTextFieldClearGap;
    if (rightView_ && viewShown(rightViewMode_)) right -= rightViewRect().width();
    return {right - kClearButtonSize, (bounds().height() - kClearButtonSize) / 2, kClearButtonSize, kClearButtonSize};
}

gfx::Rect TextField::textRect() const {
    double inset = borderStyle_ == TextBorderStyle::RoundedRect ? kTextFieldRoundedInset
                   : borderStyle_ == TextBorderStyle::None   ? 0
                                                             : kTextFieldLineInset;
    double left = inset;
    double right = bounds().width() - inset;
    if (leftView_ && viewShown(leftViewMode_)) left = std::max(left, leftViewRect().maxX());
    if (rightView_ && viewShown(rightViewMode_)) right = std::min(right, rightViewRect().minX());
    if (clearButtonShown()) right = std::min(right, clearButtonRect().minX() - 2);
    return {left, 0, std::max(0.0, right - left), bounds().height()};
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    auto place = [this](const std::shared_ptr<View>& view, TextFieldViewMode mode, const gfx::Rect& frame) {
        if (!view) return;
        if (viewShown(mode)) {
            if (view->superview().get() != this) addSubview(view);
            view->setFrame(frame);
            view->setHidden(false);
        } else {
            view->setHidden(true);
        }
    };
    place(leftView_, leftViewMode_, leftViewRect());
    place(rightView_, rightViewMode_, rightViewRect());
}

std::string TextField::shownText() const {
    auto shown = editor_.displayed16();
    if (!traits_.secureTextEntry) return toUtf8(shown);
    std::string bullets;
    for (std::size_t i = codePointsIn(shown); i > 0; --i) bullets += kTextFieldBullet;
    return bullets;
}

std::string TextField::shownPrefix(std::size_t position) const {
    auto shown = editor_.displayed16();
    position = std::min(position, shown.size());
    std::u16string_view prefix(shown.data(), position);
    if (!traits_.secureTextEntry) return toUtf8(prefix);
    std::string bullets;
    for (std::size_t i = codePointsIn(prefix); i > 0; --i) bullets += kTextFieldBullet;
    return bullets;
}

std::string TextField::displayedText() const {
    std::string shown = shownText();
    return shown.empty() ? placeholder_ : shown;
}

double TextField::textOffset() const {
    // Where the text's left end sits: by alignment, moved left while editing
    // so the caret stays inside.
    gfx::Rect area = textRect();
    typeset::TextLine line(shownText(), font());
    double x = area.minX();
    if (line.width() <= area.width()) {
        if (alignment_ == TextAlignment::Center) x += (area.width() - line.width()) / 2;
        if (alignment_ == TextAlignment::Right) x += area.width() - line.width();
        return x;
    }
    if (!editing_) return x;
    auto selection = editor_.displayedSelection();
    double caret = typeset::TextLine(shownPrefix(selection.end()), font()).width();
    return caret > area.width() - 1 ? x - (caret - area.width() + 1) : x;
}

gfx::Rect TextField::caretRectAt(std::size_t position) const {
    auto f = font();
    double x = textOffset() + typeset::TextLine(shownPrefix(position), f).width();
    double height = f->ascent() + f->descent();
    return {std::round(x), std::round((bounds().height() - height) / 2), 2, std::ceil(height)};
}

std::size_t TextField::positionAt(gfx::Point point) const {
    auto shown = editor_.displayed16();
    double target = point.x - textOffset();
    std::size_t best = 0;
    double bestDistance = std::abs(target);
    for (std::size_t i = 1; i <= shown.size(); ++i) {
        if (i < shown.size() && shown[i] >= 0xDC00 && shown[i] < 0xE000) continue;  // inside a pair
        double x = typeset::TextLine(shownPrefix(i), font()).width();
        if (std::abs(target - x) < bestDistance) {
            bestDistance = std::abs(target - x);
            best = i;
        }
        if (x > target) break;
    }
    return best;
}

// ---- Editing

bool TextField::canBecomeFirstResponder() const { return enabled(); }

bool TextField::canResignFirstResponder() const {
    auto d = delegate();
    return !d || d->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    return Control::becomeFirstResponder();
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    editor_.unmarkText();
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    editing_ = true;
    auto keepAlive = self();
    if (clearsOnBeginEditing_ && !editor_.text16().empty()) clear();
    editor_.moveToEnd(false);
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    base::NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, self());
    restartCaret();
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::didResignFirstResponder() {
    auto keepAlive = self();
    // A composition still open when editing ends stays as typed.
    if (editor_.hasMarkedText()) editor_.unmarkText();
    editing_ = false;
    stopCaret();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    base::NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, self());
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::textChanged() {
    auto keepAlive = self();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    base::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, self());
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::clear() {
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return;
    editor_.setText("");
    textChanged();
}

bool TextField::insertText(std::string_view text) {
    if (!editing_) return false;
    editor_.insertText(text);
    return true;
}

void TextField::setMarkedText(std::string_view text, base::Range selected) {
    if (!editing_) return;
    editor_.setMarkedText(text, selected);
    setNeedsLayout();
}

void TextField::unmarkText() {
    if (editing_) editor_.unmarkText();
}

bool TextField::handleEditingKey(EditingKey key, KeyModifiers modifiers) {
    if (!editing_) return false;
    auto keepAlive = self();
    bool extend = modifiers.shift;
    switch (key) {
    case EditingKey::Backspace: editor_.deleteBackward(); return true;
    case EditingKey::Delete: editor_.deleteForward(); return true;
    case EditingKey::Left: editor_.moveLeft(extend); return true;
    case EditingKey::Right: editor_.moveRight(extend); return true;
    case EditingKey::Up:
    case EditingKey::Home: editor_.moveToStart(extend); return true;
    case EditingKey::Down:
    case EditingKey::End: editor_.moveToEnd(extend); return true;
    case EditingKey::SelectAll: editor_.selectAll(); return true;
    case EditingKey::Copy:
    case EditingKey::Cut:
        // What is typed into a secure field never leaves it.
        if (traits_.secureTextEntry || editor_.selectedRange().length == 0) return true;
        Pasteboard::general().setString(editor_.selectedText());
        if (key == EditingKey::Cut) editor_.replaceSelection("");
        return true;
    case EditingKey::Paste:
        if (auto text = Pasteboard::general().string()) editor_.replaceSelection(*text);
        return true;
    case EditingKey::Return:
        if (editor_.hasMarkedText()) {
            editor_.unmarkText();
            return true;
        }
        if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return true;
        sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
        if (allControlEvents() & ControlEvent::EditingDidEndOnExit) resignFirstResponder();
        return true;
    case EditingKey::Tab:
    case EditingKey::Escape: return false;
    }
    return false;
}

void TextField::endTracking(const Touch* touch, const Event*) {
    if (!touch || !isTouchInside()) return;
    gfx::Point at = touch->locationInView(this);
    if (clearButtonShown() && clearButtonRect().insetBy(-6, -6).contains(at)) {
        clear();
        return;
    }
    if (!editing_) {
        becomeFirstResponder();
        return;
    }
    if (!editor_.hasMarkedText()) editor_.setSelectedRange({positionAt(at), 0});
}

// ---- The caret

void TextField::restartCaret() {
    if (!editing_) return;
    caretOn_ = true;
    setNeedsDisplay();
    if (caretTimer_) caretTimer_->invalidate();
    std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(self());
    caretTimer_ = base::Timer::scheduled(base::fromSeconds(kCaretBlinkSeconds), true, [weak](base::Timer& timer) {
        auto field = weak.lock();
        if (!field) return timer.invalidate();
        field->caretOn_ = !field->caretOn_;
        field->setNeedsDisplay();
    });
}

void TextField::stopCaret() {
    caretOn_ = false;
    if (caretTimer_) caretTimer_->invalidate();
    caretTimer_.reset();
}

// ---- Drawing

void TextField::draw(gfx::Context& context, const gfx::Rect& rect) {
    Control::draw(context, rect);
    gfx::Rect b = bounds();
    switch (borderStyle_) {
    case TextBorderStyle::None: break;
    case TextBorderStyle::Line:
        context.setStrokeColor(gfx::Color::blackColor());
        context.setLineWidth(1);
        context.strokeRect(b.insetBy(0.5, 0.5));
        break;
    case TextBorderStyle::Bezel:
        context.setStrokeColor(gfx::Color::fromRgb(0x8E8E93));
        context.setLineWidth(1);
        context.strokeRect(b.insetBy(0.5, 0.5));
        context.setStrokeColor(gfx::Color::fromRgb(0xD1D1D6));
        context.strokeLine({1, 1.5}, {b.width() - 1, 1.5});
        break;
    case TextBorderStyle::RoundedRect:
        context.setStrokeColor(gfx::Color::fromRgb(0xCCCCCC));
        context.setLineWidth(0.5);
        context.strokeRoundedRect(b.insetBy(0.25, 0.25), 5);
        break;
    }

    auto f = font();
    gfx::Rect area = textRect();
    double baselineY = std::round((b.height() - (f->ascent() + f->descent())) / 2 + f->ascent());
    context.save();
    context.clipToRect(area.insetBy(0, -2));
    std::string shown = shownText();
    if (shown.empty()) {
        if (!placeholder_.empty()) {
            typeset::TextLine line(placeholder_, f);
            double x = area.minX();
            if (alignment_ == TextAlignment::Center) x += (area.width() - line.width()) / 2;
            if (alignment_ == TextAlignment::Right) x += area.width() - line.width();
            line.draw(context, {x, baselineY}, placeholderColor_);
        }
    } else {
        double x = textOffset();
        auto selection = editor_.displayedSelection();
        if (editing_ && selection.length > 0) {
            double from = x + typeset::TextLine(shownPrefix(selection.location), f).width();
            double to = x + typeset::TextLine(shownPrefix(selection.end()), f).width();
            gfx::Color highlight = tint_;
            highlight.alpha = 0.2;
            context.setFillColor(highlight);
            context.fillRect({from, baselineY - f->ascent(), to - from, f->ascent() + f->descent()});
        }
        typeset::TextLine(shown, f).draw(context, {x, baselineY}, enabled() ? textColor_ : textColor_.withAlpha(0.44));
        if (auto marked = editor_.markedRange()) {
            // The composition is underlined until it is committed.
            double from = x + typeset::TextLine(shownPrefix(marked->location), f).width();
            double to = x + typeset::TextLine(shownPrefix(marked->end()), f).width();
            context.setStrokeColor(textColor_);
            context.setLineWidth(1);
            context.strokeLine({from, baselineY + 2.5}, {to, baselineY + 2.5});
        }
    }
    if (caretVisible()) {
        context.setFillColor(tint_);
        context.fillRect(caretRectAt(editor_.displayedSelection().location));
    }
    context.restore();

    if (clearButtonShown()) {
        gfx::Rect circle = clearButtonRect();
        context.setFillColor(gfx::Color::fromRgb(0xC7C7CC));
        context.fillEllipse(circle);
        context.setStrokeColor(gfx::Color::whiteColor());
        context.setLineWidth(1.5);
        gfx::Rect cross = circle.insetBy(6, 6);
        context.strokeLine({cross.minX(), cross.minY()}, {cross.maxX(), cross.maxY()});
        context.strokeLine({cross.maxX(), cross.minY()}, {cross.minX(), cross.maxY()});
    }
}

} // namespace ui
