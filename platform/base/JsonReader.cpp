#include "platform/base/JsonReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/DictionaryAccess.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/MutableString.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/Utf8.h"

namespace base::detail {
namespace {

// Builds values straight from the text: no intermediate tree. On the first
// error it records what and where and unwinds; the partial values are dropped
// with it, so the caller sees either a whole document or an error.
class Reader {
public:
    Reader(std::string_view text, const JsonReadingOptions& options)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), options_(options) {}

    Result<ObjectPtr> run() {
        // A UTF-8 byte order mark is tolerated; other encodings are not ours.
        if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF &&
            static_cast<unsigned char>(p_[1]) == 0xBB && static_cast<unsigned char>(p_[2]) == 0xBF) {
            p_ += 3;
        }
        skipSpace();
        if (p_ == end_) return fail(Json::kSyntaxError, "no JSON value");
        char first = *p_;
        if (!options_.allowFragments && first != '{' && first != '[') {
            return fail(Json::kFragmentRefused, "top-level value is not an array or object (fragments not allowed)");
        }
        ObjectPtr value = parseValue(0);
        if (!value) return error();
        skipSpace();
        if (p_ != end_) return fail(Json::kSyntaxError, "garbage after the JSON value");
        return value;
    }

private:
    Error fail(std::int64_t code, std::string_view what) {
        if (!failed_) {
            failed_ = true;
            code_ = code;
            what_ = what;
            where_ = p_;
        }
        return error();
    }

    Error error() const {
        std::size_t offset = static_cast<std::size_t>(where_ - begin_);
        std::size_t line = 1;
        const char* lineStart = begin_;
        for (const char* c = begin_; c < where_; ++c) {
            if (*c == '\n') {
                ++line;
                lineStart = c + 1;
            }
        }
        std::string message = "JSON text is not valid: " + what_ + " at line " + std::to_string(line) +
                              ", column " + std::to_string(where_ - lineStart + 1) + " (byte " +
                              std::to_string(offset) + ")";
        return Error(std::string(Json::kErrorDomain), code_, message);
    }

    ObjectPtr failed(std::int64_t code, std::string_view what) {
        fail(code, what);
        return nullptr;
    }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    ObjectPtr parseValue(std::size_t depth) {
        if (p_ == end_) return failed(Json::kSyntaxError, "unexpected end of text");
        switch (*p_) {
        case '{': return parseObject(depth + 1);
        case '[': return parseArray(depth + 1);
        case '"': {
            std::string_view text;
            if (!parseString(text)) return nullptr;
            if (options_.mutableLeaves) return std::make_shared<MutableString>(std::string(text));
            return String::adopt(std::string(text));
        }
        case 't': return literal("true", Number::yes());
        case 'f': return literal("false", Number::no());
        case 'n': return literal("null", Null::null());
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parseNumber();
            return failed(Json::kSyntaxError, "unexpected character");
        }
    }

