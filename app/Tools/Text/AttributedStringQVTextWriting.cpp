#include <algorithm>
#include <functional>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/ParagraphStyleQVAdd.h"
#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"

namespace attr = typeset::attr;

namespace {

base::ConstObjectPtr qvColorValue(const std::optional<gfx::Color>& color) {
    return color ? gfx::ColorObject::make(*color) : nullptr;
}

base::ConstObjectPtr qvNumberValue(const std::optional<double>& number) {
    return number ? base::Number::make(*number) : nullptr;
}

void qvSetTwinColor(QVAttributedString& text, std::string_view typesetName, std::string_view kitName,
                    const std::optional<gfx::Color>& color, base::Range range) {
    base::ConstObjectPtr value = qvColorValue(color);
    QVTextSetAttribute(text, typesetName, value, range);
    QVTextSetAttribute(text, kitName, value, range);
}

// Changes one setting in a copy of each run's style (never the shared object).
void qvChangeParagraph(QVAttributedString& text, base::Range range,
                       const std::function<bool(const typeset::ParagraphStyle&)>& alreadySet,
                       const std::function<void(typeset::ParagraphStyle&)>& change) {
    if (!range.fitsIn(text.length())) return;
    struct Change {
        base::Range range;
        std::shared_ptr<typeset::ParagraphStyle> style;
    };
    std::vector<Change> changes;
    text.enumerateAttribute(attr::kParagraphStyle, range, true,
                            [&](const base::ConstObjectPtr& value, base::Range run, bool&) {
                                std::shared_ptr<const typeset::ParagraphStyle> style;
                                if (auto plain = std::dynamic_pointer_cast<const typeset::ParagraphStyle>(value)) {
                                    style = plain;
                                } else if (auto ct = std::dynamic_pointer_cast<const typeset::TypesetParagraphStyle>(value)) {
                                    style = styleWithCTStyle(ct.get());
                                }
                                if (!style) {
                                    if (alreadySet(*typeset::ParagraphStyle::defaultStyle())) return;
                                    style = typeset::ParagraphStyle::defaultStyle();
                                } else if (alreadySet(*style)) {
                                    return;
                                }
                                auto copy = std::static_pointer_cast<typeset::ParagraphStyle>(style->copy());
                                change(*copy);
                                changes.push_back({run, std::move(copy)});
                            });
    for (auto& c : changes) text.addAttribute(attr::kParagraphStyle, c.style, c.range);
}

// People of the supplementary planes joined by U+200D, as UTF-16.
std::u16string qvJoinedFamily(std::initializer_list<char32_t> people) {
    std::u16string units;
    for (char32_t c : people) {
        if (!units.empty()) units += u'\u200D';
        units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return units;
}

} // namespace

void QVTextSetAttribute(QVAttributedString& text, std::string_view name, base::ConstObjectPtr value, base::Range range) {
    if (name.empty() || !range.fitsIn(text.length())) return;
    if (value && base::is<base::Null>(value)) value = nullptr;
    text.addAttribute(name, std::move(value), range);
}

void QVTextSetAttribute(QVAttributedString& text, std::string_view name, base::ConstObjectPtr value) {
    QVTextSetAttribute(text, name, std::move(value), QVTextRangeOfAll(text));
}

void QVTextSetAttributes(QVAttributedString& text, const typeset::TextAttributes& attributes) {
    text.setAttributes(QVTextRangeOfAll(text), typeset::TextAttributes());
    for (const auto& entry : attributes.entries()) QVTextSetAttribute(text, entry.first, entry.second);
}

void QVTextRemoveAttributesInRange(QVAttributedString& text, base::Range range) {
    text.setAttributes(range, typeset::TextAttributes());
}

void QVTextSetFont(QVAttributedString& text, std::shared_ptr<const typeset::Font> font, base::Range range) {
    QVTextSetAttribute(text, attr::kFont, std::move(font), range);
}
void QVTextSetKern(QVAttributedString& text, std::optional<double> kern, base::Range range) {
    QVTextSetAttribute(text, attr::kKern, qvNumberValue(kern), range);
}
void QVTextSetColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range) {
    qvSetTwinColor(text, attr::kTypesetForegroundColor, attr::kForegroundColor, color, range);
}
void QVTextSetBackgroundColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range) {
    QVTextSetAttribute(text, attr::kBackgroundColor, qvColorValue(color), range);
}
void QVTextSetStrokeWidth(QVAttributedString& text, std::optional<double> width, base::Range range) {
    QVTextSetAttribute(text, attr::kStrokeWidth, qvNumberValue(width), range);
}
void QVTextSetStrokeColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range) {
    // The typesetter and the interface kit read one stroke colour name.
    QVTextSetAttribute(text, attr::kStrokeColor, qvColorValue(color), range);
}
void QVTextSetStrikethroughStyle(QVAttributedString& text, std::int64_t style, base::Range range) {
    QVTextSetAttribute(text, attr::kStrikethroughStyle, style ? base::Number::make(static_cast<long long>(style)) : nullptr, range);
}
void QVTextSetStrikethroughColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range) {
    QVTextSetAttribute(text, attr::kStrikethroughColor, qvColorValue(color), range);
}
void QVTextSetUnderlineStyle(QVAttributedString& text, std::int64_t style, base::Range range) {
    QVTextSetAttribute(text, attr::kUnderlineStyle, style ? base::Number::make(static_cast<long long>(style)) : nullptr, range);
}
void QVTextSetUnderlineColor(QVAttributedString& text, std::optional<gfx::Color> color, base::Range range) {
    qvSetTwinColor(text, attr::kTypesetUnderlineColor, attr::kUnderlineColor, color, range);
}
void QVTextSetLigature(QVAttributedString& text, std::optional<double> ligature, base::Range range) {
    QVTextSetAttribute(text, attr::kLigature, qvNumberValue(ligature), range);
}
void QVTextSetTextEffect(QVAttributedString& text, std::optional<std::string> effect, base::Range range) {
    QVTextSetAttribute(text, attr::kTextEffect, effect ? base::String::make(*effect) : nullptr, range);
}
void QVTextSetObliqueness(QVAttributedString& text, std::optional<double> obliqueness, base::Range range) {
    QVTextSetAttribute(text, attr::kObliqueness, qvNumberValue(obliqueness), range);
}
void QVTextSetExpansion(QVAttributedString& text, std::optional<double> expansion, base::Range range) {
    QVTextSetAttribute(text, attr::kExpansion, qvNumberValue(expansion), range);
}
void QVTextSetBaselineOffset(QVAttributedString& text, std::optional<double> offset, base::Range range) {
    QVTextSetAttribute(text, attr::kBaselineOffset, qvNumberValue(offset), range);
}
void QVTextSetVerticalGlyphForm(QVAttributedString& text, bool vertical, base::Range range) {
    QVTextSetAttribute(text, attr::kVerticalForms, vertical ? base::Number::yes() : nullptr, range);
}
void QVTextSetLanguage(QVAttributedString& text, std::optional<std::string> language, base::Range range) {
    QVTextSetAttribute(text, attr::kLanguage, language ? base::String::make(*language) : nullptr, range);
}
void QVTextSetWritingDirection(QVAttributedString& text, std::optional<std::vector<std::int64_t>> direction,
                               base::Range range) {
    base::ConstObjectPtr value;
    if (direction) {
        std::vector<base::ObjectPtr> levels;
        for (std::int64_t level : *direction) levels.push_back(base::Number::make(static_cast<long long>(level)));
        value = base::Array::make(std::move(levels));
    }
    QVTextSetAttribute(text, attr::kWritingDirection, std::move(value), range);
}
void QVTextSetParagraphStyle(QVAttributedString& text, std::shared_ptr<const base::Object> style, base::Range range) {
    QVTextSetAttribute(text, attr::kParagraphStyle, std::move(style), range);
}
void QVTextSetSuperscript(QVAttributedString& text, std::optional<double> superscript, base::Range range) {
    if (superscript && *superscript == 0) superscript.reset();
    QVTextSetAttribute(text, attr::kSuperscript, qvNumberValue(superscript), range);
}
void QVTextSetRunDelegate(QVAttributedString& text, std::shared_ptr<const typeset::RunDelegate> delegate, base::Range range) {
    QVTextSetAttribute(text, attr::kRunDelegate, std::move(delegate), range);
}
void QVTextSetRubyAnnotation(QVAttributedString& text, std::shared_ptr<const typeset::RubyAnnotation> ruby, base::Range range) {
    QVTextSetAttribute(text, attr::kRubyAnnotation, std::move(ruby), range);
}
void QVTextSetLink(QVAttributedString& text, base::ConstObjectPtr link, base::Range range) {
    QVTextSetAttribute(text, attr::kLink, std::move(link), range);
}

