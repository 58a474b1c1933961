#include "platform/base/JsonCursor.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <algorithm>
#include <limits>

#include "platform/base/Ascii.h"
#include "platform/base/DictionaryAccess.h"
#include "platform/base/InternedString.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/MutableString.h"
#include "platform/base/Null.h"
#include "platform/base/Utf8.h"

namespace base::detail {

std::shared_ptr<Number> JsonNumber::make() const {
    switch (kind) {
    case NumberKind::Int64: return Number::make(i);
    case NumberKind::UInt64: return std::make_shared<Number>(NumberKind::UInt64, u);
    default: return std::make_shared<Number>(NumberKind::Double, d);
    }
}

struct JsonCursor::Workspace {
    // Values of the containers being built, shared by all levels so that
    // each container is sized once when it closes.
    std::vector<ObjectPtr> items;
    std::vector<OrderedTable::Entry> entries;
    // Object keys repeat within a document and across the documents of one
    // stream ("id", "name", ...): short ones share one immutable String. A
    // direct-mapped cache in front of the process-wide table catches them
    // without its lock.
    struct KeySlot {
        std::shared_ptr<String> key;
        std::size_t hash = 0;
    };
    std::array<KeySlot, 256> keys;
    std::string scratch;
    bool busy = false;

    // What a huge document grew is not kept for the next small one.
    void release() {
        constexpr std::size_t kJsonKeptSlots = 4096;
        items.clear();
        entries.clear();
        if (items.capacity() > kJsonKeptSlots) std::vector<ObjectPtr>().swap(items);
        if (entries.capacity() > kJsonKeptSlots) std::vector<OrderedTable::Entry>().swap(entries);
        if (scratch.capacity() > kJsonKeptSlots) std::string().swap(scratch);
        busy = false;
    }
};

JsonCursor::Workspace& JsonCursor::threadWorkspace(std::unique_ptr<Workspace>& own) {
    thread_local std::unique_ptr<Workspace> kept;
    if (!kept) kept = std::make_unique<Workspace>();
    auto* work = kept.get();
    if (work->busy) {
        own = std::make_unique<Workspace>();
        work = own.get();
    }
    work->busy = true;
    return *work;
}

JsonCursor::JsonCursor(std::string_view text, const JsonReadingOptions& options)
    : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), options_(options),
      work_(threadWorkspace(ownWork_)) {}

JsonCursor::~JsonCursor() { work_.release(); }

bool JsonCursor::start() {
    // A UTF-8 byte order mark is tolerated; other encodings are not ours.
    if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF && static_cast<unsigned char>(p_[1]) == 0xBB &&
        static_cast<unsigned char>(p_[2]) == 0xBF) {
        p_ += 3;
    }
    skipSpace();
    if (p_ == end_) return fail(Json::kSyntaxError, "no JSON value");
    return true;
}

bool JsonCursor::finish() {
    skipSpace();
    if (p_ != end_) return fail(Json::kSyntaxError, "garbage after the JSON value");
    return true;
}

bool JsonCursor::fail(std::int64_t code, std::string_view what) {
    if (!failed_) {
        failed_ = true;
        code_ = code;
        what_ = what;
        where_ = p_;
    }
    return false;
}

Error JsonCursor::error() const {
    const char* where = where_ ? where_ : p_;
    std::size_t offset = static_cast<std::size_t>(where - begin_);
    std::size_t line = 1;
    const char* lineStart = begin_;
    for (const char* c = begin_; c < where; ++c) {
        if (*c == '\n') {
            ++line;
            lineStart = c + 1;
        }
    }
    std::string message = "JSON text is not valid: " + what_ + " at line " + std::to_string(line) + ", column " +
                          std::to_string(where - lineStart + 1) + " (byte " + std::to_string(offset) + ")";
    return Error(std::string(Json::kErrorDomain), code_, message);
}

// ---- building values ------------------------------------------------------

