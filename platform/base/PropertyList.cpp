#include "platform/base/PropertyList.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/base/AtomicFile.h"
#include "platform/base/Base64.h"
#include "platform/base/Values.h"

namespace base {
namespace {

constexpr std::size_t kMaxPropertyListDepth = 512;

Error malformed(std::string_view what) {
    return Error(std::string(PropertyList::kErrorDomain), PropertyList::kMalformed,
                 "property list is not valid: " + std::string(what));
}

// ---- Reading ---------------------------------------------------------------

std::optional<ObjectPtr> parseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!negative) {
        if (magnitude <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Number::make(static_cast<std::int64_t>(magnitude));
        }
        return Number::make(magnitude);
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) return std::nullopt;
    return Number::make(static_cast<std::int64_t>(0 - magnitude));
}

std::optional<ObjectPtr> parseReal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) text.remove_suffix(1);
    if (text == "nan") return Number::make(std::numeric_limits<double>::quiet_NaN());
    if (text == "+infinity" || text == "inf" || text == "+inf") return Number::make(std::numeric_limits<double>::infinity());
    if (text == "-infinity" || text == "-inf") return Number::make(-std::numeric_limits<double>::infinity());
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (status == std::errc::result_out_of_range) {
        std::size_t e = text.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        value = tiny ? 0.0 : (text.front() == '-' ? -1 : 1) * std::numeric_limits<double>::infinity();
    } else if (status != std::errc()) {
        return std::nullopt;
    }
    return Number::make(value);
}

// Builds values from expat's events. Containers are open frames on a stack;
// a scalar element collects its text and becomes a value when it closes.
class PlistReader {
public:
    explicit PlistReader(bool mutableContainers) : mutableContainers_(mutableContainers) {}

    Result<ObjectPtr> read(std::string_view bytes) {
        std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
        if (!parser) return malformed("out of memory");
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &PlistReader::onStart, &PlistReader::onEnd);
        XML_SetCharacterDataHandler(parser_, &PlistReader::onText);
        // No entity of any kind but the XML built-ins: a declaration or a
        // reference to an unknown one stops the parse, so nothing is ever
        // loaded from outside and no expansion can balloon.
        XML_SetEntityDeclHandler(parser_, &PlistReader::onEntityDeclaration);
        XML_SetSkippedEntityHandler(parser_, &PlistReader::onSkippedEntity);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);

        const char* data = bytes.data();
        std::size_t left = bytes.size();
        // Feed in slices so a length above INT_MAX is never truncated.
        constexpr std::size_t kSlice = 1 << 20;
        do {
            std::size_t slice = std::min(left, kSlice);
            bool last = slice == left;
            if (XML_Parse(parser_, data, static_cast<int>(slice), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
                if (!problem_.empty()) return malformed(problem_ + where());
                return malformed(std::string(XML_ErrorString(XML_GetErrorCode(parser_))) + where());
            }
            data += slice;
            left -= slice;
        } while (left > 0);
        if (!problem_.empty()) return malformed(problem_);
        if (!root_) return malformed("no value");
        return root_;
    }

