#pragma once

#include <memory>
#include <string_view>

#include "platform/base/String.h"

namespace base {

// Editable text. Positions are UTF-16 code units, as in String.
class MutableString : public String {
    QV_CLASS_NAMED(MutableString, "NSMutableString", String)

    static std::shared_ptr<MutableString> make(std::string_view utf8 = {});

    using String::String;

    void setString(std::string_view utf8);
    void appendString(std::string_view utf8);
    void insertString(std::string_view utf8, std::size_t atIndex);
    void deleteCharactersInRange(Range range);
    void replaceCharactersInRange(Range range, std::string_view utf8);
    // Number of replacements made.
    std::size_t replaceOccurrencesOfString(std::string_view target, std::string_view replacement);

    ObjectPtr copy() const override;
};

using MutableStringPtr = std::shared_ptr<MutableString>;

} // namespace base