ObjectPtr JsonCursor::readValue(std::size_t depth) {
    if (p_ == end_) return failedValue(Json::kSyntaxError, "unexpected end of text");
    switch (*p_) {
    case '{': return readObject(depth + 1);
    case '[': return readArray(depth + 1);
    case '"': {
        std::string_view text;
        if (!readString(text)) return nullptr;
        if (options_.mutableLeaves) return std::make_shared<MutableString>(std::string(text));
        return String::adopt(std::string(text));
    }
    case 't': return literal("true") ? Number::yes() : nullptr;
    case 'f': return literal("false") ? Number::no() : nullptr;
    case 'n': return literal("null") ? Null::null() : nullptr;
    default: {
        JsonNumber number;
        if (!readNumber(number)) return nullptr;
        return number.make();
    }
    }
}

bool JsonCursor::literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) {
        return fail(Json::kSyntaxError, "invalid literal");
    }
    p_ += word.size();
    return true;
}

ObjectPtr JsonCursor::readObject(std::size_t depth) {
    bool empty = false;
    if (!openObject(depth, empty)) return nullptr;
    std::size_t base = work_.entries.size();
    while (!empty) {
        skipSpace();
        if (p_ == end_ || *p_ != '"') return failedValue(Json::kSyntaxError, "expected a string key");
        std::string_view keyText;
        if (!readString(keyText)) return nullptr;
        std::size_t hash = std::hash<std::string_view>{}(keyText);
        ObjectPtr key = internKey(keyText, hash);
        skipSpace();
        if (p_ == end_ || *p_ != ':') return failedValue(Json::kSyntaxError, "expected ':' after a key");
        ++p_;
        skipSpace();
        ObjectPtr value = readValue(depth);
        if (!value) return nullptr;
        work_.entries.push_back({std::move(key), std::move(value), hash});
        bool more = false;
        if (!nextMember(more)) return nullptr;
        if (!more) break;
    }
    return makeDictionary(base);
}

ObjectPtr JsonCursor::makeDictionary(std::size_t base) {
    std::shared_ptr<Dictionary> dictionary;
    if (options_.mutableContainers) {
        dictionary = std::make_shared<MutableDictionary>();
    } else {
        dictionary = std::make_shared<Dictionary>();
    }
    auto& table = DictionaryAccess::table(*dictionary);
    auto& entries = work_.entries;
    table.reserve(entries.size() - base);
    for (std::size_t i = base; i < entries.size(); ++i) {
        auto& entry = entries[i];
        // A repeated key keeps its first place and takes the last value.
        table.assign(std::move(entry.key), entry.hash, std::move(entry.value));
    }
    entries.resize(base);
    return dictionary;
}

std::shared_ptr<String> JsonCursor::internKey(std::string_view text, std::size_t hash) {
    if (text.size() > kInternedStringMaxBytes) return String::adopt(std::string(text));
    auto& slot = work_.keys[hash % work_.keys.size()];
    if (slot.key && slot.hash == hash && slot.key->view() == text) return slot.key;
    // The process-wide key when there is room for it (its copies count
    // nothing, on this thread or the one that frees the tree), else a counted one.
    slot.key = internedOrNewString(text);
    slot.hash = hash;
    return slot.key;
}

ObjectPtr JsonCursor::readArray(std::size_t depth) {
    bool empty = false;
    if (!openArray(depth, empty)) return nullptr;
    std::size_t base = work_.items.size();
    while (!empty) {
        skipSpace();
        ObjectPtr value = readValue(depth);
        if (!value) return nullptr;
        work_.items.push_back(std::move(value));
        bool more = false;
        if (!nextElement(more)) return nullptr;
        if (!more) break;
    }
    return makeArray(base);
}

ObjectPtr JsonCursor::makeArray(std::size_t base) {
    auto& pending = work_.items;
    auto first = pending.begin() + static_cast<std::ptrdiff_t>(base);
    std::vector<ObjectPtr> items(std::make_move_iterator(first), std::make_move_iterator(pending.end()));
    pending.resize(base);
    if (options_.mutableContainers) return std::make_shared<MutableArray>(std::move(items));
    return std::make_shared<Array>(std::move(items));
}

// ---- passing over values ---------------------------------------------------

