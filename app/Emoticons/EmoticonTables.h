#pragma once

// The emoticon tables of the bundle ("emotionmap", "emotionexmap",
// "dynamicmsgmap": image name to code) and the code syntax every renderer
// shares: "[" + one or more characters that are neither square brackets nor
// white space + "]".

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Range.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

// One entry of a table as the file lists it.
struct EmoticonEntry {
    std::string imageName;
    std::string code;
};

// Code (UTF-16, brackets included) to image name.
using EmoticonCodeTable = std::unordered_map<std::u16string, std::string>;

class EmoticonTables {
public:
    EmoticonTables() = delete;

    static constexpr std::string_view kNormalTable = "emotionmap";
    static constexpr std::string_view kNobleTable = "emotionexmap";
    static constexpr std::string_view kDynamicMsgTable = "dynamicmsgmap";
    // The keyboard's delete key: no table holds it.
    static constexpr std::string_view kDeleteCode = "[z-delete-8392801847782]";
    static constexpr std::string_view kDeleteImage = "x-delete";
    // Known to the danmaku renderer only.
    static constexpr std::string_view kSuperFansCode = "[QV_EX_048398399556]";
    static constexpr std::string_view kSuperFansImage = "marker_super_fans_4_em";

    // The main bundle's property list of that name, read fresh, in the file's
    // order; nothing when it is missing, unreadable or no dictionary of texts
    // (entries whose key or value is no text are skipped).
    static std::shared_ptr<const std::vector<EmoticonEntry>> readTable(std::string_view resourceName);
    // Code to image name; an empty table for nothing.
    static EmoticonCodeTable invert(const std::vector<EmoticonEntry>* table);
    // The noble table inverted with the normal one copied over it (the normal
    // image wins for a code both hold).
    static EmoticonCodeTable merged(const std::vector<EmoticonEntry>* normal, const std::vector<EmoticonEntry>* noble);

    // Every code-shaped token of the text from `from` on, left to right and
    // without overlap, as UTF-16 ranges (the same matches as codePattern()).
    static std::vector<base::Range> findCodes(std::u16string_view text, std::size_t from = 0);
    // Whether the whole text is one code.
    static bool isCode(std::u16string_view text);
    // The code expression, compiled once with anchors matching at line ends.
    static const icu::RegexPattern& codePattern();
    static constexpr std::string_view kCodeExpression = "\\[[^\\[\\]\\s]+\\]";
};
