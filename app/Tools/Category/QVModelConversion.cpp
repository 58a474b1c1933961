#include "app/Tools/Category/QVModelConversion.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "app/Tools/Category/QVModelHooks.h"
#include "app/Tools/Category/QVModelMeta.h"
#include "platform/base/Block.h"
#include "platform/base/Class.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Property.h"
#include "platform/base/Selector.h"
#include "platform/base/URL.h"
#include "platform/base/Value.h"
#include "platform/base/Values.h"
#include "platform/typeset/AttributedString.h"

namespace {

using base::TypeKind;

// ---- numbers ------------------------------------------------------------------

// Texts that servers send for booleans and for "nothing", matched exactly.
enum class WordValue { True, False, Null };

const std::unordered_map<std::string_view, WordValue>& wordTable() {
    static base::NoDestructor<std::unordered_map<std::string_view, WordValue>> table(
        std::unordered_map<std::string_view, WordValue>{
            {"TRUE", WordValue::True},    {"True", WordValue::True},    {"true", WordValue::True},
            {"YES", WordValue::True},     {"Yes", WordValue::True},     {"yes", WordValue::True},
            {"FALSE", WordValue::False},  {"False", WordValue::False},  {"false", WordValue::False},
            {"NO", WordValue::False},     {"No", WordValue::False},     {"no", WordValue::False},
            {"NIL", WordValue::Null},     {"Nil", WordValue::Null},     {"nil", WordValue::Null},
            {"NULL", WordValue::Null},    {"Null", WordValue::Null},    {"null", WordValue::Null},
            {"(NULL)", WordValue::Null},  {"(Null)", WordValue::Null},  {"(null)", WordValue::Null},
            {"<NULL>", WordValue::Null},  {"<Null>", WordValue::Null},  {"<null>", WordValue::Null},
        });
    return *table;
}

// The C library's reading of a whole text (it stops at the first byte that
// does not fit, or at a NUL inside the text).
double readDouble(std::string_view text) {
    std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}
std::int64_t readInteger(std::string_view text) {
    std::string copy(text);
    return std::strtoll(copy.c_str(), nullptr, 10);
}

// ---- dates ----------------------------------------------------------------------

struct DateParsers {
    base::DateFormatter day{"yyyy-MM-dd", "en_US_POSIX", "UTC"};
    base::DateFormatter secondsWithT{"yyyy-MM-dd'T'HH:mm:ss", "en_US_POSIX", "UTC"};
    base::DateFormatter seconds{"yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC"};
    base::DateFormatter secondsWithZone{"yyyy-MM-dd'T'HH:mm:ssZ", "en_US_POSIX", "UTC"};
    base::DateFormatter written{"EEE MMM dd HH:mm:ss Z yyyy", "en_US_POSIX", "UTC"};
};

DateParsers& dateParsers() {
    static base::NoDestructor<DateParsers> parsers;
    return *parsers;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 || byte >= 0xC0) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// ---- setting values ------------------------------------------------------------

bool isNull(const base::ObjectPtr& value) { return value && value->valueKind() == base::ValueKind::Null; }

void setObject(base::Object& model, const QVModelPropertyMeta& meta, base::ObjectPtr value) {
    meta.accessor->setObject(model, std::move(value));
}

// A raw pointer into a pointer or C string member, whatever its pointee.
void setPointer(base::Object& model, const QVModelPropertyMeta& meta, const void* pointer) {
    meta.accessor->set(model, base::Value::withBytes(&pointer, sizeof pointer, meta.typeEncoding));
}

// An element of a container with a generic class: kept when it already is
// one, made into a model when it is a dictionary, otherwise dropped (null).
base::ObjectPtr convertElement(const base::ObjectPtr& element, const QVModelPropertyMeta& meta) {
    if (element && element->isKindOfClass(*meta.genericCls)) return element;
    auto dictionary = base::as<base::Dictionary>(element);
    if (!dictionary) return nullptr;
    return QVModelNewFilledInstance(*meta.genericCls, meta.hasCustomClassFromDictionary, dictionary);
}

std::shared_ptr<base::MutableArray> convertElements(const std::vector<base::ObjectPtr>& elements,
                                                    const QVModelPropertyMeta& meta) {
    auto converted = base::MutableArray::withCapacity(elements.size());
    for (const base::ObjectPtr& element : elements) {
        if (auto model = convertElement(element, meta)) converted->addObject(std::move(model));
    }
    return converted;
}

// The elements of an array, or the objects of a set; false for other values.
bool elementsOf(const base::ObjectPtr& value, std::vector<base::ObjectPtr>& elements) {
    if (auto array = base::as<base::Array>(value)) {
        elements = array->objects();
        return true;
    }
    if (auto set = base::as<base::Set>(value)) {
        elements = set->allObjects();
        return true;
    }
    return false;
}

void setText(base::Object& model, const QVModelPropertyMeta& meta, const base::ObjectPtr& value) {
    bool mutableKind = meta.nsType == QVEncodingNSType::MutableString;
    auto textValue = [&](std::string_view text) -> base::ObjectPtr {
        if (mutableKind) return base::MutableString::make(text);
        return base::String::make(text);
    };
    if (auto text = base::as<base::String>(value)) {
        setObject(model, meta, mutableKind ? base::ObjectPtr(text->mutableCopy()) : value);
    } else if (auto number = base::as<base::Number>(value)) {
        setObject(model, meta, textValue(number->stringValue()));
    } else if (auto data = base::as<base::Data>(value)) {
        auto decoded = base::String::fromUtf8Data(*data);
        setObject(model, meta, decoded ? base::MutableString::make(decoded->view()) : nullptr);
    } else if (auto url = base::as<base::URL>(value)) {
        setObject(model, meta, textValue(url->absoluteString()));
    } else if (auto attributed = base::as<typeset::AttributedString>(value)) {
        setObject(model, meta, textValue(attributed->string()));
    }
}

void setFoundationValue(base::Object& model, const QVModelPropertyMeta& meta, const base::ObjectPtr& value) {
    if (isNull(value)) {
        setObject(model, meta, nullptr);
        return;
    }
    switch (meta.nsType) {
    case QVEncodingNSType::String:
    case QVEncodingNSType::MutableString: setText(model, meta, value); return;
    case QVEncodingNSType::Value:
        if (base::is<base::Value>(value)) setObject(model, meta, value);
        return;
    case QVEncodingNSType::Number: setObject(model, meta, QVModelNumberFromValue(value)); return;
    case QVEncodingNSType::DecimalNumber:
        if (base::is<base::DecimalNumber>(value)) {
            setObject(model, meta, value);
        } else if (auto number = base::as<base::Number>(value)) {
            setObject(model, meta, base::DecimalNumber::fromNumber(*number));
        } else if (auto text = base::as<base::String>(value)) {
            auto decimal = base::DecimalNumber::fromString(text->view());
            setObject(model, meta, decimal->isNotANumber() ? nullptr : decimal);
        }
        return;
    case QVEncodingNSType::Data:
    case QVEncodingNSType::MutableData:
        if (auto data = base::as<base::Data>(value)) {
            if (meta.nsType == QVEncodingNSType::Data) {
                setObject(model, meta, value);
            } else {
                setObject(model, meta, data->mutableCopy());
            }
        } else if (auto text = base::as<base::String>(value)) {
            if (meta.nsType == QVEncodingNSType::Data) {
                setObject(model, meta, base::Data::make(text->view()));
            } else {
                setObject(model, meta, base::MutableData::make(text->view()));
            }
        }
        return;
    case QVEncodingNSType::Date:
        if (base::is<base::Date>(value)) {
            setObject(model, meta, value);
        } else if (auto text = base::as<base::String>(value)) {
            setObject(model, meta, QVModelDateFromText(text->view()));
        }
        return;
    case QVEncodingNSType::URL:
        if (base::is<base::URL>(value)) {
            setObject(model, meta, value);
        } else if (auto text = base::as<base::String>(value)) {
            auto trimmed = text->stringByTrimmingWhitespace();
            setObject(model, meta, trimmed->empty() ? nullptr : base::URL::URLWithString(trimmed->view()));
        }
        return;
    case QVEncodingNSType::Array:
    case QVEncodingNSType::MutableArray: {
        bool mutableKind = meta.nsType == QVEncodingNSType::MutableArray;
        if (meta.genericCls) {
            std::vector<base::ObjectPtr> elements;
            if (elementsOf(value, elements)) setObject(model, meta, convertElements(elements, meta));
        } else if (auto array = base::as<base::Array>(value)) {
            setObject(model, meta, mutableKind ? base::ObjectPtr(array->mutableCopy()) : value);
        } else if (auto set = base::as<base::Set>(value)) {
            auto objects = set->allObjects();
            if (mutableKind) {
                setObject(model, meta, base::MutableArray::make(std::move(objects)));
            } else {
                setObject(model, meta, base::Array::make(std::move(objects)));
            }
        }
        return;
    }
    case QVEncodingNSType::Dictionary:
    case QVEncodingNSType::MutableDictionary: {
        auto dictionary = base::as<base::Dictionary>(value);
        if (!dictionary) return;
        if (meta.genericCls) {
            auto models = base::MutableDictionary::withCapacity(dictionary->count());
            dictionary->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& item, bool&) {
                auto inner = base::as<base::Dictionary>(item);
                if (!inner) return;
                auto model = QVModelNewFilledInstance(*meta.genericCls, meta.hasCustomClassFromDictionary, inner);
                if (model) models->setObjectForKey(std::move(model), key);
            });
            setObject(model, meta, models);
        } else if (meta.nsType == QVEncodingNSType::MutableDictionary) {
            setObject(model, meta, dictionary->mutableCopy());
        } else {
            setObject(model, meta, value);
        }
        return;
    }
    case QVEncodingNSType::Set:
    case QVEncodingNSType::MutableSet: {
        bool mutableKind = meta.nsType == QVEncodingNSType::MutableSet;
        std::vector<base::ObjectPtr> elements;
        bool isContainer = elementsOf(value, elements);
        if (meta.genericCls) {
            auto models = base::MutableSet::make();
            for (const base::ObjectPtr& element : elements) {
                if (auto model = convertElement(element, meta)) models->addObject(std::move(model));
            }
            setObject(model, meta, models);
        } else if (!isContainer) {
            setObject(model, meta, nullptr);
        } else if (mutableKind) {
            setObject(model, meta, base::MutableSet::make(std::move(elements)));
        } else if (base::is<base::Set>(value)) {
            setObject(model, meta, value);
        } else {
            setObject(model, meta, base::Set::make(std::move(elements)));
        }
        return;
    }
    case QVEncodingNSType::Unknown: return;
    }
}

