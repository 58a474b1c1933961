#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Application.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"
#include "platform/typeset/TextMeasurer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

// The scrolled view the text draws in, as tall as the text.
class TextViewContent : public View {
public:
    explicit TextViewContent(TextView* owner) : owner_(owner) { setContentMode(ContentMode::Redraw); }
    void draw(gfx::Context& context, const gfx::Rect& rect) override {
        View::draw(context, rect);
        if (owner_) owner_->drawContent(context);
    }
    void detach() { owner_ = nullptr; }

private:
    TextView* owner_;
};

struct TextViewLayout {
    std::string text;  // what shows, UTF-8
    typeset::TextLayout layout;
    std::vector<double> tops;  // of each line
    double left = 0;
    double width = 0;
    double bottom = 0;  // below the last line
    // What it was laid out with.
    std::shared_ptr<const typeset::Font> font;
    std::shared_ptr<const typeset::TextMeasurer> measurer;
    double viewWidth = 0;
    gfx::EdgeInsets inset;
};

namespace {

constexpr double kTextViewFontSize = 12;

// The bytes of line `line` without its line break.
std::string_view textViewLineBytes(const TextViewLayout& laid, std::size_t line) {
    const auto& measured = laid.layout.lines[line];
    std::string_view bytes(laid.text);
    bytes = bytes.substr(measured.start, measured.end - measured.start);
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.remove_suffix(1);
    return bytes;
}

double textViewLineX(const TextViewLayout& laid, std::size_t line, TextAlignment alignment) {
    double x = laid.left;
    double width = laid.layout.lines[line].width;
    if (alignment == TextAlignment::Center) x += (laid.width - width) / 2;
    if (alignment == TextAlignment::Right) x += laid.width - width;
    return x;
}

} // namespace

std::shared_ptr<TextView> TextView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<TextView>(frame);
    view->attachContent();
    return view;
}

void TextView::attachContent() {
    // Not in the constructor: a view links its subviews to itself only once it is shared.
    if (content_->superview().get() != this) insertSubview(content_, 0);
    if (!content_->gestureRecognizers().empty()) return;
    auto tap = std::make_shared<TapGestureRecognizer>();
    std::weak_ptr<TextView> weak = std::static_pointer_cast<TextView>(self());
    tap->addHandler([weak](GestureRecognizer& recognizer) {
        auto view = weak.lock();
        if (view && recognizer.state() == GestureRecognizerState::Ended)
            view->tapAt(recognizer.locationInView(view->content_.get()));
    });
    content_->addGestureRecognizer(tap);
}

void TextView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    attachContent();
}

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame) {
    editor_.setMultiline(true);
    setBackgroundColor(gfx::Color::whiteColor());
    setAlwaysBounceVertical(true);
    content_ = std::make_shared<TextViewContent>(this);
    content_->setFrame({0, 0, frame.width(), frame.height()});
    editor_.shouldChange = [this](base::Range range, std::string_view replacement) {
        auto d = textViewDelegate();
        return !d || d->shouldChangeTextInRange(*this, range, std::string(replacement));
    };
    editor_.didChange = [this] { changed(); };
    editor_.selectionChanged = [this] {
        restartCaret();
        relayout();
        if (auto d = textViewDelegate()) d->textViewDidChangeSelection(*this);
    };
}

TextView::~TextView() {
    stopCaret();
    content_->detach();
}

void TextView::setText(std::string text) {
    editor_.setText(text);
    detect();
    relayout();
}

std::shared_ptr<const typeset::Font> TextView::font() const {
    return font_ ? font_ : typeset::Font::systemFont(kTextViewFontSize);
}

void TextView::setFont(std::shared_ptr<const typeset::Font> font) {
    font_ = std::move(font);
    relayout();
}

void TextView::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    content_->setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    content_->setNeedsDisplay();
}

void TextView::setTintColor(const gfx::Color& color) {
    tint_ = color;
    content_->setNeedsDisplay();
}

void TextView::setTextContainerInset(const gfx::EdgeInsets& inset) {
    inset_ = inset;
    relayout();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable && isFirstResponder()) resignFirstResponder();
    detect();
    relayout();
}

void TextView::setDataDetectorTypes(unsigned types) {
    detectors_ = types;
    detect();
    content_->setNeedsDisplay();
}

void TextView::setKeyboardType(KeyboardType type) {
    traits_.keyboardType = type;
    editor_.setDigitsOnly(keyboardTakesOnlyDigits(type));
    reloadInputViews();
}

void TextView::detect() {
    links_.clear();
    // Links are found in text at rest: an editable view shows none.
    if (editable_ || !(detectors_ & DataDetectorType::PhoneNumber)) return;
    links_ = detectPhoneNumbers(editor_.text16());
}

// ---- Layout