    ObjectPtr literal(std::string_view word, ObjectPtr value) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) {
            return failed(Json::kSyntaxError, "invalid literal");
        }
        p_ += word.size();
        return value;
    }

    ObjectPtr parseObject(std::size_t depth) {
        if (depth > options_.maxDepth) return failed(Json::kTooDeep, "nesting too deep");
        ++p_; // '{'
        // Entries gather on a stack shared by all levels, so each dictionary
        // is sized once when it closes.
        std::size_t base = entries_.size();
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return makeDictionary(base);
        }
        while (true) {
            skipSpace();
            if (p_ == end_ || *p_ != '"') return failed(Json::kSyntaxError, "expected a string key");
            std::string_view keyText;
            if (!parseString(keyText)) return nullptr;
            std::size_t hash = std::hash<std::string_view>{}(keyText);
            ObjectPtr key = internKey(keyText, hash);
            skipSpace();
            if (p_ == end_ || *p_ != ':') return failed(Json::kSyntaxError, "expected ':' after a key");
            ++p_;
            skipSpace();
            ObjectPtr value = parseValue(depth);
            if (!value) return nullptr;
            entries_.push_back({std::move(key), std::move(value), hash});
            skipSpace();
            if (p_ == end_) return failed(Json::kSyntaxError, "unterminated object");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                return makeDictionary(base);
            }
            return failed(Json::kSyntaxError, "expected ',' or '}' in an object");
        }
    }

    ObjectPtr makeDictionary(std::size_t base) {
        std::shared_ptr<Dictionary> dictionary;
        if (options_.mutableContainers) {
            dictionary = std::make_shared<MutableDictionary>();
        } else {
            dictionary = std::make_shared<Dictionary>();
        }
        auto& table = DictionaryAccess::table(*dictionary);
        table.reserve(entries_.size() - base);
        for (std::size_t i = base; i < entries_.size(); ++i) {
            auto& entry = entries_[i];
            // A repeated key keeps its first place and takes the last value.
            table.assign(std::move(entry.key), entry.hash, std::move(entry.value));
        }
        entries_.resize(base);
        return dictionary;
    }

    // Object keys repeat across a document ("id", "name", ...): short ones
    // share one String each. A direct-mapped cache is enough to catch them.
    ObjectPtr internKey(std::string_view text, std::size_t hash) {
        if (text.size() > 32) return String::adopt(std::string(text));
        KeySlot& slot = keyCache_[hash % keyCache_.size()];
        if (slot.key && slot.hash == hash && slot.key->view() == text) return slot.key;
        slot.key = String::adopt(std::string(text));
        slot.hash = hash;
        return slot.key;
    }

    ObjectPtr parseArray(std::size_t depth) {
        if (depth > options_.maxDepth) return failed(Json::kTooDeep, "nesting too deep");
        ++p_; // '['
        std::size_t base = items_.size();
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return makeArray(base);
        }
        while (true) {
            skipSpace();
            ObjectPtr value = parseValue(depth);
            if (!value) return nullptr;
            items_.push_back(std::move(value));
            skipSpace();
            if (p_ == end_) return failed(Json::kSyntaxError, "unterminated array");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                return makeArray(base);
            }
            return failed(Json::kSyntaxError, "expected ',' or ']' in an array");
        }
    }

    ObjectPtr makeArray(std::size_t base) {
        auto first = items_.begin() + static_cast<std::ptrdiff_t>(base);
        std::vector<ObjectPtr> items(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
        items_.resize(base);
        if (options_.mutableContainers) return std::make_shared<MutableArray>(std::move(items));
        return std::make_shared<Array>(std::move(items));
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads four hex digits after "\u".
    bool readHex4(char32_t& value) {
        if (end_ - p_ < 4) {
            fail(Json::kSyntaxError, "truncated \\u escape");
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = hexValue(p_[i]);
            if (digit < 0) {
                fail(Json::kSyntaxError, "invalid \\u escape");
                return false;
            }
            value = (value << 4) | static_cast<char32_t>(digit);
        }
        p_ += 4;
        return true;
    }

    // Reads a string; `text` views the source when it had no escapes, else
    // the scratch buffer (valid until the next string).
    bool parseString(std::string_view& text) {
        ++p_; // opening quote
        const char* start = p_;
        while (p_ != end_) {
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++p_;
        }
        if (p_ != end_ && *p_ == '"') {
            text = std::string_view(start, static_cast<std::size_t>(p_ - start));
            ++p_;
            return true;
        }
        std::string& out = scratch_;
        out.assign(start, static_cast<std::size_t>(p_ - start));
        if (!parseStringRest(out)) return false;
        text = out;
        return true;
    }

    bool parseStringRest(std::string& out) {
        while (true) {
            // Copy the plain run in one go.
            const char* run = p_;
            while (p_ != end_) {
                auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) {
                fail(Json::kSyntaxError, "unterminated string");
                return false;
            }
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) {
                fail(Json::kSyntaxError, "control character in a string");
                return false;
            }
            if (c >= 0x80) {
                std::size_t length = utf8::sequenceLength(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), 0);
                if (length == 0) {
                    fail(Json::kInvalidUtf8, "invalid UTF-8");
                    return false;
                }
                out.append(p_, length);
                p_ += length;
                continue;
            }
            // Backslash escape.
            ++p_;
            if (p_ == end_) {
                fail(Json::kSyntaxError, "unterminated escape");
                return false;
            }
            char escape = *p_++;
            switch (escape) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                const char* escapeStart = p_ - 2;
                char32_t unit;
                if (!readHex4(unit)) return false;
                if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    p_ = escapeStart;
                    fail(Json::kSyntaxError, "lone low surrogate in \\u escape");
                    return false;
                }
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    char32_t low = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                        p_ = escapeStart;
                        fail(Json::kSyntaxError, "lone high surrogate in \\u escape");
                        return false;
                    }
                    p_ += 2;
                    if (!readHex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) {
                        p_ = escapeStart;
                        fail(Json::kSyntaxError, "high surrogate not followed by a low one");
                        return false;
                    }
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, unit);
                break;
            }
            default:
                --p_;
                fail(Json::kSyntaxError, "invalid escape");
                return false;
            }
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    ObjectPtr parseNumber() {
        const char* start = p_;
        bool negative = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_ || !isDigit(*p_)) return failed(Json::kSyntaxError, "invalid number");
        // Integer part: accumulate while it fits in 64 bits.
        std::uint64_t magnitude = 0;
        bool overflow = false;
        if (*p_ == '0') {
            ++p_;
            if (p_ != end_ && isDigit(*p_)) return failed(Json::kSyntaxError, "leading zero in a number");
        } else {
            while (p_ != end_ && isDigit(*p_)) {
                auto digit = static_cast<std::uint64_t>(*p_ - '0');
                if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
                magnitude = magnitude * 10 + digit;
                ++p_;
            }
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return failed(Json::kSyntaxError, "digit expected after '.'");
            while (p_ != end_ && isDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) return failed(Json::kSyntaxError, "digit expected in exponent");
            while (p_ != end_ && isDigit(*p_)) ++p_;
        }
        if (integral && !overflow) {
            if (!negative) {
                if (magnitude <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    return Number::make(static_cast<std::int64_t>(magnitude));
                }
                return std::make_shared<Number>(NumberKind::UInt64, magnitude);
            }
            if (magnitude <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
                // Two's complement wrap gives INT64_MIN for 2^63 exactly.
                return Number::make(static_cast<std::int64_t>(0 - magnitude));
            }
        }
        double value = 0;
        auto [end, status] = std::from_chars(start, p_, value);
        if (status == std::errc::result_out_of_range) {
            // Underflow reads as zero; overflow has no JSON value.
            std::string_view text(start, static_cast<std::size_t>(p_ - start));
            std::size_t e = text.find_first_of("eE");
            bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
            if (!tiny) {
                p_ = start;
                return failed(Json::kSyntaxError, "number out of range");
            }
            value = negative ? -0.0 : 0.0;
        } else if (status != std::errc() || end != p_) {
            p_ = start;
            return failed(Json::kSyntaxError, "invalid number");
        }
        return std::make_shared<Number>(NumberKind::Double, value);
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    const JsonReadingOptions& options_;
    std::vector<ObjectPtr> items_;
    std::vector<OrderedTable::Entry> entries_;
    struct KeySlot {
        std::shared_ptr<String> key;
        std::size_t hash = 0;
    };
    std::array<KeySlot, 256> keyCache_;
    std::string scratch_;
    bool failed_ = false;
    std::int64_t code_ = 0;
    std::string what_;
    const char* where_ = nullptr;
};

} // namespace

Result<ObjectPtr> readJson(std::string_view text, const JsonReadingOptions& options) {
    return Reader(text, options).run();
}

} // namespace base::detail
