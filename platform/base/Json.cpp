#include "platform/base/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/JsonReader.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace base {
namespace {

constexpr std::size_t kMaxWriteDepth = 512;

class Writer {
public:
    explicit Writer(const JsonWritingOptions& options) : options_(options) {}

    bool write(const Object* object, std::size_t depth) {
        if (!object) return fail("null pointer where a value was expected");
        if (depth > kMaxWriteDepth) return fail("nesting too deep (or a container holds itself)");
        switch (object->valueKind()) {
        case ValueKind::String: writeString(static_cast<const String*>(object)->view()); return true;
        case ValueKind::Number: return writeNumber(*static_cast<const Number*>(object));
        case ValueKind::Dictionary: return writeObject(*static_cast<const Dictionary*>(object), depth);
        case ValueKind::Array: return writeArray(*static_cast<const Array*>(object), depth);
        case ValueKind::Null: out_.append("null", 4); return true;
        default: return fail("value of a kind JSON cannot hold");
        }
    }

    std::string& text() { return out_; }
    const std::string& problem() const { return problem_; }

private:
    bool fail(std::string_view what) {
        if (problem_.empty()) problem_ = what;
        return false;
    }

    void newline(std::size_t depth) {
        if (!options_.prettyPrinted) return;
        out_.push_back('\n');
        out_.append(depth * 2, ' ');
    }

    bool writeNumber(const Number& number) {
        char buffer[64];
        std::to_chars_result result{};
        switch (number.kind()) {
        case NumberKind::Bool:
            if (number.boolValue()) {
                out_.append("true", 4);
            } else {
                out_.append("false", 5);
            }
            return true;
        case NumberKind::Float:
        case NumberKind::Double: {
            double value = number.doubleValue();
            if (!std::isfinite(value)) return fail("number is not finite");
            result = number.kind() == NumberKind::Float
                         ? std::to_chars(buffer, buffer + sizeof buffer, number.floatValue())
                         : std::to_chars(buffer, buffer + sizeof buffer, value);
            break;
        }
        default:
            result = number.isUnsignedInteger()
                         ? std::to_chars(buffer, buffer + sizeof buffer, number.unsignedLongLongValue())
                         : std::to_chars(buffer, buffer + sizeof buffer, number.longLongValue());
        }
        out_.append(buffer, result.ptr);
        return true;
    }

    void writeString(std::string_view text) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_.push_back('"');
        const char* run = text.data();
        const char* end = text.data() + text.size();
        for (const char* c = run; c != end; ++c) {
            auto byte = static_cast<unsigned char>(*c);
            bool plain = byte >= 0x20 && byte != '"' && byte != '\\' && (byte != '/' || !options_.escapeSlashes);
            if (plain) continue;
            out_.append(run, c);
            run = c + 1;
            switch (byte) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '/': out_ += "\\/"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                out_ += "\\u00";
                out_.push_back(kHex[byte >> 4]);
                out_.push_back(kHex[byte & 0xF]);
            }
        }
        out_.append(run, end);
        out_.push_back('"');
    }

    bool writeArray(const Array& array, std::size_t depth) {
        std::size_t count = array.count();
        if (count == 0) {
            out_.append("[]", 2);
            return true;
        }
        out_.push_back('[');
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out_.push_back(',');
            newline(depth + 1);
            ObjectPtr item = array.objectAtIndex(i);
            if (!write(item.get(), depth + 1)) return false;
        }
        newline(depth);
        out_.push_back(']');
        return true;
    }

    bool writeObject(const Dictionary& dictionary, std::size_t depth) {
        if (dictionary.count() == 0) {
            out_.append("{}", 2);
            return true;
        }
        out_.push_back('{');
        bool first = true;
        bool ok = true;
        auto writeEntry = [&](const Object& key, const Object* value) {
            if (key.valueKind() != ValueKind::String) return fail("dictionary key is not a string");
            if (!first) out_.push_back(',');
            first = false;
            newline(depth + 1);
            writeString(static_cast<const String&>(key).view());
            if (options_.prettyPrinted) {
                out_.append(" : ", 3);
            } else {
                out_.push_back(':');
            }
            return write(value, depth + 1);
        };
        if (options_.sortedKeys) {
            std::vector<Dictionary::Entry> entries = dictionary.entries();
            for (const auto& entry : entries) {
                if (entry.first->valueKind() != ValueKind::String) return fail("dictionary key is not a string");
            }
            std::sort(entries.begin(), entries.end(), [](const Dictionary::Entry& a, const Dictionary::Entry& b) {
                return String::compareUtf16Order(static_cast<const String&>(*a.first).view(),
                                                 static_cast<const String&>(*b.first).view()) < 0;
            });
            for (const auto& [key, value] : entries) {
                if (!writeEntry(*key, value.get())) return false;
            }
        } else {
            dictionary.enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr& value, bool& stop) {
                if (!writeEntry(*key, value.get())) {
                    ok = false;
                    stop = true;
                }
            });
            if (!ok) return false;
        }
        newline(depth);
        out_.push_back('}');
        return true;
    }

    const JsonWritingOptions& options_;
    std::string out_;
    std::string problem_;
};

bool isJsonValue(const Object* object, std::size_t depth) {
    if (!object || depth > kMaxWriteDepth) return false;
    if (dynamic_cast<const String*>(object) || dynamic_cast<const Null*>(object)) return true;
    if (auto number = dynamic_cast<const Number*>(object)) {
        return !number->isFloatingPoint() || std::isfinite(number->doubleValue());
    }
    if (auto array = dynamic_cast<const Array*>(object)) {
        for (const ObjectPtr& item : *array) {
            if (!isJsonValue(item.get(), depth + 1)) return false;
        }
        return true;
    }
    if (auto dictionary = dynamic_cast<const Dictionary*>(object)) {
        bool valid = true;
        dictionary->enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr& value, bool& stop) {
            if (!dynamic_cast<const String*>(key.get()) || !isJsonValue(value.get(), depth + 1)) {
                valid = false;
                stop = true;
            }
        });
        return valid;
    }
    return false;
}

bool isContainer(const Object* object) {
    return dynamic_cast<const Array*>(object) || dynamic_cast<const Dictionary*>(object);
}

} // namespace

Result<ObjectPtr> Json::parse(std::string_view text, JsonReadingOptions options) {
    return detail::readJson(text, options);
}

Result<std::string> Json::write(const ObjectPtr& object, JsonWritingOptions options) {
    if (!options.fragmentsAllowed && !isContainer(object.get())) {
        return Error(std::string(kErrorDomain), kInvalidObject,
                     "JSON writing: top-level value is not an array or dictionary (fragments not allowed)");
    }
    Writer writer(options);
    if (!writer.write(object.get(), 0)) {
        return Error(std::string(kErrorDomain), kInvalidObject, "JSON writing: " + writer.problem());
    }
    return std::move(writer.text());
}

bool Json::isValidJSONObject(const ObjectPtr& object) {
    return isContainer(object.get()) && isJsonValue(object.get(), 0);
}

} // namespace base