namespace {

// `before`, when given, is the layout of the text before an edit: what of it
// the edit cannot reach is kept.
TextViewLayout layoutTextView(std::string shownText, const std::shared_ptr<const typeset::Font>& font, double width,
                              const gfx::EdgeInsets& inset, const TextViewLayout* before) {
    TextViewLayout laid;
    laid.text = std::move(shownText);
    const std::string& shown = laid.text;
    laid.font = font;
    laid.measurer = typeset::TextMeasurer::current();
    laid.viewWidth = width;
    laid.inset = inset;
    laid.left = inset.left + TextView::kLineFragmentPadding;
    laid.width = std::max(1.0, width - inset.left - inset.right - 2 * TextView::kLineFragmentPadding);
    const gfx::Size size{laid.width, std::numeric_limits<double>::infinity()};
    if (before && before->font == font && before->measurer == laid.measurer && before->viewWidth == width &&
        before->inset == inset)
        laid.layout = laid.measurer->relayout(before->layout, before->text, shown, font, size,
                                              typeset::LineBreakMode::WordWrap, 0);
    else
        laid.layout = laid.measurer->layout(shown, font, size, typeset::LineBreakMode::WordWrap, 0);
    const std::string& text = shown;
    double y = inset.top;
    for (const auto& line : laid.layout.lines) {
        laid.tops.push_back(y);
        y += line.height;
    }
    // A caret after a final line break sits on a line of its own.
    if (laid.layout.lines.empty() || (!text.empty() && text.back() == '\n')) y += font->lineHeight();
    laid.bottom = y;
    return laid;
}

} // namespace

std::shared_ptr<const TextViewLayout> TextView::currentLayout() const {
    auto f = font();
    const double width = bounds().width();
    std::string shown = editor_.displayed();
    if (laid_ && laid_->text == shown && laid_->font == f && laid_->viewWidth == width && laid_->inset == inset_ &&
        laid_->measurer == typeset::TextMeasurer::current())
        return laid_;
    laid_ = std::make_shared<const TextViewLayout>(layoutTextView(std::move(shown), f, width, inset_, laid_.get()));
    return laid_;
}

void TextView::relayout() {
    double width = bounds().width();
    auto kept = currentLayout();
    const auto& laid = *kept;
    double height = std::ceil(laid.bottom + inset_.bottom);
    content_->setFrame({0, 0, width, std::max(height, bounds().height())});
    setContentSize({width, height});
    content_->setNeedsDisplay();
}

void TextView::layoutSubviews() {
    attachContent();
    ScrollView::layoutSubviews();
    if (content_->frame().width() != bounds().width()) relayout();
}

gfx::Rect TextView::caretRectAt(std::size_t position) const {
    auto f = font();
    auto shown = editor_.displayed16();
    position = std::min(position, shown.size());
    std::size_t byte = toUtf8(std::u16string_view(shown).substr(0, position)).size();
    auto kept = currentLayout();
    const auto& laid = *kept;
    double height = std::ceil(f->ascent() + f->descent());
    const auto& lines = laid.layout.lines;
    if (lines.empty() || (byte == laid.text.size() && laid.text.back() == '\n'))
        return {std::round(laid.left), std::round(laid.bottom - f->lineHeight()), 2, height};
    std::size_t line = lines.size() - 1;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (byte < lines[i].end) {
            line = i;
            break;
        }
    auto bytes = textViewLineBytes(laid, line);
    std::size_t inLine = std::min(byte - std::min(byte, lines[line].start), bytes.size());
    double x = textViewLineX(laid, line, alignment_) + typeset::TextLine(bytes.substr(0, inLine), f).width();
    double y = laid.tops[line] + lines[line].ascent - f->ascent();
    return {std::round(x), std::round(y), 2, height};
}

std::size_t TextView::positionAt(gfx::Point point) const {
    auto f = font();
    auto kept = currentLayout();
    const auto& laid = *kept;
    const auto& lines = laid.layout.lines;
    if (lines.empty()) return 0;
    if (point.y >= laid.tops.back() + lines.back().height) return editor_.displayed16().size();
    std::size_t line = 0;
    while (line + 1 < lines.size() && point.y >= laid.tops[line + 1]) ++line;
    auto bytes = textViewLineBytes(laid, line);
    double target = point.x - textViewLineX(laid, line, alignment_);
    std::size_t best = 0;
    double bestDistance = std::abs(target);
    for (std::size_t i = 1; i <= bytes.size(); ++i) {
        if (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80) continue;
        double x = typeset::TextLine(bytes.substr(0, i), f).width();
        if (std::abs(target - x) < bestDistance) {
            bestDistance = std::abs(target - x);
            best = i;
        }
        if (x > target) break;
    }
    return toUtf16(std::string_view(laid.text).substr(0, lines[line].start + best)).size();
}