void setObjectKindValue(base::Object& model, const QVModelPropertyMeta& meta, const base::ObjectPtr& value) {
    if (isNull(value)) {
        setObject(model, meta, nullptr);
        return;
    }
    if (!value) return;
    if (meta.cls && value->isKindOfClass(*meta.cls)) {
        setObject(model, meta, value);
        return;
    }
    auto dictionary = base::as<base::Dictionary>(value);
    if (!dictionary) return;
    if (base::ObjectPtr existing = meta.accessor->object(model)) {
        // Filled in place: the same object stays, with the keys given changed.
        if (auto existingMeta = QVModelMeta::metaWithClass(&existing->objectClass())) {
            QVModelFill(*existing, *existingMeta, dictionary);
        }
        return;
    }
    if (!meta.cls) {
        setObject(model, meta, nullptr);
        return;
    }
    setObject(model, meta, QVModelNewFilledInstance(*meta.cls, meta.hasCustomClassFromDictionary, dictionary));
}

void setOtherValue(base::Object& model, const QVModelPropertyMeta& meta, const base::ObjectPtr& value) {
    switch (meta.kind()) {
    case TypeKind::Object: setObjectKindValue(model, meta, value); return;
    case TypeKind::Class:
        if (isNull(value)) {
            meta.accessor->set(model, nullptr);
        } else if (auto name = base::as<base::String>(value)) {
            if (const base::Class* cls = base::Class::named(name->view())) meta.accessor->set(model, cls->self());
        } else if (auto cls = dynamic_cast<const base::Class*>(value.get())) {
            meta.accessor->set(model, cls->instanceClass().self());
        } else if (value) {
            meta.accessor->set(model, value->objectClass().self());
        }
        return;
    case TypeKind::Selector:
        if (isNull(value)) {
            meta.accessor->set(model, nullptr);
        } else if (base::is<base::String>(value)) {
            meta.accessor->set(model, value);
        }
        return;
    case TypeKind::Block:
        if (isNull(value)) {
            meta.accessor->set(model, nullptr);
        } else if (base::is<base::Block>(value)) {
            meta.accessor->set(model, value);
        }
        return;
    case TypeKind::Pointer:
    case TypeKind::CString:
        if (isNull(value)) {
            setPointer(model, meta, nullptr);
        } else if (auto boxed = base::as<base::Value>(value); boxed && boxed->typeEncoding() == "^v") {
            setPointer(model, meta, boxed->pointerValue());
        }
        return;
    case TypeKind::Struct:
    case TypeKind::Union:
    case TypeKind::CArray:
        if (auto boxed = base::as<base::Value>(value); boxed && boxed->typeEncoding() == meta.typeEncoding) {
            base::setValueForKey(model, value, meta.name);
        }
        return;
    default: return;
    }
}

} // namespace

