#include <algorithm>
#include <array>

#include "app/Tools/QVAnimatedImage.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/ParagraphStyleQVAdd.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextRunDelegate.h"
#include "platform/base/Array.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"

namespace attr = typeset::attr;

namespace {

// The index rule: the length reads the last character; nothing for an empty text.
std::optional<std::size_t> qvReadIndex(const QVAttributedString& text, std::size_t index) {
    if (text.length() == 0) return std::nullopt;
    return std::min(index, text.length() - 1);
}

std::optional<gfx::Color> qvColorOf(const base::ConstObjectPtr& value) {
    if (auto color = std::dynamic_pointer_cast<const gfx::ColorObject>(value)) return color->color();
    return std::nullopt;
}

std::optional<double> qvNumberOf(const base::ConstObjectPtr& value) {
    if (auto number = std::dynamic_pointer_cast<const base::Number>(value)) return number->doubleValue();
    return std::nullopt;
}

std::optional<gfx::Color> qvTwinColor(const QVAttributedString& text, std::size_t index, std::string_view kitName,
                                      std::string_view typesetName) {
    if (auto color = qvColorOf(QVTextAttributeAtIndex(text, kitName, index))) return color;
    return qvColorOf(QVTextAttributeAtIndex(text, typesetName, index));
}

template <class T>
std::shared_ptr<const T> qvValueOf(const QVAttributedString& text, std::string_view name, std::size_t index) {
    return std::dynamic_pointer_cast<const T>(QVTextAttributeAtIndex(text, name, index));
}

// Every emoticon of one font size has the same box, so they share one
// delegate: a long chat line holds thousands of emoticons, and a delegate of
// each would be most of its memory. The last few sizes are kept per thread.
std::shared_ptr<typeset::RunDelegate> qvEmojiRunDelegate(double fontSize, double ascent, double descent) {
    struct Kept {
        double fontSize = 0;
        std::shared_ptr<typeset::RunDelegate> delegate;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local std::size_t next = 0;
    for (const Kept& one : kept)
        if (one.delegate && one.fontSize == fontSize) return one.delegate;
    QVTextRunDelegate box;
    box.ascent = ascent;
    box.descent = descent;
    box.width = ascent + 1.5;
    Kept& slot = kept[next++ % kept.size()];
    slot = {fontSize, box.CTRunDelegate()};
    return slot.delegate;
}

} // namespace

std::optional<typeset::TextAttributes> QVTextAttributesAtIndex(const QVAttributedString& text, std::size_t index) {
    auto at = qvReadIndex(text, index);
    if (!at) return std::nullopt;
    return text.attributesAt(*at);
}

base::ConstObjectPtr QVTextAttributeAtIndex(const QVAttributedString& text, std::string_view name, std::size_t index) {
    auto at = qvReadIndex(text, index);
    if (!at || name.empty()) return nullptr;
    return text.attribute(name, *at);
}

std::shared_ptr<const typeset::Font> QVTextFontAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvValueOf<typeset::Font>(text, attr::kFont, index);
}
std::optional<double> QVTextKernAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvNumberOf(QVTextAttributeAtIndex(text, attr::kKern, index));
}
std::optional<gfx::Color> QVTextColorAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvTwinColor(text, index, attr::kForegroundColor, attr::kTypesetForegroundColor);
}
std::optional<gfx::Color> QVTextBackgroundColorAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvColorOf(QVTextAttributeAtIndex(text, attr::kBackgroundColor, index));
}
std::optional<double> QVTextStrokeWidthAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvNumberOf(QVTextAttributeAtIndex(text, attr::kStrokeWidth, index));
}
std::optional<gfx::Color> QVTextStrokeColorAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvColorOf(QVTextAttributeAtIndex(text, attr::kStrokeColor, index));
}
std::int64_t QVTextStrikethroughStyleAtIndex(const QVAttributedString& text, std::size_t index) {
    return static_cast<std::int64_t>(qvNumberOf(QVTextAttributeAtIndex(text, attr::kStrikethroughStyle, index)).value_or(0));
}
std::optional<gfx::Color> QVTextStrikethroughColorAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvColorOf(QVTextAttributeAtIndex(text, attr::kStrikethroughColor, index));
}
std::int64_t QVTextUnderlineStyleAtIndex(const QVAttributedString& text, std::size_t index) {
    return static_cast<std::int64_t>(qvNumberOf(QVTextAttributeAtIndex(text, attr::kUnderlineStyle, index)).value_or(0));
}
std::optional<gfx::Color> QVTextUnderlineColorAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvTwinColor(text, index, attr::kUnderlineColor, attr::kTypesetUnderlineColor);
}
std::optional<double> QVTextLigatureAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvNumberOf(QVTextAttributeAtIndex(text, attr::kLigature, index));
}
std::optional<std::string> QVTextTextEffectAtIndex(const QVAttributedString& text, std::size_t index) {
    if (auto effect = qvValueOf<base::String>(text, attr::kTextEffect, index)) return effect->utf8();
    return std::nullopt;
}
std::optional<double> QVTextObliquenessAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvNumberOf(QVTextAttributeAtIndex(text, attr::kObliqueness, index));
}
std::optional<double> QVTextExpansionAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvNumberOf(QVTextAttributeAtIndex(text, attr::kExpansion, index));
}
std::optional<double> QVTextBaselineOffsetAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvNumberOf(QVTextAttributeAtIndex(text, attr::kBaselineOffset, index));
}
bool QVTextVerticalGlyphFormAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvNumberOf(QVTextAttributeAtIndex(text, attr::kVerticalForms, index)).value_or(0) != 0;
}
std::optional<std::string> QVTextLanguageAtIndex(const QVAttributedString& text, std::size_t index) {
    if (auto language = qvValueOf<base::String>(text, attr::kLanguage, index)) return language->utf8();
    return std::nullopt;
}

