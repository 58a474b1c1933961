// Readable descriptions of models and of the values they hold.

#include <algorithm>
#include <cstdio>

#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/QVModelConversion.h"
#include "app/Tools/Category/QVModelMeta.h"
#include "platform/base/Class.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/Property.h"
#include "platform/base/Selector.h"
#include "platform/base/Value.h"
#include "platform/base/Values.h"

namespace {

using base::TypeKind;

// Four blanks after each line break, for a description nested one level.
std::string indented(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '\n') out.append("    ");
    }
    return out;
}

std::string clipped(std::string text) {
    if (text.size() <= 100) return text;
    // Cut at a character boundary.
    std::size_t cut = 100;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "...";
}

std::string pointerText(const void* pointer) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
    return buffer;
}

std::string listDescription(const std::vector<base::ObjectPtr>& items) {
    if (items.empty()) return "[]";
    std::string out = "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += "    " + indented(QVModelDescription(items[i]));
        out += i + 1 == items.size() ? "\n" : ";\n";
    }
    return out + "]";
}

std::string dictionaryDescription(const base::Dictionary& dictionary) {
    if (dictionary.empty()) return "{}";
    auto entries = dictionary.entries();
    std::string out = "[\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out += "    " + entries[i].first->description() + " = " + indented(QVModelDescription(entries[i].second));
        out += i + 1 == entries.size() ? "\n" : ";\n";
    }
    return out + "]";
}

std::string propertyText(const base::Object& model, const QVModelPropertyMeta& meta) {
    const base::PropertyAccessor& accessor = *meta.accessor;
    if (meta.isCNumber) {
        auto number = base::as<base::Number>(accessor.get(model));
        return number ? number->stringValue() : "0";
    }
    switch (meta.kind()) {
    case TypeKind::Object: return QVModelDescription(accessor.object(model));
    case TypeKind::Class:
    case TypeKind::Block: {
        base::ObjectPtr value = accessor.get(model);
        return value ? value->description() : "<nil>";
    }
    case TypeKind::Selector: {
        auto name = base::as<base::String>(accessor.get(model));
        return name ? name->utf8() : "<NULL>";
    }
    case TypeKind::Struct:
    case TypeKind::Union: {
        auto value = base::valueForKey(model, meta.name);
        return value.ok() && value.value() ? value.value()->description() : "{unknown}";
    }
    case TypeKind::Pointer:
    case TypeKind::CString:
    case TypeKind::CArray: {
        const void* pointer = nullptr;
        if (auto boxed = base::as<base::Value>(accessor.get(model)); boxed && boxed->byteSize() == sizeof pointer) {
            boxed->getValue(&pointer, sizeof pointer);
        }
        return pointerText(pointer);
    }
    default: return "<unknown>";
    }
}

std::string modelDescriptionOf(const base::Object& model) {
    std::string out = "<" + model.className() + ": " + pointerText(&model) + ">";
    auto meta = QVModelMeta::metaWithClass(&model.objectClass());
    if (!meta || meta->allPropertyMetas.empty()) return out;
    std::vector<const QVModelPropertyMeta*> properties(meta->allPropertyMetas.begin(), meta->allPropertyMetas.end());
    std::sort(properties.begin(), properties.end(), [](const QVModelPropertyMeta* a, const QVModelPropertyMeta* b) {
        return base::String::compareUtf16Order(a->name, b->name) < 0;
    });
    out += " {\n";
    for (std::size_t i = 0; i < properties.size(); ++i) {
        out += "    " + properties[i]->name + " = " + indented(propertyText(model, *properties[i]));
        out += i + 1 == properties.size() ? "\n" : ";\n";
    }
    return out + "}";
}

} // namespace

std::string QVModelDescription(const base::ObjectPtr& object) {
    if (!object) return "<nil>";
    switch (object->valueKind()) {
    case base::ValueKind::Null: return "<null>";
    case base::ValueKind::String: return "\"" + object->description() + "\"";
    case base::ValueKind::Number:
    case base::ValueKind::Date: return object->description();
    case base::ValueKind::Data: return clipped(object->description());
    case base::ValueKind::Array: return listDescription(static_cast<const base::Array&>(*object).objects());
    case base::ValueKind::Set: return listDescription(static_cast<const base::Set&>(*object).allObjects());
    case base::ValueKind::Dictionary: return dictionaryDescription(static_cast<const base::Dictionary&>(*object));
    default: break;
    }
    if (base::is<base::Value>(object)) return clipped(object->description());
    auto meta = QVModelMeta::metaWithClass(&object->objectClass());
    if (meta && meta->nsType != QVEncodingNSType::Unknown) return object->description(); // URLs
    return modelDescriptionOf(*object);
}

std::string modelDescription(const base::Object& model) {
    if (base::ObjectPtr self = model.self()) return QVModelDescription(self);
    return modelDescriptionOf(model);
}
