#pragma once

// Reading, writing and archiving rich text with the kit's attributes, as free
// functions over typeset::AttributedString. An index equal to the length reads
// the last character (a caret after the text takes its attributes); getters on
// an empty string answer nothing. Colours are written twice, under the
// typesetter's and the interface kit's names; readers prefer the latter.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Range.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Size.h"
#include "platform/typeset/TextAttributes.h"

namespace base {
class Data;
class Number;
}
namespace typeset {
class AttributedString;
class Font;
class ParagraphStyle;
class RubyAnnotation;
class RunDelegate;
struct TextTab;
}
class QVTextAttachment;
class QVTextBackedString;
class QVTextBinding;
class QVTextBorder;
class QVTextDecoration;
class QVTextHighlight;
class QVTextShadow;

using QVTextVerticalAlignment = std::int64_t;
inline constexpr QVTextVerticalAlignment QVTextVerticalAlignmentTop = 0;
inline constexpr QVTextVerticalAlignment QVTextVerticalAlignmentCenter = 1;
inline constexpr QVTextVerticalAlignment QVTextVerticalAlignmentBottom = 2;

using QVAttributedString = typeset::AttributedString;

// ---- Reading

std::optional<typeset::TextAttributes> QVTextAttributesAtIndex(const QVAttributedString& text, std::size_t index);
base::ConstObjectPtr QVTextAttributeAtIndex(const QVAttributedString& text, std::string_view name, std::size_t index);

std::shared_ptr<const typeset::Font> QVTextFontAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<double> QVTextKernAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<gfx::Color> QVTextColorAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<gfx::Color> QVTextBackgroundColorAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<double> QVTextStrokeWidthAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<gfx::Color> QVTextStrokeColorAtIndex(const QVAttributedString& text, std::size_t index);
std::int64_t QVTextStrikethroughStyleAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<gfx::Color> QVTextStrikethroughColorAtIndex(const QVAttributedString& text, std::size_t index);
std::int64_t QVTextUnderlineStyleAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<gfx::Color> QVTextUnderlineColorAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<double> QVTextLigatureAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<std::string> QVTextTextEffectAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<double> QVTextObliquenessAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<double> QVTextExpansionAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<double> QVTextBaselineOffsetAtIndex(const QVAttributedString& text, std::size_t index);
bool QVTextVerticalGlyphFormAtIndex(const QVAttributedString& text, std::size_t index);
std::optional<std::string> QVTextLanguageAtIndex(const QVAttributedString& text, std::size_t index);
// Embedding (0) or override (2) plus 0 left to right or 1 right to left, outermost first.
std::optional<std::vector<std::int64_t>> QVTextWritingDirectionAtIndex(const QVAttributedString& text, std::size_t index);
// The interface kit's style; a typesetter style comes back converted.
std::shared_ptr<const typeset::ParagraphStyle> QVTextParagraphStyleAtIndex(const QVAttributedString& text,
                                                                          std::size_t index);
// The paragraph style at the index, or the default one.
const typeset::ParagraphStyle& QVTextEffectiveParagraphStyle(const QVAttributedString& text, std::size_t index,
                                                             std::shared_ptr<const typeset::ParagraphStyle>& holder);
std::shared_ptr<const QVTextShadow> QVTextShadowAtIndex(const QVAttributedString& text, std::size_t index);
std::shared_ptr<const QVTextShadow> QVTextInnerShadowAtIndex(const QVAttributedString& text, std::size_t index);
std::shared_ptr<const QVTextDecoration> QVTextUnderlineAtIndex(const QVAttributedString& text, std::size_t index);
std::shared_ptr<const QVTextDecoration> QVTextStrikethroughAtIndex(const QVAttributedString& text, std::size_t index);
std::shared_ptr<const QVTextBorder> QVTextBorderAtIndex(const QVAttributedString& text, std::size_t index);
std::shared_ptr<const QVTextBorder> QVTextBackgroundBorderAtIndex(const QVAttributedString& text, std::size_t index);
// The identity when absent.
gfx::AffineTransform QVTextGlyphTransformAtIndex(const QVAttributedString& text, std::size_t index);