bool TextView::tapAt(gfx::Point point) {
    auto keepAlive = self();
    if (!links_.empty()) {
        std::size_t position = positionAt(point);
        // The character under the finger, not the gap after it.
        std::size_t under = position;
        auto caret = caretRectAt(position);
        if (point.x < caret.minX() && under > 0) --under;
        for (const auto& link : links_) {
            if (!link.range.contains(under)) continue;
            auto d = textViewDelegate();
            if (d && !d->shouldInteractWithURL(*this, link.url(), link.range)) return true;
            base::Application::shared().openURL(link.url());
            return true;
        }
    }
    if (!editable_) return false;
    if (!editing_) {
        if (!becomeFirstResponder()) return false;
    }
    if (!editor_.hasMarkedText()) editor_.setSelectedRange({positionAt(point), 0});
    return true;
}

// ---- Editing

bool TextView::canResignFirstResponder() const {
    auto d = textViewDelegate();
    return !d || !editing_ || d->textViewShouldEndEditing(const_cast<TextView&>(*this));
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    if (auto d = textViewDelegate(); editable_ && d && !d->textViewShouldBeginEditing(*this)) return false;
    return ScrollView::becomeFirstResponder();
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    editor_.unmarkText();
    return ScrollView::resignFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    if (!editable_) return;
    auto keepAlive = self();
    editing_ = true;
    editor_.moveToEnd(false);
    if (auto d = textViewDelegate()) d->textViewDidBeginEditing(*this);
    base::NotificationCenter::defaultCenter().post(kTextViewTextDidBeginEditingNotification, self());
    restartCaret();
    content_->setNeedsDisplay();
}

void TextView::didResignFirstResponder() {
    if (!editing_) return;
    auto keepAlive = self();
    if (editor_.hasMarkedText()) editor_.unmarkText();
    editing_ = false;
    stopCaret();
    if (auto d = textViewDelegate()) d->textViewDidEndEditing(*this);
    base::NotificationCenter::defaultCenter().post(kTextViewTextDidEndEditingNotification, self());
    content_->setNeedsDisplay();
}

void TextView::changed() {
    auto keepAlive = self();
    detect();
    relayout();
    revealCaret();
    if (auto d = textViewDelegate()) d->textViewDidChange(*this);
    base::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, self());
}

bool TextView::insertText(std::string_view text) {
    if (!editing_) return false;
    editor_.insertText(text);
    return true;
}

void TextView::setMarkedText(std::string_view text, base::Range selected) {
    if (!editing_) return;
    editor_.setMarkedText(text, selected);
    relayout();
}

void TextView::unmarkText() {
    if (editing_) editor_.unmarkText();
}

bool TextView::handleEditingKey(EditingKey key, KeyModifiers modifiers) {
    if (!isFirstResponder()) return false;
    auto keepAlive = self();
    bool extend = modifiers.shift;
    if (!editing_) {
        // Selectable text that is not editable still selects and copies.
        if (key == EditingKey::SelectAll) editor_.selectAll();
        if (key == EditingKey::Copy && editor_.selectedRange().length > 0)
            Pasteboard::general().setString(editor_.selectedText());
        return key == EditingKey::SelectAll || key == EditingKey::Copy;
    }
    switch (key) {
    case EditingKey::Backspace: editor_.deleteBackward(); break;
    case EditingKey::Delete: editor_.deleteForward(); break;
    case EditingKey::Left: editor_.moveLeft(extend); break;
    case EditingKey::Right: editor_.moveRight(extend); break;
    case EditingKey::Up: editor_.moveVertically(-1, extend); break;
    case EditingKey::Down: editor_.moveVertically(1, extend); break;
    case EditingKey::Home: editor_.moveToStart(extend); break;
    case EditingKey::End: editor_.moveToEnd(extend); break;
    case EditingKey::SelectAll: editor_.selectAll(); break;
    case EditingKey::Copy:
    case EditingKey::Cut:
        if (editor_.selectedRange().length == 0) break;
        Pasteboard::general().setString(editor_.selectedText());
        if (key == EditingKey::Cut) editor_.replaceSelection("");
        break;
    case EditingKey::Paste:
        if (auto text = Pasteboard::general().string()) editor_.replaceSelection(*text);
        break;
    case EditingKey::Return:
        if (editor_.hasMarkedText())
            editor_.unmarkText();
        else
            editor_.insertText("\n");
        break;
    case EditingKey::Tab: editor_.insertText("\t"); break;
    case EditingKey::Escape: return false;
    }
    return true;
}

void TextView::revealCaret() {
    if (!editing_) return;
    gfx::Rect caret = caretRectAt(editor_.displayedSelection().end());
    scrollRectToVisible(caret.insetBy(0, -inset_.bottom), false);
}