bool JsonCursor::skipValue(std::size_t depth) {
    if (p_ == end_) return fail(Json::kSyntaxError, "unexpected end of text");
    switch (*p_) {
    case '{': {
        bool empty = false;
        if (!openObject(depth + 1, empty)) return false;
        while (!empty) {
            std::string_view key;
            if (!readKey(key) || !skipValue(depth + 1)) return false;
            bool more = false;
            if (!nextMember(more)) return false;
            if (!more) break;
        }
        return true;
    }
    case '[': {
        bool empty = false;
        if (!openArray(depth + 1, empty)) return false;
        while (!empty) {
            if (!skipValue(depth + 1)) return false;
            bool more = false;
            if (!nextElement(more)) return false;
            if (!more) break;
        }
        return true;
    }
    case '"': {
        std::string_view text;
        return readString(text);
    }
    case 't': return literal("true");
    case 'f': return literal("false");
    case 'n': return literal("null");
    default: {
        JsonNumber number;
        return readNumber(number);
    }
    }
}

// ---- containers -------------------------------------------------------------

bool JsonCursor::openObject(std::size_t depth, bool& empty) {
    if (depth > options_.maxDepth) return fail(Json::kTooDeep, "nesting too deep");
    ++p_; // '{'
    skipSpace();
    empty = p_ != end_ && *p_ == '}';
    if (empty) ++p_;
    return true;
}

bool JsonCursor::readKey(std::string_view& key) {
    skipSpace();
    if (p_ == end_ || *p_ != '"') return fail(Json::kSyntaxError, "expected a string key");
    if (!readString(key)) return false;
    skipSpace();
    if (p_ == end_ || *p_ != ':') return fail(Json::kSyntaxError, "expected ':' after a key");
    ++p_;
    skipSpace();
    return true;
}

bool JsonCursor::nextMember(bool& more) {
    skipSpace();
    if (p_ == end_) return fail(Json::kSyntaxError, "unterminated object");
    if (*p_ == ',') {
        ++p_;
        more = true;
        return true;
    }
    if (*p_ == '}') {
        ++p_;
        more = false;
        return true;
    }
    return fail(Json::kSyntaxError, "expected ',' or '}' in an object");
}

bool JsonCursor::openArray(std::size_t depth, bool& empty) {
    if (depth > options_.maxDepth) return fail(Json::kTooDeep, "nesting too deep");
    ++p_; // '['
    skipSpace();
    empty = p_ != end_ && *p_ == ']';
    if (empty) ++p_;
    return true;
}

bool JsonCursor::nextElement(bool& more) {
    skipSpace();
    if (p_ == end_) return fail(Json::kSyntaxError, "unterminated array");
    if (*p_ == ',') {
        ++p_;
        skipSpace();
        more = true;
        return true;
    }
    if (*p_ == ']') {
        ++p_;
        more = false;
        return true;
    }
    return fail(Json::kSyntaxError, "expected ',' or ']' in an array");
}

// ---- strings ------------------------------------------------------------------