// The text of a range with backed strings put back; nothing for a range that
// does not lie within the text.
std::optional<std::string> QVTextPlainTextForRange(const QVAttributedString& text, base::Range range);
base::Range QVTextRangeOfAll(const QVAttributedString& text);
bool QVTextIsSharedAttributesInAllRange(const QVAttributedString& text);
bool QVTextCanDrawWithUIKit(const QVAttributedString& text);

// One placeholder character carrying the content and a run delegate of the box.
std::shared_ptr<QVAttributedString> QVTextAttachmentStringWithContent(base::ObjectPtr content, std::int64_t contentMode,
                                                                     double width, double ascent, double descent);
std::shared_ptr<QVAttributedString> QVTextAttachmentStringWithContent(base::ObjectPtr content, std::int64_t contentMode,
                                                                     gfx::Size attachmentSize,
                                                                     const typeset::Font* alignToFont,
                                                                     QVTextVerticalAlignment alignment);
// Ascent and descent of a box `height` high aligned to a font's ascender
// (positive) and descender (negative); neither comes out negative.
struct QVTextBoxMetrics {
    double ascent = 0;
    double descent = 0;
};
QVTextBoxMetrics QVTextAlignedBoxMetrics(double height, double ascender, double descender,
                                         QVTextVerticalAlignment alignment);
// An emoticon box sized by tiers of the font size; null for no image or a size <= 0.
std::shared_ptr<QVAttributedString> QVTextAttachmentStringWithEmojiImage(base::ObjectPtr image, double fontSize);

// ---- Writing

// A null value (or the null object) removes the attribute.
void QVTextSetAttribute(QVAttributedString& text, std::string_view name, base::ConstObjectPtr value, base::Range range);
void QVTextSetAttribute(QVAttributedString& text, std::string_view name, base::ConstObjectPtr value);
// Replaces every attribute of the whole text; null objects leave theirs absent.
void QVTextSetAttributes(QVAttributedString& text, const typeset::TextAttributes& attributes);
void QVTextRemoveAttributesInRange(QVAttributedString& text, base::Range range);

void QVTextSetFont(QVAttributedString& text, std::shared_ptr<const typeset::Font> font, base::Range range);
void QVTextSetKern(QVAttributedString& text, std::optional<double> kern, base::Range range);
void QVTextSetColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range);
void QVTextSetBackgroundColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range);
void QVTextSetStrokeWidth(QVAttributedString& text, std::optional<double> width, base::Range range);
void QVTextSetStrokeColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range);
void QVTextSetStrikethroughStyle(QVAttributedString& text, std::int64_t style, base::Range range);
void QVTextSetStrikethroughColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range);
void QVTextSetUnderlineStyle(QVAttributedString& text, std::int64_t style, base::Range range);
void QVTextSetUnderlineColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range);
void QVTextSetLigature(QVAttributedString& text, std::optional<double> ligature, base::Range range);
void QVTextSetTextEffect(QVAttributedString& text, std::optional<std::string> effect, base::Range range);
void QVTextSetObliqueness(QVAttributedString& text, std::optional<double> obliqueness, base::Range range);
void QVTextSetExpansion(QVAttributedString& text, std::optional<double> expansion, base::Range range);
void QVTextSetBaselineOffset(QVAttributedString& text, std::optional<double> offset, base::Range range);
void QVTextSetVerticalGlyphForm(QVAttributedString& text, bool vertical, base::Range range);
void QVTextSetLanguage(QVAttributedString& text, std::optional<std::string> language, base::Range range);
void QVTextSetWritingDirection(QVAttributedString& text, std::optional<std::vector<std::int64_t>> direction,
                               base::Range range);