// ---- The caret

bool TextView::caretVisible() const { return editing_ && caretOn_ && editor_.selectedRange().length == 0; }

void TextView::restartCaret() {
    if (!editing_) return;
    caretOn_ = true;
    content_->setNeedsDisplay();
    if (caretTimer_) caretTimer_->invalidate();
    std::weak_ptr<TextView> weak = std::static_pointer_cast<TextView>(self());
    caretTimer_ = base::Timer::scheduled(base::fromSeconds(0.5), true, [weak](base::Timer& timer) {
        auto view = weak.lock();
        if (!view) return timer.invalidate();
        view->caretOn_ = !view->caretOn_;
        view->content_->setNeedsDisplay();
    });
}

void TextView::stopCaret() {
    caretOn_ = false;
    if (caretTimer_) caretTimer_->invalidate();
    caretTimer_.reset();
}

// ---- Drawing

void TextView::drawContent(gfx::Context& context) {
    auto f = font();
    auto kept = currentLayout();
    const auto& laid = *kept;
    const auto& lines = laid.layout.lines;
    // Links and the marked text as byte ranges of what shows.
    auto shown16 = editor_.displayed16();
    auto byteOf = [&](std::size_t unit) {
        return toUtf8(std::u16string_view(shown16).substr(0, std::min(unit, shown16.size()))).size();
    };
    std::vector<std::pair<std::size_t, std::size_t>> linkBytes;
    for (const auto& link : links_) linkBytes.emplace_back(byteOf(link.range.location), byteOf(link.range.end()));
    std::optional<std::pair<std::size_t, std::size_t>> markedBytes;
    if (auto marked = editor_.markedRange()) markedBytes = {byteOf(marked->location), byteOf(marked->end())};
    auto selection = editor_.displayedSelection();
    std::pair<std::size_t, std::size_t> selectedBytes{byteOf(selection.location), byteOf(selection.end())};

    gfx::Color highlight = tint_.withAlpha(0.2);
    // Only the lines in the part being drawn: a long text's view is drawn in parts.
    const gfx::Rect clip = context.clipBounds();
    std::size_t firstShown = static_cast<std::size_t>(
        std::upper_bound(laid.tops.begin(), laid.tops.end(), clip.minY()) - laid.tops.begin());
    if (firstShown > 0) --firstShown;
    for (std::size_t i = firstShown; i < lines.size() && laid.tops[i] <= clip.maxY(); ++i) {
        auto bytes = textViewLineBytes(laid, i);
        std::size_t start = lines[i].start;
        double x = textViewLineX(laid, i, alignment_);
        double baseline = laid.tops[i] + lines[i].ascent;
        auto xAt = [&](std::size_t byte) {
            std::size_t in = std::clamp(byte, start, start + bytes.size()) - start;
            return x + typeset::TextLine(bytes.substr(0, in), f).width();
        };
        auto overlap = [&](std::pair<std::size_t, std::size_t> r) {
            return r.first < start + bytes.size() && r.second > start;
        };
        if (editing_ && selection.length > 0 && overlap(selectedBytes)) {
            double from = xAt(selectedBytes.first);
            double to = xAt(selectedBytes.second);
            context.setFillColor(highlight);
            context.fillRect({from, laid.tops[i], to - from, lines[i].height});
        }
        // Split the line where links begin and end, so they draw in the tint.
        std::vector<std::size_t> cuts{start, start + bytes.size()};
        for (const auto& [from, to] : linkBytes) {
            if (from > start && from < start + bytes.size()) cuts.push_back(from);
            if (to > start && to < start + bytes.size()) cuts.push_back(to);
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            if (cuts[c] == cuts[c + 1]) continue;
            bool link = std::any_of(linkBytes.begin(), linkBytes.end(),
                                    [&](const auto& r) { return r.first <= cuts[c] && cuts[c] < r.second; });
            std::string_view piece = bytes.substr(cuts[c] - start, cuts[c + 1] - cuts[c]);
            double px = xAt(cuts[c]);
            typeset::TextLine line(piece, f);
            line.draw(context, {px, baseline}, link ? tint_ : textColor_);
            if (link) {
                context.setStrokeColor(tint_);
                context.setLineWidth(1);
                context.strokeLine({px, baseline + 2.5}, {px + line.width(), baseline + 2.5});
            }
        }
        if (markedBytes && overlap(*markedBytes)) {
            context.setStrokeColor(textColor_);
            context.setLineWidth(1);
            context.strokeLine({xAt(markedBytes->first), baseline + 2.5}, {xAt(markedBytes->second), baseline + 2.5});
        }
    }
    if (caretVisible()) {
        context.setFillColor(tint_);
        context.fillRect(caretRectAt(selection.location));
    }
}

} // namespace ui
