#include "platform/base/Describe.h"

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Set.h"
#include "platform/base/String.h"

namespace base::detail {
namespace {

void indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 4, ' '); }

bool needsQuotes(std::string_view text) {
    if (text.empty()) return true;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '.' || c == '$' || c == '/' || c == ':' || (static_cast<unsigned char>(c) >= 0x80);
        if (!plain) return true;
    }
    return false;
}

void describeString(std::string& out, std::string_view text) {
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out.push_back('"');
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
    out.push_back('"');
}

} // namespace

void describeInto(std::string& out, const Object* object, int depth) {
    if (!object) {
        out += "(null)";
        return;
    }
    if (depth > 64) {
        out += "...";
        return;
    }
    if (auto string = dynamic_cast<const String*>(object)) {
        describeString(out, string->view());
    } else if (auto array = dynamic_cast<const Array*>(object)) {
        out += "(\n";
        std::size_t count = array->count();
        for (std::size_t i = 0; i < count; ++i) {
            indent(out, depth + 1);
            describeInto(out, array->objectAtIndex(i).get(), depth + 1);
            out += i + 1 < count ? ",\n" : "\n";
        }
        indent(out, depth);
        out += ")";
    } else if (auto dictionary = dynamic_cast<const Dictionary*>(object)) {
        out += "{\n";
        dictionary->enumerateKeysAndObjects([&](const ObjectPtr& key, const ObjectPtr& value, bool&) {
            indent(out, depth + 1);
            describeInto(out, key.get(), depth + 1);
            out += " = ";
            describeInto(out, value.get(), depth + 1);
            out += ";\n";
        });
        indent(out, depth);
        out += "}";
    } else if (auto set = dynamic_cast<const Set*>(object)) {
        out += "{(\n";
        bool first = true;
        set->enumerateObjects([&](const ObjectPtr& item, bool&) {
            if (!first) out += ",\n";
            first = false;
            indent(out, depth + 1);
            describeInto(out, item.get(), depth + 1);
        });
        if (!first) out += "\n";
        indent(out, depth);
        out += ")}";
    } else {
        out += object->description();
    }
}

} // namespace base::detail