#define QV_KIT_SETTER(Function, Type, Name)                                                       \
    void Function(QVAttributedString& text, std::shared_ptr<const Type> value, base::Range range) { \
        QVTextSetAttribute(text, Name, std::move(value), range);                                  \
    }
QV_KIT_SETTER(QVTextSetTextBackedString, QVTextBackedString, QVTextBackedStringAttributeName)
QV_KIT_SETTER(QVTextSetTextBinding, QVTextBinding, QVTextBindingAttributeName)
QV_KIT_SETTER(QVTextSetTextShadow, QVTextShadow, QVTextShadowAttributeName)
QV_KIT_SETTER(QVTextSetTextInnerShadow, QVTextShadow, QVTextInnerShadowAttributeName)
QV_KIT_SETTER(QVTextSetTextUnderline, QVTextDecoration, QVTextUnderlineAttributeName)
QV_KIT_SETTER(QVTextSetTextStrikethrough, QVTextDecoration, QVTextStrikethroughAttributeName)
QV_KIT_SETTER(QVTextSetTextBorder, QVTextBorder, QVTextBorderAttributeName)
QV_KIT_SETTER(QVTextSetTextBackgroundBorder, QVTextBorder, QVTextBackgroundBorderAttributeName)
QV_KIT_SETTER(QVTextSetTextBlockBorder, QVTextBorder, QVTextBlockBorderAttributeName)
QV_KIT_SETTER(QVTextSetTextAttachment, QVTextAttachment, QVTextAttachmentAttributeName)
QV_KIT_SETTER(QVTextSetTextHighlight, QVTextHighlight, QVTextHighlightAttributeName)
#undef QV_KIT_SETTER