private:
    enum class Kind { Plist, Dict, Array, Key, String, Integer, Real, Date, Data, True, False };

    struct Frame {
        Kind kind;
        std::vector<ObjectPtr> items;       // arrays; dictionaries alternate key, value
        std::shared_ptr<String> pendingKey; // dictionaries: a key waiting for its value
        bool hasValue = false;              // plist: its one value was seen
    };

    std::string where() const {
        return " (line " + std::to_string(XML_GetCurrentLineNumber(parser_)) + ", column " +
               std::to_string(XML_GetCurrentColumnNumber(parser_) + 1) + ")";
    }

    void stop(std::string what) {
        if (problem_.empty()) problem_ = std::move(what);
        XML_StopParser(parser_, XML_FALSE);
    }

    static std::optional<Kind> kindOf(std::string_view name) {
        static const std::pair<std::string_view, Kind> kKinds[] = {
            {"plist", Kind::Plist},   {"dict", Kind::Dict},   {"array", Kind::Array},     {"key", Kind::Key},
            {"string", Kind::String}, {"integer", Kind::Integer}, {"real", Kind::Real}, {"date", Kind::Date},
            {"data", Kind::Data},     {"true", Kind::True},   {"false", Kind::False},
        };
        for (const auto& [text, kind] : kKinds) {
            if (text == name) return kind;
        }
        return std::nullopt;
    }

    static bool isText(Kind kind) {
        return kind == Kind::Key || kind == Kind::String || kind == Kind::Integer || kind == Kind::Real ||
               kind == Kind::Date || kind == Kind::Data;
    }

    static void onStart(void* self, const XML_Char* name, const XML_Char**) {
        static_cast<PlistReader*>(self)->start(name);
    }
    static void onEnd(void* self, const XML_Char*) { static_cast<PlistReader*>(self)->end(); }
    static void onText(void* self, const XML_Char* text, int length) {
        static_cast<PlistReader*>(self)->text(std::string_view(text, static_cast<std::size_t>(length)));
    }
    static void onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<PlistReader*>(self)->stop("entity declarations are not accepted");
    }
    static void onSkippedEntity(void* self, const XML_Char*, int) {
        static_cast<PlistReader*>(self)->stop("reference to an undefined entity");
    }

    void start(std::string_view name) {
        if (!problem_.empty()) return;
        auto kind = kindOf(name);
        if (!kind) return stop("unknown element <" + std::string(name) + ">");
        if (stack_.size() >= kMaxPropertyListDepth) return stop("nesting too deep");
        if (!stack_.empty() && (isText(stack_.back().kind) || stack_.back().kind == Kind::True ||
                                stack_.back().kind == Kind::False)) {
            return stop("element <" + std::string(name) + "> inside a scalar element");
        }
        if (*kind == Kind::Plist && !stack_.empty()) return stop("nested <plist>");
        if (stack_.empty() && root_) return stop("more than one top-level value");
        if (*kind == Kind::Key && (stack_.empty() || stack_.back().kind != Kind::Dict)) {
            return stop("<key> outside a dictionary");
        }
        if (*kind == Kind::Key && stack_.back().pendingKey) return stop("two keys in a row");
        if (*kind != Kind::Key && !stack_.empty() && stack_.back().kind == Kind::Dict && !stack_.back().pendingKey) {
            return stop("dictionary value without a key");
        }
        if (!stack_.empty() && stack_.back().kind == Kind::Plist && stack_.back().hasValue) {
            return stop("more than one value in <plist>");
        }
        stack_.push_back(Frame{*kind, {}, nullptr, false});
        text_.clear();
    }

    void text(std::string_view chunk) {
        if (!problem_.empty()) return;
        if (!stack_.empty() && isText(stack_.back().kind)) {
            text_.append(chunk);
            return;
        }
        for (char c : chunk) {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return stop("text outside a value");
        }
    }

    void end() {
        // Expat may deliver an event or two after a stop; ignore them.
        if (!problem_.empty() || stack_.empty()) return;
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        ObjectPtr value;
        switch (frame.kind) {
        case Kind::Plist:
            if (!frame.hasValue) stop("empty <plist>");
            return;
        case Kind::Key:
            stack_.back().pendingKey = String::adopt(std::move(text_));
            text_.clear();
            return;
        case Kind::Dict: {
            if (frame.pendingKey) return stop("key without a value at the end of a dictionary");
            std::vector<Dictionary::Entry> entries;
            entries.reserve(frame.items.size() / 2);
            for (std::size_t i = 0; i + 1 < frame.items.size(); i += 2) {
                entries.emplace_back(std::move(frame.items[i]), std::move(frame.items[i + 1]));
            }
            if (mutableContainers_) {
                auto dictionary = MutableDictionary::withCapacity(entries.size());
                for (auto& [key, item] : entries) dictionary->setObjectForKey(std::move(item), std::move(key));
                value = dictionary;
            } else {
                value = Dictionary::make(std::move(entries));
            }
            break;
        }
        case Kind::Array:
            value = mutableContainers_ ? ObjectPtr(MutableArray::make(std::move(frame.items)))
                                       : ObjectPtr(Array::make(std::move(frame.items)));
            break;
        case Kind::String: value = String::adopt(std::move(text_)); break;
        case Kind::Integer: {
            auto number = parseInteger(text_);
            if (!number) return stop("bad <integer> \"" + text_ + "\"");
            value = *number;
            break;
        }
        case Kind::Real: {
            auto number = parseReal(text_);
            if (!number) return stop("bad <real> \"" + text_ + "\"");
            value = *number;
            break;
        }
        case Kind::Date: {
            std::string_view trimmed = text_;
            while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\n')) trimmed.remove_prefix(1);
            while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\n')) trimmed.remove_suffix(1);
            auto date = Date::fromIso8601(trimmed);
            if (!date) return stop("bad <date> \"" + text_ + "\"");
            // The format carries whole seconds; keep reads and writes in step.
            value = Date::make(std::floor(date->timeIntervalSince1970()));
            break;
        }
        case Kind::Data: {
            auto bytes = base64Decode(text_);
            if (!bytes) return stop("bad base64 in <data>");
            value = Data::adopt(std::move(*bytes));
            break;
        }
        case Kind::True: value = Number::make(true); break;
        case Kind::False: value = Number::make(false); break;
        }
        text_.clear();
        place(std::move(value));
    }

    void place(ObjectPtr value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return;
        }
        Frame& parent = stack_.back();
        switch (parent.kind) {
        case Kind::Plist:
            parent.hasValue = true;
            root_ = std::move(value);
            break;
        case Kind::Array: parent.items.push_back(std::move(value)); break;
        case Kind::Dict:
            parent.items.push_back(std::move(parent.pendingKey));
            parent.items.push_back(std::move(value));
            parent.pendingKey = nullptr;
            break;
        default: stop("value inside a scalar element"); break;
        }
    }

    XML_Parser parser_ = nullptr;
    bool mutableContainers_;
    std::vector<Frame> stack_;
    std::string text_;
    ObjectPtr root_;
    std::string problem_;
};

