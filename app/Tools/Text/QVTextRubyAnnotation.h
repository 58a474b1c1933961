#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace typeset {
class RubyAnnotation;
}

// Ruby text settings as a plain archivable object, convertible to and from
// the typesetter's ruby annotation.
class QVTextRubyAnnotation : public base::Object, public base::Coding {
    QV_CLASS(QVTextRubyAnnotation, base::Object)
public:
    std::uint8_t alignment = 0;
    std::uint8_t overhang = 0;
    double sizeFactor = 0.5;
    std::optional<std::string> textBefore;
    std::optional<std::string> textAfter;
    std::optional<std::string> textInterCharacter;
    std::optional<std::string> textInline;

    // Null for a null annotation.
    static std::shared_ptr<QVTextRubyAnnotation> rubyWithCTRubyRef(const typeset::RubyAnnotation* ruby);
    std::shared_ptr<typeset::RubyAnnotation> CTRubyAnnotation() const;

    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};