std::optional<std::vector<std::int64_t>> QVTextWritingDirectionAtIndex(const QVAttributedString& text, std::size_t index) {
    auto array = qvValueOf<base::Array>(text, attr::kWritingDirection, index);
    if (!array) return std::nullopt;
    std::vector<std::int64_t> levels;
    for (std::size_t i = 0; i < array->count(); ++i)
        if (auto number = base::as<base::Number>(array->objectAtIndex(i))) levels.push_back(number->longLongValue());
    return levels;
}

std::shared_ptr<const typeset::ParagraphStyle> QVTextParagraphStyleAtIndex(const QVAttributedString& text,
                                                                          std::size_t index) {
    base::ConstObjectPtr value = QVTextAttributeAtIndex(text, attr::kParagraphStyle, index);
    if (auto style = std::dynamic_pointer_cast<const typeset::ParagraphStyle>(value)) return style;
    if (auto ct = std::dynamic_pointer_cast<const typeset::TypesetParagraphStyle>(value)) return styleWithCTStyle(ct.get());
    return nullptr;
}

const typeset::ParagraphStyle& QVTextEffectiveParagraphStyle(const QVAttributedString& text, std::size_t index,
                                                             std::shared_ptr<const typeset::ParagraphStyle>& holder) {
    holder = QVTextParagraphStyleAtIndex(text, index);
    if (!holder) holder = typeset::ParagraphStyle::defaultStyle();
    return *holder;
}

std::shared_ptr<const QVTextShadow> QVTextShadowAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvValueOf<QVTextShadow>(text, QVTextShadowAttributeName, index);
}
std::shared_ptr<const QVTextShadow> QVTextInnerShadowAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvValueOf<QVTextShadow>(text, QVTextInnerShadowAttributeName, index);
}
std::shared_ptr<const QVTextDecoration> QVTextUnderlineAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvValueOf<QVTextDecoration>(text, QVTextUnderlineAttributeName, index);
}
std::shared_ptr<const QVTextDecoration> QVTextStrikethroughAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvValueOf<QVTextDecoration>(text, QVTextStrikethroughAttributeName, index);
}
std::shared_ptr<const QVTextBorder> QVTextBorderAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvValueOf<QVTextBorder>(text, QVTextBorderAttributeName, index);
}
std::shared_ptr<const QVTextBorder> QVTextBackgroundBorderAtIndex(const QVAttributedString& text, std::size_t index) {
    return qvValueOf<QVTextBorder>(text, QVTextBackgroundBorderAttributeName, index);
}
gfx::AffineTransform QVTextGlyphTransformAtIndex(const QVAttributedString& text, std::size_t index) {
    if (auto value = qvValueOf<base::Value>(text, QVTextGlyphTransformAttributeName, index))
        if (auto transform = value->get<gfx::AffineTransform>()) return *transform;
    return gfx::AffineTransform::identity();
}