// ---- public helpers ------------------------------------------------------------

std::shared_ptr<base::Number> QVModelNumberFromText(std::string_view text) {
    // Every word of the table has two to six characters.
    auto word = text.size() >= 2 && text.size() <= 6 ? wordTable().find(text) : wordTable().end();
    if (word != wordTable().end()) {
        switch (word->second) {
        case WordValue::True: return base::Number::yes();
        case WordValue::False: return base::Number::no();
        case WordValue::Null: return nullptr;
        }
    }
    if (text.find('.') != std::string_view::npos) {
        double value = readDouble(text);
        if (!std::isfinite(value)) return nullptr;
        return base::Number::make(value);
    }
    return base::Number::make(readInteger(text));
}

std::shared_ptr<base::Number> QVModelNumberFromValue(const base::ObjectPtr& value) {
    if (!value) return nullptr;
    switch (value->valueKind()) {
    case base::ValueKind::Number: return std::static_pointer_cast<base::Number>(value);
    case base::ValueKind::String: return QVModelNumberFromText(static_cast<const base::String&>(*value).view());
    default: return nullptr;
    }
}

std::shared_ptr<base::Date> QVModelDateFromText(std::string_view text) {
    std::size_t length = utf16Length(text);
    DateParsers& parsers = dateParsers();
    switch (length) {
    case 10: return parsers.day.dateFromString(text);
    case 19: return text[10] == 'T' ? parsers.secondsWithT.dateFromString(text) : parsers.seconds.dateFromString(text);
    case 20:
    case 24:
    case 25: return parsers.secondsWithZone.dateFromString(text);
    case 30: return parsers.written.dateFromString(text);
    default: return nullptr;
    }
}