void QVTextSetParagraphStyle(QVAttributedString& text, std::shared_ptr<const base::Object> style, base::Range range);
void QVTextSetSuperscript(QVAttributedString& text, std::optional<double> superscript, base::Range range);
void QVTextSetRunDelegate(QVAttributedString& text, std::shared_ptr<const typeset::RunDelegate> delegate, base::Range range);
void QVTextSetRubyAnnotation(QVAttributedString& text, std::shared_ptr<const typeset::RubyAnnotation> ruby, base::Range range);
void QVTextSetLink(QVAttributedString& text, base::ConstObjectPtr link, base::Range range);
void QVTextSetTextBackedString(QVAttributedString& text, std::shared_ptr<const QVTextBackedString> value, base::Range range);
void QVTextSetTextBinding(QVAttributedString& text, std::shared_ptr<const QVTextBinding> value, base::Range range);
void QVTextSetTextShadow(QVAttributedString& text, std::shared_ptr<const QVTextShadow> value, base::Range range);
void QVTextSetTextInnerShadow(QVAttributedString& text, std::shared_ptr<const QVTextShadow> value, base::Range range);
void QVTextSetTextUnderline(QVAttributedString& text, std::shared_ptr<const QVTextDecoration> value, base::Range range);
void QVTextSetTextStrikethrough(QVAttributedString& text, std::shared_ptr<const QVTextDecoration> value, base::Range range);
void QVTextSetTextBorder(QVAttributedString& text, std::shared_ptr<const QVTextBorder> value, base::Range range);
void QVTextSetTextBackgroundBorder(QVAttributedString& text, std::shared_ptr<const QVTextBorder> value, base::Range range);
void QVTextSetTextBlockBorder(QVAttributedString& text, std::shared_ptr<const QVTextBorder> value, base::Range range);
void QVTextSetTextAttachment(QVAttributedString& text, std::shared_ptr<const QVTextAttachment> value, base::Range range);
void QVTextSetTextHighlight(QVAttributedString& text, std::shared_ptr<const QVTextHighlight> value, base::Range range);
// The identity removes the attribute.
void QVTextSetTextGlyphTransform(QVAttributedString& text, const gfx::AffineTransform& transform, base::Range range);

// One paragraph setting over a range. Each run gets a changed copy of its
// style; a style object shared with text outside the range never changes.
void QVTextSetAlignment(QVAttributedString& text, int interfaceAlignment, base::Range range);
void QVTextSetLineSpacing(QVAttributedString& text, double value, base::Range range);
void QVTextSetParagraphSpacing(QVAttributedString& text, double value, base::Range range);
void QVTextSetParagraphSpacingBefore(QVAttributedString& text, double value, base::Range range);
void QVTextSetFirstLineHeadIndent(QVAttributedString& text, double value, base::Range range);
void QVTextSetHeadIndent(QVAttributedString& text, double value, base::Range range);
void QVTextSetTailIndent(QVAttributedString& text, double value, base::Range range);
void QVTextSetLineBreakMode(QVAttributedString& text, int mode, base::Range range);
void QVTextSetMinimumLineHeight(QVAttributedString& text, double value, base::Range range);
void QVTextSetMaximumLineHeight(QVAttributedString& text, double value, base::Range range);
void QVTextSetLineHeightMultiple(QVAttributedString& text, double value, base::Range range);
void QVTextSetDefaultTabInterval(QVAttributedString& text, double value, base::Range range);
// -1 natural, 0 left to right, 1 right to left (anything else counts as natural).
void QVTextSetBaseWritingDirection(QVAttributedString& text, int direction, base::Range range);
void QVTextSetHyphenationFactor(QVAttributedString& text, float factor, base::Range range);
void QVTextSetTabStops(QVAttributedString& text, const std::vector<typeset::TextTab>& tabStops, base::Range range);

// Plain text put in without dragging the attributes that belong to their own
// characters (attachments, run delegates, backed strings, ...).
void QVTextInsertString(QVAttributedString& text, std::string_view string, std::size_t index);
void QVTextAppendString(QVAttributedString& text, std::string_view string);
void QVTextRemoveDiscontinuousAttributesInRange(QVAttributedString& text, base::Range range);
const std::vector<std::string_view>& QVTextAllDiscontinuousAttributeKeys();
// The clear colour on every joined family-emoji sequence.
void QVTextSetClearColorToJoinedEmoji(QVAttributedString& text);

// ---- Archiving

std::shared_ptr<base::Data> QVTextArchiveToData(const QVAttributedString& text);
std::shared_ptr<QVAttributedString> QVTextUnarchiveFromData(const std::shared_ptr<base::Data>& data);