std::optional<std::string> QVTextPlainTextForRange(const QVAttributedString& text, base::Range range) {
    if (!range.fitsIn(text.length())) return std::nullopt;
    if (range.length == 0) return std::string();
    // Without backed strings the text's own UTF-8 is the answer (a long text
    // is read on every keystroke of a text view).
    bool backedAny = false;
    text.enumerateAttribute(QVTextBackedStringAttributeName, range, true,
                            [&](const base::ConstObjectPtr& value, base::Range, bool& stop) {
                                auto backed = std::dynamic_pointer_cast<const QVTextBackedString>(value);
                                backedAny = stop = backed && backed->string;
                            });
    if (!backedAny) {
        const base::Range bytes = text.byteRangeOf(range);
        return text.string().substr(bytes.location, bytes.length);
    }
    std::u16string plain;
    text.enumerateAttribute(QVTextBackedStringAttributeName, range, true,
                            [&](const base::ConstObjectPtr& value, base::Range run, bool&) {
                                auto backed = std::dynamic_pointer_cast<const QVTextBackedString>(value);
                                if (backed && backed->string) {
                                    plain += typeset::toUtf16(*backed->string);
                                } else {
                                    plain.append(text.utf16(), run.location, run.length);
                                }
                            });
    return typeset::toUtf8(plain);
}

base::Range QVTextRangeOfAll(const QVAttributedString& text) { return {0, text.length()}; }

bool QVTextIsSharedAttributesInAllRange(const QVAttributedString& text) {
    bool shared = true;
    std::optional<typeset::TextAttributes> reference;
    text.enumerateAttributes(QVTextRangeOfAll(text), false,
                             [&](const typeset::TextAttributes& attributes, base::Range range, bool& stop) {
                                 if (range.location == 0) {
                                     reference = attributes;
                                     return;
                                 }
                                 if (reference && attributes.size() == reference->size() && attributes == *reference)
                                     return;
                                 shared = false;
                                 stop = true;
                             });
    return shared;
}

bool QVTextCanDrawWithUIKit(const QVAttributedString& text) {
    static const std::string_view kUndrawable[] = {
        attr::kGlyphInfo, attr::kCharacterShape, attr::kLanguage, attr::kRunDelegate, attr::kBaselineClass,
        attr::kBaselineInfo, attr::kBaselineReferenceInfo, attr::kRubyAnnotation, QVTextShadowAttributeName,
        QVTextInnerShadowAttributeName, QVTextUnderlineAttributeName, QVTextStrikethroughAttributeName,
        QVTextBorderAttributeName, QVTextBackgroundBorderAttributeName, QVTextBlockBorderAttributeName,
        QVTextAttachmentAttributeName, QVTextHighlightAttributeName, QVTextGlyphTransformAttributeName,
    };
    bool drawable = true;
    text.enumerateAttributes(QVTextRangeOfAll(text), false,
                             [&](const typeset::TextAttributes& attributes, base::Range, bool& stop) {
                                 auto fail = [&] {
                                     drawable = false;
                                     stop = true;
                                 };
                                 if (attributes.empty()) return;
                                 for (const auto& entry : attributes.entries())
                                     if (std::find(std::begin(kUndrawable), std::end(kUndrawable), entry.first) !=
                                         std::end(kUndrawable))
                                         return fail();
                                 if ((attributes.has(attr::kTypesetForegroundColor) && !attributes.has(attr::kForegroundColor)) ||
                                     (attributes.has(attr::kTypesetUnderlineColor) && !attributes.has(attr::kUnderlineColor)))
                                     return fail();
                                 if (attributes.get<typeset::TypesetParagraphStyle>(attr::kParagraphStyle)) return fail();
                             });
    return drawable;
}