void QVModelSetCNumber(base::Object& model, const QVModelPropertyMeta& meta, const base::Number* number) {
    const base::PropertyAccessor& accessor = *meta.accessor;
    // DecimalNumber is final: an exact class test finds it.
    auto decimalInteger = [](const base::Number& value) -> const base::DecimalNumber* {
        if (&value.objectClass() != &base::DecimalNumber::classObject()) return nullptr;
        return static_cast<const base::DecimalNumber*>(&value);
    };
    switch (meta.kind()) {
    case TypeKind::Bool: accessor.setBool(model, number && number->boolValue()); return;
    case TypeKind::Int8: accessor.setInt64(model, number ? number->charValue() : 0); return;
    case TypeKind::UInt8: accessor.setUInt64(model, number ? number->unsignedCharValue() : 0); return;
    case TypeKind::Int16: accessor.setInt64(model, number ? number->shortValue() : 0); return;
    case TypeKind::UInt16: accessor.setUInt64(model, number ? number->unsignedShortValue() : 0); return;
    case TypeKind::Int32: accessor.setInt64(model, number ? number->intValue() : 0); return;
    case TypeKind::UInt32: accessor.setUInt64(model, number ? number->unsignedIntValue() : 0); return;
    case TypeKind::Int64:
        if (!number) {
            accessor.setInt64(model, 0);
        } else if (auto decimal = decimalInteger(*number)) {
            accessor.setInt64(model, readInteger(decimal->stringValue()));
        } else {
            accessor.setInt64(model, number->longLongValue());
        }
        return;
    case TypeKind::UInt64:
        if (!number) {
            accessor.setUInt64(model, 0);
        } else if (auto decimal = decimalInteger(*number)) {
            accessor.setUInt64(model, static_cast<std::uint64_t>(readInteger(decimal->stringValue())));
        } else {
            accessor.setUInt64(model, number->unsignedLongLongValue());
        }
        return;
    case TypeKind::Float: {
        float value = number ? number->floatValue() : 0.0f;
        accessor.setDouble(model, std::isfinite(value) ? value : 0.0f);
        return;
    }
    case TypeKind::Double:
    case TypeKind::LongDouble: {
        double value = number ? number->doubleValue() : 0.0;
        accessor.setDouble(model, std::isfinite(value) ? value : 0.0);
        return;
    }
    default: return;
    }
}

