#include "app/Tools/Text/QVTextRubyAnnotation.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"
#include "platform/typeset/RunDelegate.h"

QV_REGISTER_CLASS(QVTextRubyAnnotation)

namespace {

std::optional<std::string> qvRubyText(const std::shared_ptr<const base::Object>& object) {
    if (auto text = std::dynamic_pointer_cast<const base::String>(object)) return text->utf8();
    return std::nullopt;
}

std::shared_ptr<const base::Object> qvRubyObject(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return base::String::make(*text);
}

constexpr const char* kQVRubyKeys[4] = {"textBefore", "textAfter", "textInterCharacter", "textInline"};

} // namespace

std::shared_ptr<QVTextRubyAnnotation> QVTextRubyAnnotation::rubyWithCTRubyRef(const typeset::RubyAnnotation* ruby) {
    if (!ruby) return nullptr;
    auto annotation = std::make_shared<QVTextRubyAnnotation>();
    annotation->alignment = ruby->alignment;
    annotation->overhang = ruby->overhang;
    annotation->sizeFactor = ruby->sizeFactor;
    annotation->textBefore = qvRubyText(ruby->texts[typeset::RubyAnnotation::Before]);
    annotation->textAfter = qvRubyText(ruby->texts[typeset::RubyAnnotation::After]);
    annotation->textInterCharacter = qvRubyText(ruby->texts[typeset::RubyAnnotation::InterCharacter]);
    annotation->textInline = qvRubyText(ruby->texts[typeset::RubyAnnotation::Inline]);
    return annotation;
}

std::shared_ptr<typeset::RubyAnnotation> QVTextRubyAnnotation::CTRubyAnnotation() const {
    auto ruby = typeset::RubyAnnotation::make();
    ruby->alignment = alignment;
    ruby->overhang = overhang;
    ruby->sizeFactor = sizeFactor;
    ruby->texts[typeset::RubyAnnotation::Before] = qvRubyObject(textBefore);
    ruby->texts[typeset::RubyAnnotation::After] = qvRubyObject(textAfter);
    ruby->texts[typeset::RubyAnnotation::InterCharacter] = qvRubyObject(textInterCharacter);
    ruby->texts[typeset::RubyAnnotation::Inline] = qvRubyObject(textInline);
    return ruby;
}

base::ObjectPtr QVTextRubyAnnotation::copy() const { return std::make_shared<QVTextRubyAnnotation>(*this); }

void QVTextRubyAnnotation::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeInt32(alignment, "alignment");
    coder.encodeInt32(overhang, "overhang");
    coder.encodeDouble(sizeFactor, "sizeFactor");
    const std::optional<std::string>* texts[4] = {&textBefore, &textAfter, &textInterCharacter, &textInline};
    for (int i = 0; i < 4; ++i)
        if (*texts[i]) coder.encodeObject(base::String::make(**texts[i]), kQVRubyKeys[i]);
}

bool QVTextRubyAnnotation::initWithCoder(base::KeyedUnarchiver& coder) {
    alignment = static_cast<std::uint8_t>(coder.decodeInt32("alignment"));
    overhang = static_cast<std::uint8_t>(coder.decodeInt32("overhang"));
    if (coder.containsValueForKey("sizeFactor")) sizeFactor = coder.decodeDouble("sizeFactor");
    std::optional<std::string>* texts[4] = {&textBefore, &textAfter, &textInterCharacter, &textInline};
    for (int i = 0; i < 4; ++i)
        if (auto text = coder.decodeObjectOfClass<base::String>(kQVRubyKeys[i])) *texts[i] = text->utf8();
    return !coder.hasFailed();
}