namespace {

bool isPlain(unsigned char c) { return c != '"' && c != '\\' && c >= 0x20 && c < 0x80; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The high bit of each byte of `word` that needs attention in a string (a
// quote, a backslash, a control character, anything past 0x7F). The lowest
// flagged byte is exact (borrows only reach higher ones).
std::uint64_t specialBytes(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    std::uint64_t quote = word ^ (kOnes * '"');
    std::uint64_t backslash = word ^ (kOnes * '\\');
    std::uint64_t special = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                            ((word - kOnes * 0x20) & ~word) | word;
    return special & kHigh;
}

// Passes over ASCII string content that needs no attention, eight bytes at
// a time while it can.
const char* skipPlain(const char* p, const char* end) {
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (std::uint64_t special = specialBytes(word)) return p + (std::countr_zero(special) / 8);
        p += 8;
    }
    while (p != end && isPlain(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Decoded string text written through a pointer: escapes make the text
// shorter, so room is made in steps and the string trimmed at the end.
class StringSink {
public:
    explicit StringSink(std::string& out) : out_(out), used_(out.size()) {
        out_.resize(std::max<std::size_t>(out_.capacity(), used_ + 64));
    }
    // Room for `count` more bytes at next().
    char* room(std::size_t count) {
        if (out_.size() - used_ < count) out_.resize(std::max(out_.size() * 2, used_ + count));
        return out_.data() + used_;
    }
    void advance(std::size_t count) { used_ += count; }
    void put(char c) { *room(1) = c, ++used_; }
    void close() { out_.resize(used_); }

private:
    std::string& out_;
    std::size_t used_;
};

void putUtf8(StringSink& sink, char32_t codePoint) {
    char* at = sink.room(4);
    std::size_t length;
    if (codePoint < 0x80) {
        at[0] = static_cast<char>(codePoint);
        length = 1;
    } else if (codePoint < 0x800) {
        at[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        at[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        length = 2;
    } else if (codePoint < 0x10000) {
        at[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        at[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        at[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        length = 3;
    } else {
        at[0] = static_cast<char>(0xF0 | (codePoint >> 18));
        at[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        at[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        at[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
        length = 4;
    }
    sink.advance(length);
}

} // namespace

// Reads four hex digits after "\u".
bool JsonCursor::readHex4(char32_t& value) {
    if (end_ - p_ < 4) return fail(Json::kSyntaxError, "truncated \\u escape");
    value = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = asciiHexValue(p_[i]);
        if (digit < 0) return fail(Json::kSyntaxError, "invalid \\u escape");
        value = (value << 4) | static_cast<char32_t>(digit);
    }
    p_ += 4;
    return true;
}

bool JsonCursor::readString(std::string_view& text) {
    ++p_; // opening quote
    const char* start = p_;
    // Without escapes the text is viewed where it stands, UTF-8 included.
    while (true) {
        p_ = skipPlain(p_, end_);
        if (p_ == end_) break;
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            text = std::string_view(start, static_cast<std::size_t>(p_ - start));
            ++p_;
            return true;
        }
        if (c < 0x80) break; // an escape or a control character
        std::size_t length = utf8::sequenceLength(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), 0);
        if (length == 0) break;
        p_ += length;
    }
    std::string& out = work_.scratch;
    out.assign(start, static_cast<std::size_t>(p_ - start));
    if (!readStringRest(out)) return false;
    text = out;
    return true;
}

bool JsonCursor::readStringRest(std::string& out) {
    StringSink sink(out);
    // Closes the sink on every way out: `out` holds what was decoded.
    struct Close {
        StringSink& sink;
        ~Close() { sink.close(); }
    } close{sink};
    while (true) {
        // Plain bytes eight at a time, each word copied before it is looked
        // at; only the bytes before the first special one count.
        while (end_ - p_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p_, 8);
            std::memcpy(sink.room(8), &word, 8);
            if (std::uint64_t special = specialBytes(word)) {
                auto plain = static_cast<std::size_t>(std::countr_zero(special) / 8);
                sink.advance(plain);
                p_ += plain;
                break;
            }
            sink.advance(8);
            p_ += 8;
        }
        while (p_ != end_ && isPlain(static_cast<unsigned char>(*p_))) sink.put(*p_++);
        if (p_ == end_) return fail(Json::kSyntaxError, "unterminated string");
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            return true;
        }
        if (c < 0x20) return fail(Json::kSyntaxError, "control character in a string");
        if (c >= 0x80) {
            std::size_t length = utf8::sequenceLength(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), 0);
            if (length == 0) return fail(Json::kInvalidUtf8, "invalid UTF-8");
            std::memcpy(sink.room(length), p_, length);
            sink.advance(length);
            p_ += length;
            continue;
        }
        // Backslash escape.
        ++p_;
        if (p_ == end_) return fail(Json::kSyntaxError, "unterminated escape");
        char escape = *p_++;
        switch (escape) {
        case '"': sink.put('"'); break;
        case '\\': sink.put('\\'); break;
        case '/': sink.put('/'); break;
        case 'b': sink.put('\b'); break;
        case 'f': sink.put('\f'); break;
        case 'n': sink.put('\n'); break;
        case 'r': sink.put('\r'); break;
        case 't': sink.put('\t'); break;
        case 'u': {
            const char* escapeStart = p_ - 2;
            char32_t unit;
            if (!readHex4(unit)) return false;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                p_ = escapeStart;
                return fail(Json::kSyntaxError, "lone low surrogate in \\u escape");
            }
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                char32_t low = 0;
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                    p_ = escapeStart;
                    return fail(Json::kSyntaxError, "lone high surrogate in \\u escape");
                }
                p_ += 2;
                if (!readHex4(low)) return false;
                if (low < 0xDC00 || low > 0xDFFF) {
                    p_ = escapeStart;
                    return fail(Json::kSyntaxError, "high surrogate not followed by a low one");
                }
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            putUtf8(sink, unit);
            break;
        }
        default:
            --p_;
            return fail(Json::kSyntaxError, "invalid escape");
        }
    }
}

// ---- numbers ------------------------------------------------------------------

namespace {

// Whether a well-formed JSON number that is not zero lies below 1 in
// magnitude: the place of its first significant digit, shifted by the
// exponent, is behind the decimal point. Digits alone decide, however they
// are written: "1e-400" and "0.000…001" alike.
bool belowOne(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::int64_t place = 0; // power of ten of the first significant digit
    bool found = false;
    std::int64_t integerDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!found && text[i] != '0') found = true;
        if (found) ++integerDigits;
    }
    if (found) place = integerDigits - 1;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (std::int64_t after = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++after) {
            if (!found && text[i] != '0') {
                found = true;
                place = -after;
            }
        }
    }
    if (!found) return true; // zero; never out of range
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        // Saturates far beyond any double's range; only the sign of the sum matters.
        constexpr std::int64_t kFar = std::int64_t{1} << 40;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min(kFar, exponent * 10 + (text[i] - '0'));
        if (negative) exponent = -exponent;
    }
    return place + exponent < 0;
}

} // namespace