std::shared_ptr<QVAttributedString> QVTextAttachmentStringWithContent(base::ObjectPtr content, std::int64_t contentMode,
                                                                     double width, double ascent, double descent) {
    auto text = QVAttributedString::make(QVTextAttachmentPlaceholder);
    auto attachment = QVTextAttachment::attachmentWithContent(std::move(content));
    attachment->contentMode = contentMode;
    QVTextSetTextAttachment(*text, attachment, QVTextRangeOfAll(*text));
    auto delegate = std::make_shared<QVTextRunDelegate>();
    delegate->width = width;
    delegate->ascent = ascent;
    delegate->descent = descent;
    QVTextSetRunDelegate(*text, delegate->CTRunDelegate(), QVTextRangeOfAll(*text));
    return text;
}

std::shared_ptr<QVAttributedString> QVTextAttachmentStringWithContent(base::ObjectPtr content, std::int64_t contentMode,
                                                                     gfx::Size attachmentSize,
                                                                     const typeset::Font* alignToFont,
                                                                     QVTextVerticalAlignment alignment) {
    QVTextBoxMetrics box = QVTextAlignedBoxMetrics(attachmentSize.height, alignToFont ? alignToFont->ascent() : 0,
                                                   alignToFont ? -alignToFont->descent() : 0, alignment);
    return QVTextAttachmentStringWithContent(std::move(content), contentMode, attachmentSize.width, box.ascent, box.descent);
}

QVTextBoxMetrics QVTextAlignedBoxMetrics(double h, double ascender, double descender, QVTextVerticalAlignment alignment) {
    double ascent = h, descent = 0;
    switch (alignment) {
    case QVTextVerticalAlignmentTop:
        ascent = ascender;
        descent = h - ascender;
        if (descent < 0) {
            descent = 0;
            ascent = h;
        }
        break;
    case QVTextVerticalAlignmentCenter:
        ascent = h * 0.5 + (ascender - (ascender - descender) * 0.5);
        descent = h - ascent;
        if (descent < 0) {
            descent = 0;
            ascent = h;
        }
        break;
    case QVTextVerticalAlignmentBottom:
        ascent = h + descender;
        descent = -descender;
        if (ascent < 0) {
            ascent = 0;
            descent = h;
        }
        break;
    default: break;
    }
    return {ascent, descent};
}

std::shared_ptr<QVAttributedString> QVTextAttachmentStringWithEmojiImage(base::ObjectPtr image, double f) {
    if (!image || f <= 0) return nullptr;
    double a, d, y;
    if (f < 16) {
        a = 1.25 * f;
        d = 0.390625 * f;
        y = -0.2525 * f;
    } else if (f <= 24) {
        a = 0.5 * f + 12;
        d = 0.15625 * f + 3.75;
        y = 0.1225 * f - 6;
    } else {
        a = f;
        d = 0.3125 * f;
        y = -0.1275 * f;
    }
    // The box inside the insets is an a × a square whose top lies -y below the run's top.
    auto attachment = QVTextAttachment::attachmentWithContent(image);
    attachment->contentMode = 1;
    attachment->contentInsets = gfx::EdgeInsets(-y, 0.75, d + y, 0.75);
    auto gif = std::dynamic_pointer_cast<gfx::Image>(image);
    bool animated = (gif && gif->isAnimated()) ||
                    (dynamic_cast<const QVAnimatedImage*>(image.get()) &&
                     dynamic_cast<const QVAnimatedImage*>(image.get())->animatedImageCount() > 1);
    if (animated && gif) {
        auto view = QVAnimatedImageView::create(gif);
        view->setFrame({0.75, y, a, a});
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        attachment->content = view;
    }
    auto text = QVAttributedString::make(QVTextAttachmentPlaceholder);
    QVTextSetTextAttachment(*text, attachment, QVTextRangeOfAll(*text));
    QVTextSetRunDelegate(*text, qvEmojiRunDelegate(f, a, d), QVTextRangeOfAll(*text));
    return text;
}