void QVTextSetTextGlyphTransform(QVAttributedString& text, const gfx::AffineTransform& transform, base::Range range) {
    QVTextSetAttribute(text, QVTextGlyphTransformAttributeName,
                       transform == gfx::AffineTransform::identity() ? nullptr : base::Value::make(transform), range);
}

#define QV_PARAGRAPH_SETTER(Function, Field)                                                         \
    void Function(QVAttributedString& text, double value, base::Range range) {                       \
        qvChangeParagraph(                                                                           \
            text, range, [value](const typeset::ParagraphStyle& s) { return s.Field == value; },     \
            [value](typeset::ParagraphStyle& s) { s.Field = value; });                               \
    }
QV_PARAGRAPH_SETTER(QVTextSetLineSpacing, lineSpacing)
QV_PARAGRAPH_SETTER(QVTextSetParagraphSpacing, paragraphSpacing)
QV_PARAGRAPH_SETTER(QVTextSetParagraphSpacingBefore, paragraphSpacingBefore)
QV_PARAGRAPH_SETTER(QVTextSetFirstLineHeadIndent, firstLineHeadIndent)
QV_PARAGRAPH_SETTER(QVTextSetHeadIndent, headIndent)
QV_PARAGRAPH_SETTER(QVTextSetTailIndent, tailIndent)
QV_PARAGRAPH_SETTER(QVTextSetMinimumLineHeight, minimumLineHeight)
QV_PARAGRAPH_SETTER(QVTextSetMaximumLineHeight, maximumLineHeight)
QV_PARAGRAPH_SETTER(QVTextSetLineHeightMultiple, lineHeightMultiple)
QV_PARAGRAPH_SETTER(QVTextSetDefaultTabInterval, defaultTabInterval)
#undef QV_PARAGRAPH_SETTER

void QVTextSetAlignment(QVAttributedString& text, int interfaceAlignment, base::Range range) {
    typeset::TextAlignment alignment = typeset::alignmentFromInterfaceAlignment(interfaceAlignment);
    qvChangeParagraph(
        text, range, [alignment](const typeset::ParagraphStyle& s) { return s.alignment == alignment; },
        [alignment](typeset::ParagraphStyle& s) { s.alignment = alignment; });
}

void QVTextSetLineBreakMode(QVAttributedString& text, int mode, base::Range range) {
    auto lineBreak = static_cast<typeset::LineBreakMode>(mode);
    qvChangeParagraph(
        text, range, [lineBreak](const typeset::ParagraphStyle& s) { return s.lineBreakMode == lineBreak; },
        [lineBreak](typeset::ParagraphStyle& s) { s.lineBreakMode = lineBreak; });
}

void QVTextSetBaseWritingDirection(QVAttributedString& text, int direction, base::Range range) {
    auto writing = direction == 0   ? typeset::WritingDirection::LeftToRight
                   : direction == 1 ? typeset::WritingDirection::RightToLeft
                                    : typeset::WritingDirection::Natural;
    qvChangeParagraph(
        text, range, [writing](const typeset::ParagraphStyle& s) { return s.baseWritingDirection == writing; },
        [writing](typeset::ParagraphStyle& s) { s.baseWritingDirection = writing; });
}