// ---- Writing ---------------------------------------------------------------

class PlistWriter {
public:
    bool write(const Object* object) {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n";
        if (!value(object, 0)) return false;
        out_ += "</plist>\n";
        return true;
    }

    std::string& text() { return out_; }
    const std::string& problem() const { return problem_; }

private:
    bool fail(std::string what) {
        if (problem_.empty()) problem_ = std::move(what);
        return false;
    }

    void indent(std::size_t depth) { out_.append(depth, '\t'); }

    bool escaped(std::string_view text) {
        for (char c : text) {
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '\r': out_ += "&#13;"; break; // a raw CR would be folded into LF on reading
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                    return fail("text holds a control character XML cannot carry");
                }
                out_.push_back(c);
            }
        }
        return true;
    }

    bool element(std::string_view tag, std::string_view body, std::size_t depth, bool escape) {
        indent(depth);
        out_ += '<';
        out_ += tag;
        out_ += '>';
        if (escape) {
            if (!escaped(body)) return false;
        } else {
            out_ += body;
        }
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
        return true;
    }

    bool value(const Object* object, std::size_t depth) {
        if (!object) return fail("null pointer where a value was expected");
        if (depth > kMaxPropertyListDepth) return fail("nesting too deep (or a container holds itself)");
        switch (object->valueKind()) {
        case ValueKind::String: return element("string", static_cast<const String*>(object)->view(), depth, true);
        case ValueKind::Number: return number(*static_cast<const Number*>(object), depth);
        case ValueKind::Date: return element("date", static_cast<const Date*>(object)->iso8601String(), depth, false);
        case ValueKind::Data: return element("data", static_cast<const Data*>(object)->base64Encoded(), depth, false);
        case ValueKind::Array: {
            auto& array = *static_cast<const Array*>(object);
            if (array.empty()) {
                indent(depth);
                out_ += "<array/>\n";
                return true;
            }
            indent(depth);
            out_ += "<array>\n";
            for (const ObjectPtr& item : array) {
                if (!value(item.get(), depth + 1)) return false;
            }
            indent(depth);
            out_ += "</array>\n";
            return true;
        }
        case ValueKind::Dictionary: {
            auto& dictionary = *static_cast<const Dictionary*>(object);
            if (dictionary.empty()) {
                indent(depth);
                out_ += "<dict/>\n";
                return true;
            }
            indent(depth);
            out_ += "<dict>\n";
            for (const auto& [key, item] : dictionary.entries()) {
                if (key->valueKind() != ValueKind::String) return fail("dictionary key is not a string");
                if (!element("key", static_cast<const String&>(*key).view(), depth + 1, true)) return false;
                if (!value(item.get(), depth + 1)) return false;
            }
            indent(depth);
            out_ += "</dict>\n";
            return true;
        }
        default: return fail("a property list cannot hold " + object->description());
        }
    }

    bool number(const Number& number, std::size_t depth) {
        if (number.isBool()) {
            indent(depth);
            out_ += number.boolValue() ? "<true/>\n" : "<false/>\n";
            return true;
        }
        if (number.isFloatingPoint()) {
            double value = number.doubleValue();
            std::string text;
            if (std::isnan(value)) {
                text = "nan";
            } else if (std::isinf(value)) {
                text = value > 0 ? "+infinity" : "-infinity";
            } else {
                text = number.stringValue();
            }
            return element("real", text, depth, false);
        }
        return element("integer", number.stringValue(), depth, false);
    }

    std::string out_;
    std::string problem_;
};

} // namespace

Result<ObjectPtr> PropertyList::readXml(std::string_view bytes, bool mutableContainers) {
    return PlistReader(mutableContainers).read(bytes);
}

Result<ObjectPtr> PropertyList::readFile(const std::filesystem::path& path, bool mutableContainers) {
    auto bytes = readWholeFile(path);
    if (!bytes) return bytes.error();
    return readXml(bytes.value(), mutableContainers);
}

Result<std::string> PropertyList::writeXml(const ObjectPtr& object) {
    PlistWriter writer;
    if (!writer.write(object.get())) {
        return Error(std::string(kErrorDomain), kInvalidObject, "property list writing: " + writer.problem());
    }
    return std::move(writer.text());
}

Result<void> PropertyList::writeFile(const ObjectPtr& object, const std::filesystem::path& path) {
    auto text = writeXml(object);
    if (!text) return text.error();
    return writeFileAtomically(path, text.value(), 0644);
}

bool PropertyList::isValidPropertyList(const ObjectPtr& object) { return PlistWriter().write(object.get()); }

} // namespace base