bool JsonCursor::readNumber(JsonNumber& number) {
    const char* start = p_;
    bool negative = false;
    if (p_ != end_ && *p_ == '-') {
        negative = true;
        ++p_;
    }
    if (p_ == end_ || !isDigit(*p_)) {
        if (!negative) return fail(Json::kSyntaxError, "unexpected character");
        return fail(Json::kSyntaxError, "invalid number");
    }
    // Integer part: accumulate while it fits in 64 bits.
    std::uint64_t magnitude = 0;
    bool overflow = false;
    if (*p_ == '0') {
        ++p_;
        if (p_ != end_ && isDigit(*p_)) return fail(Json::kSyntaxError, "leading zero in a number");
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
        if (p_ == end_ || !isDigit(*p_)) return fail(Json::kSyntaxError, "digit expected after '.'");
        while (p_ != end_ && isDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        integral = false;
        ++p_;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !isDigit(*p_)) return fail(Json::kSyntaxError, "digit expected in exponent");
        while (p_ != end_ && isDigit(*p_)) ++p_;
    }
    if (integral && !overflow) {
        if (!negative) {
            if (magnitude <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                number.kind = NumberKind::Int64;
                number.i = static_cast<std::int64_t>(magnitude);
            } else {
                number.kind = NumberKind::UInt64;
                number.u = magnitude;
            }
            return true;
        }
        if (magnitude <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
            // Two's complement wrap gives INT64_MIN for 2^63 exactly.
            number.kind = NumberKind::Int64;
            number.i = static_cast<std::int64_t>(0 - magnitude);
            return true;
        }
    }
    double value = 0;
    auto [end, status] = std::from_chars(start, p_, value);
    if (status == std::errc::result_out_of_range) {
        // Underflow reads as zero (the nearest double); overflow has no JSON value.
        if (!belowOne(std::string_view(start, static_cast<std::size_t>(p_ - start)))) {
            p_ = start;
            return fail(Json::kSyntaxError, "number out of range");
        }
        value = negative ? -0.0 : 0.0;
    } else if (status != std::errc() || end != p_) {
        p_ = start;
        return fail(Json::kSyntaxError, "invalid number");
    }
    number.kind = NumberKind::Double;
    number.d = value;
    return true;
}

} // namespace base::detail