void QVTextSetHyphenationFactor(QVAttributedString& text, float factor, base::Range range) {
    qvChangeParagraph(
        text, range, [factor](const typeset::ParagraphStyle& s) { return s.hyphenationFactor == factor; },
        [factor](typeset::ParagraphStyle& s) { s.hyphenationFactor = factor; });
}

void QVTextSetTabStops(QVAttributedString& text, const std::vector<typeset::TextTab>& tabStops, base::Range range) {
    qvChangeParagraph(
        text, range, [&tabStops](const typeset::ParagraphStyle& s) { return s.tabStops == tabStops; },
        [&tabStops](typeset::ParagraphStyle& s) { s.tabStops = tabStops; });
}

const std::vector<std::string_view>& QVTextAllDiscontinuousAttributeKeys() {
    static const std::vector<std::string_view> keys = {
        attr::kSuperscript,         attr::kRunDelegate,       QVTextBackedStringAttributeName,
        QVTextBindingAttributeName, QVTextAttachmentAttributeName, attr::kRubyAnnotation,
        attr::kAttachment,
    };
    return keys;
}

void QVTextRemoveDiscontinuousAttributesInRange(QVAttributedString& text, base::Range range) {
    for (std::string_view key : QVTextAllDiscontinuousAttributeKeys()) text.removeAttribute(key, range);
}

void QVTextInsertString(QVAttributedString& text, std::string_view string, std::size_t index) {
    if (index > text.length()) return;
    std::u16string units = typeset::toUtf16(string);
    if (!text.replaceCharacters({index, 0}, std::u16string_view(units))) return;
    QVTextRemoveDiscontinuousAttributesInRange(text, {index, units.size()});
}

void QVTextAppendString(QVAttributedString& text, std::string_view string) {
    QVTextInsertString(text, string, text.length());
}

void QVTextSetClearColorToJoinedEmoji(QVAttributedString& text) {
    const std::u16string& units = text.utf16();
    if (units.size() < 8 || units.find(u'\u200D') == std::u16string::npos) return;
    // Family sequences: four people (repeatable), then three.
    static const std::vector<std::u16string> kFour = {
        qvJoinedFamily({0x1F468, 0x1F469, 0x1F467, 0x1F466}), qvJoinedFamily({0x1F468, 0x1F469, 0x1F466, 0x1F466}),
        qvJoinedFamily({0x1F468, 0x1F469, 0x1F467, 0x1F467}), qvJoinedFamily({0x1F469, 0x1F469, 0x1F467, 0x1F466}),
        qvJoinedFamily({0x1F469, 0x1F469, 0x1F466, 0x1F466}), qvJoinedFamily({0x1F469, 0x1F469, 0x1F467, 0x1F467}),
        qvJoinedFamily({0x1F468, 0x1F468, 0x1F467, 0x1F466}), qvJoinedFamily({0x1F468, 0x1F468, 0x1F466, 0x1F466}),
        qvJoinedFamily({0x1F468, 0x1F468, 0x1F467, 0x1F467}),
    };
    static const std::vector<std::u16string> kThree = {
        qvJoinedFamily({0x1F468, 0x1F469, 0x1F467}), qvJoinedFamily({0x1F469, 0x1F469, 0x1F466}),
        qvJoinedFamily({0x1F469, 0x1F469, 0x1F467}), qvJoinedFamily({0x1F468, 0x1F468, 0x1F466}),
        qvJoinedFamily({0x1F468, 0x1F468, 0x1F467}),
    };
    auto matchAt = [&units](std::size_t at, const std::vector<std::u16string>& options) -> std::size_t {
        for (const auto& option : options)
            if (units.compare(at, option.size(), option) == 0) return option.size();
        return 0;
    };
    std::vector<base::Range> matches;
    std::size_t at = 0;
    while (at < units.size()) {
        std::size_t length = 0;
        while (std::size_t step = matchAt(at + length, kFour)) length += step;
        if (length == 0) length = matchAt(at, kThree);
        if (length) {
            matches.push_back({at, length});
            at += length;
        } else {
            ++at;
        }
    }
    for (base::Range range : matches) QVTextSetColor(text, gfx::Color::clearColor(), range);
}

std::shared_ptr<base::Data> QVTextArchiveToData(const QVAttributedString& text) {
    return QVTextArchiver::archivedDataWithRootObject(text.copy());
}

std::shared_ptr<QVAttributedString> QVTextUnarchiveFromData(const std::shared_ptr<base::Data>& data) {
    return base::as<QVAttributedString>(QVTextUnarchiver::unarchiveObjectWithData(data, QVTextUnarchiver::textClasses()));
}
