#include "app/Emoticons/EmoticonTables.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <spdlog/spdlog.h>

#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"

namespace {

// What "\s" matches in the code expression: the White_Space property.
bool emoticonTablesIsSpace(char16_t c) {
    if (c < 0x80) return c == u' ' || (c >= 0x09 && c <= 0x0D);
    return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

bool emoticonTablesIsCodeCharacter(char16_t c) { return c != u'[' && c != u']' && !emoticonTablesIsSpace(c); }

} // namespace

std::shared_ptr<const std::vector<EmoticonEntry>> EmoticonTables::readTable(std::string_view resourceName) {
    auto path = base::Bundle::main()->pathForResource(resourceName, "plist");
    if (!path) {
        spdlog::warn("emoticon table {} is missing", resourceName);
        return nullptr;
    }
    auto read = base::PropertyList::readFile(*path);
    if (!read) {
        spdlog::warn("emoticon table {} cannot be read: {}", resourceName, read.error().description());
        return nullptr;
    }
    auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(*read);
    if (!dictionary) {
        spdlog::warn("emoticon table {} is no dictionary", resourceName);
        return nullptr;
    }
    auto table = std::make_shared<std::vector<EmoticonEntry>>();
    table->reserve(dictionary->count());
    dictionary->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        auto name = std::dynamic_pointer_cast<base::String>(key);
        auto code = std::dynamic_pointer_cast<base::String>(value);
        if (name && code) table->push_back({name->utf8(), code->utf8()});
    });
    return table;
}

EmoticonCodeTable EmoticonTables::invert(const std::vector<EmoticonEntry>* table) {
    EmoticonCodeTable inverted;
    if (!table) return inverted;
    inverted.reserve(table->size());
    for (const auto& entry : *table) inverted[typeset::toUtf16(entry.code)] = entry.imageName;
    return inverted;
}

EmoticonCodeTable EmoticonTables::merged(const std::vector<EmoticonEntry>* normal,
                                         const std::vector<EmoticonEntry>* noble) {
    EmoticonCodeTable table = invert(noble);
    for (auto& [code, name] : invert(normal)) table[code] = std::move(name);
    return table;
}

std::vector<base::Range> EmoticonTables::findCodes(std::u16string_view text, std::size_t from) {
    std::vector<base::Range> codes;
    const std::size_t length = text.size();
    std::size_t i = from;
    while (i < length) {
        if (text[i] != u'[') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < length && emoticonTablesIsCodeCharacter(text[j])) ++j;
        if (j > i + 1 && j < length && text[j] == u']') {
            codes.push_back({i, j + 1 - i});
            i = j + 1;
        } else {
            // Nothing between i and j is a "[", so the next match starts at j at the earliest.
            i = std::max(j, i + 1);
        }
    }
    return codes;
}

bool EmoticonTables::isCode(std::u16string_view text) {
    auto codes = findCodes(text);
    return codes.size() == 1 && codes.front().location == 0 && codes.front().length == text.size();
}

const icu::RegexPattern& EmoticonTables::codePattern() {
    // Lives for the process, as the tables do.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        return std::unique_ptr<icu::RegexPattern>(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(
                icu::StringPiece(kCodeExpression.data(), static_cast<int32_t>(kCodeExpression.size()))),
            UREGEX_MULTILINE, parseError, status));
    }();
    return *pattern;
}