void QVModelSetPropertyValue(base::Object& model, const base::ObjectPtr& value, const QVModelPropertyMeta& meta) {
    if (meta.isCNumber) {
        auto number = QVModelNumberFromValue(value);
        QVModelSetCNumber(model, meta, number.get());
    } else if (meta.nsType != QVEncodingNSType::Unknown) {
        setFoundationValue(model, meta, value);
    } else {
        setOtherValue(model, meta, value);
    }
}

base::ObjectPtr QVModelNewFilledInstance(const base::Class& cls, bool askHook,
                                         const std::shared_ptr<base::Dictionary>& dictionary) {
    const base::Class* chosen = &cls;
    if (askHook) {
        if (const base::Class* custom = callCustomClassForDictionary(cls, dictionary)) chosen = custom;
    }
    base::ObjectPtr model = chosen->createInstance();
    if (!model) return nullptr;
    if (auto meta = QVModelMeta::metaWithClass(&model->objectClass())) QVModelFill(*model, *meta, dictionary);
    return model;
}

namespace {

base::ObjectPtr valueForKeyPath(const base::Dictionary& dictionary, const std::vector<std::string>& path) {
    const base::Dictionary* level = &dictionary;
    base::ObjectPtr value;
    for (std::size_t i = 0; i < path.size(); ++i) {
        value = level->objectForKey(path[i]);
        if (i + 1 == path.size()) return value;
        level = dynamic_cast<const base::Dictionary*>(value.get());
        if (!level) return nullptr;
    }
    return nullptr;
}

base::ObjectPtr lookUpValue(const base::Dictionary& dictionary, const QVModelPropertyMeta& meta) {
    if (!meta.mappedToKeyArray.empty()) {
        for (const QVModelKeyCandidate& candidate : meta.mappedToKeyArray) {
            base::ObjectPtr value = candidate.path.empty() ? dictionary.objectForKey(*candidate.keyObject)
                                                           : valueForKeyPath(dictionary, candidate.path);
            if (value) return value;
        }
        return nullptr;
    }
    if (!meta.mappedToKeyPath.empty()) return valueForKeyPath(dictionary, meta.mappedToKeyPath);
    if (meta.hasMappedToKey) return dictionary.objectForKey(*meta.mappedToKeyObject);
    return nullptr;
}

} // namespace

bool QVModelFill(base::Object& model, const QVModelMeta& meta, const std::shared_ptr<base::Dictionary>& dictionary) {
    if (!dictionary || meta.keyMappedCount == 0) return false;
    // Walk whichever side is smaller.
    if (meta.keyMappedCount < dictionary->count()) {
        for (const QVModelPropertyMeta* property : meta.allPropertyMetas) {
            if (base::ObjectPtr value = lookUpValue(*dictionary, *property)) {
                QVModelSetPropertyValue(model, value, *property);
            }
        }
    } else {
        dictionary->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
            for (const QVModelPropertyMeta* property = meta.chainForKeyObject(*key); property;
                 property = property->next) {
                if (property->hasSetter) QVModelSetPropertyValue(model, value, *property);
            }
        });
        for (const QVModelPropertyMeta* property : meta.keyPathPropertyMetas) {
            if (base::ObjectPtr value = lookUpValue(*dictionary, *property)) {
                QVModelSetPropertyValue(model, value, *property);
            }
        }
        for (const QVModelPropertyMeta* property : meta.multiKeysPropertyMetas) {
            if (base::ObjectPtr value = lookUpValue(*dictionary, *property)) {
                QVModelSetPropertyValue(model, value, *property);
            }
        }
    }
    if (meta.hasCustomTransformFromDictionary) {
        return callTransformHook(model, kQVModelCustomTransformFromDictionary, dictionary);
    }
    return true;
}
