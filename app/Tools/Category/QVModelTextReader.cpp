#include "app/Tools/Category/QVModelTextReader.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/QVModelConversion.h"
#include "app/Tools/Category/QVModelMeta.h"
#include "platform/base/Class.h"
#include "platform/base/Json.h"
#include "platform/base/JsonCursor.h"
#include "platform/base/Property.h"
#include "platform/base/Values.h"

namespace {

using base::detail::JsonCursor;
using base::detail::JsonNumber;

// The number a JSON number token reads as, without boxing it.
base::Number numberOfToken(const JsonNumber& token) {
    switch (token.kind) {
    case base::NumberKind::Int64: return base::Number(base::NumberKind::Int64, token.i);
    case base::NumberKind::UInt64: return base::Number(base::NumberKind::UInt64, token.u);
    default: return base::Number(base::NumberKind::Double, token.d);
    }
}

// The class of the value a JSON token starts, as the JSON reader builds it.
const base::Class* classOfToken(char first) {
    switch (first) {
    case '{': return &base::Dictionary::classObject();
    case '[': return &base::Array::classObject();
    case '"': return &base::String::classObject();
    case 'n': return &base::Null::classObject();
    default: return &base::Number::classObject();
    }
}

// One read of one text. Every step returns false to stop: on a JSON error
// (kept by the cursor) or when the text must go down the dictionary path
// instead (`fallback`).
class Reader {
public:
    explicit Reader(std::string_view text) : cursor_(text, options_) {}

    bool fallback = false;

    base::ObjectPtr model(const base::Class& cls) {
        if (!cursor_.start() || cursor_.current() != '{') return nullptr;
        base::ObjectPtr result;
        if (!newModel(cls, metaOf(cls).hasCustomClassFromDictionary, 0, result, true) || !cursor_.finish()) {
            return nullptr;
        }
        return result;
    }

    std::shared_ptr<base::MutableArray> modelArray(const base::Class& cls) {
        if (!cursor_.start() || cursor_.current() != '[') return nullptr;
        bool askHook = metaOf(cls).hasCustomClassFromDictionary;
        auto models = base::MutableArray::make();
        bool empty = false;
        if (!cursor_.openArray(1, empty)) return nullptr;
        while (!empty) {
            if (!cursor_.atEnd() && cursor_.current() == '{') {
                base::ObjectPtr model;
                if (!newModel(cls, askHook, 1, model, true)) return nullptr;
                if (model) models->addObject(std::move(model));
            } else if (!cursor_.skipValue(1)) {
                return nullptr;
            }
            bool more = false;
            if (!cursor_.nextElement(more)) return nullptr;
            if (!more) break;
        }
        if (!cursor_.finish()) return nullptr;
        return models;
    }

    std::shared_ptr<base::MutableDictionary> modelDictionary(const base::Class& cls) {
        if (!cursor_.start() || cursor_.current() != '{') return nullptr;
        bool askHook = metaOf(cls).hasCustomClassFromDictionary;
        auto models = base::MutableDictionary::make();
        std::unordered_set<std::string> keys;
        bool empty = false;
        if (!cursor_.openObject(1, empty)) return nullptr;
        while (!empty) {
            std::string_view keyView;
            if (!cursor_.readKey(keyView)) return nullptr;
            std::string key(keyView);
            if (!keys.insert(key).second) {
                fallback = true; // a later value of the same key replaces the earlier one
                return nullptr;
            }
            if (!cursor_.atEnd() && cursor_.current() == '{') {
                base::ObjectPtr model;
                if (!newModel(cls, askHook, 1, model, true)) return nullptr;
                if (model) models->setObjectForKey(std::move(model), base::String::adopt(std::move(key)));
            } else if (!cursor_.skipValue(1)) {
                return nullptr;
            }
            bool more = false;
            if (!cursor_.nextMember(more)) return nullptr;
            if (!more) break;
        }
        if (!cursor_.finish()) return nullptr;
        return models;
    }

private:
    // A class's meta, with what this read has learnt of the order its keys
    // come in: objects of one class usually list their keys alike, so the
    // key after a known one is tried before looking it up.
    struct MetaState {
        const base::Class* cls;
        std::shared_ptr<const QVModelMeta> meta;
        std::vector<std::size_t> following; // [entry + 1] -> the entry seen after it last time
    };

    MetaState& stateOf(const base::Class& cls) {
        for (const auto& state : metas_) {
            if (state->cls == &cls) return *state;
        }
        auto meta = QVModelMeta::metaWithClass(&cls);
        std::size_t slots = meta->mapper.size() + 1;
        metas_.push_back(std::make_unique<MetaState>(
            MetaState{&cls, std::move(meta), std::vector<std::size_t>(slots, QVModelMeta::npos)}));
        return *metas_.back();
    }

    const QVModelMeta& metaOf(const base::Class& cls) { return *stateOf(cls).meta; }

    static std::size_t entryFor(MetaState& state, std::size_t previous, std::string_view key) {
        const QVModelMeta& meta = *state.meta;
        std::size_t& guess = state.following[previous + 1];
        if (guess < meta.mapper.size() && meta.keyText(guess) == key) return guess;
        std::size_t index = meta.entryIndexForKey(key);
        if (index != QVModelMeta::npos) guess = index;
        return index;
    }

    // A new model of `cls` (or of the class its hook picks) from the object
    // at the cursor. With `onlyWhenFilled`, as modelWithDictionary gives it
    // (null unless the fill succeeds); without, whatever the fill reports.
    bool newModel(const base::Class& cls, bool askHook, std::size_t depth, base::ObjectPtr& model,
                  bool onlyWhenFilled) {
        if (askHook) {
            auto dictionary = base::as<base::Dictionary>(cursor_.readValue(depth));
            if (!dictionary) return false;
            model = onlyWhenFilled ? modelWithDictionary(cls, dictionary)
                                   : QVModelNewFilledInstance(cls, true, dictionary);
            return true;
        }
        base::ObjectPtr instance = cls.createInstance();
        if (!instance) return cursor_.skipValue(depth);
        bool filled = false;
        if (!fill(*instance, stateOf(instance->objectClass()), depth, filled)) return false;
        if (filled || !onlyWhenFilled) model = std::move(instance);
        return true;
    }

    // Fills `model` from the object at the cursor; `filled` as
    // modelSetWithDictionary reports it.
    bool fill(base::Object& model, MetaState& state, std::size_t depth, bool& filled) {
        const QVModelMeta& meta = *state.meta;
        if (!meta.fillsFromText) {
            auto dictionary = base::as<base::Dictionary>(cursor_.readValue(depth));
            if (!dictionary) return false;
            filled = QVModelFill(model, meta, dictionary);
            return true;
        }
        if (meta.keyMappedCount == 0) {
            filled = false;
            return cursor_.skipValue(depth);
        }
        bool empty = false;
        if (!cursor_.openObject(depth + 1, empty)) return false;
        std::size_t seenBase = seen_.size();
        seen_.resize(seenBase + meta.mapper.size(), 0);
        std::size_t previous = QVModelMeta::npos;
        while (!empty) {
            std::string_view key;
            if (!cursor_.readKey(key)) return false;
            std::size_t index = entryFor(state, previous, key);
            if (index == QVModelMeta::npos) {
                if (!cursor_.skipValue(depth + 1)) return false;
            } else {
                if (seen_[seenBase + index]) {
                    fallback = true; // the dictionary would keep only the later value
                    return false;
                }
                seen_[seenBase + index] = 1;
                previous = index;
                if (!setMapped(model, *meta.mapper[index].head, depth + 1)) return false;
            }
            bool more = false;
            if (!cursor_.nextMember(more)) return false;
            if (!more) break;
        }
        seen_.resize(seenBase);
        filled = true;
        return true;
    }

    // The value at the cursor into every property of a chain.
    bool setMapped(base::Object& model, const QVModelPropertyMeta& head, std::size_t depth) {
        if (!head.next) return setProperty(model, head, depth);
        base::ObjectPtr value = cursor_.readValue(depth);
        if (!value) return false;
        for (const QVModelPropertyMeta* property = &head; property; property = property->next) {
            if (property->hasSetter) QVModelSetPropertyValue(model, value, *property);
        }
        return true;
    }

    // The value at the cursor, built as the JSON reader builds it, into one
    // property: the dictionary path's own conversion.
    bool setBuilt(base::Object& model, const QVModelPropertyMeta& property, std::size_t depth) {
        base::ObjectPtr value = cursor_.readValue(depth);
        if (!value) return false;
        QVModelSetPropertyValue(model, value, property);
        return true;
    }

    bool setProperty(base::Object& model, const QVModelPropertyMeta& property, std::size_t depth) {
        if (cursor_.atEnd()) return cursor_.skipValue(depth); // reports the missing value
        char first = cursor_.current();
        if (property.isCNumber) return setNumber(model, property, depth, first);
        switch (property.nsType) {
        case QVEncodingNSType::String:
        case QVEncodingNSType::MutableString: {
            if (first != '"') break;
            std::string_view text;
            if (!cursor_.readString(text)) return false;
            if (property.nsType == QVEncodingNSType::MutableString) {
                property.accessor->setObject(model, base::MutableString::make(text));
            } else {
                property.accessor->setObject(model, base::String::adopt(std::string(text)));
            }
            return true;
        }
        case QVEncodingNSType::Number: {
            if (first == '"') {
                std::string_view text;
                if (!cursor_.readString(text)) return false;
                property.accessor->setObject(model, QVModelNumberFromText(text));
                return true;
            }
            if (first != '-' && (first < '0' || first > '9')) break;
            JsonNumber token;
            if (!cursor_.readNumber(token)) return false;
            property.accessor->setObject(model, token.make());
            return true;
        }
        case QVEncodingNSType::Array:
        case QVEncodingNSType::MutableArray:
            if (property.genericCls && first == '[') return setModelArray(model, property, depth);
            break;
        case QVEncodingNSType::Unknown:
            if (property.kind() == base::TypeKind::Object && property.cls && first == '{') {
                return setModel(model, property, depth);
            }
            break;
        default: break;
        }
        return setBuilt(model, property, depth);
    }

    bool setNumber(base::Object& model, const QVModelPropertyMeta& property, std::size_t depth, char first) {
        switch (first) {
        case '"': {
            std::string_view text;
            if (!cursor_.readString(text)) return false;
            auto number = QVModelNumberFromText(text);
            QVModelSetCNumber(model, property, number.get());
            return true;
        }
        case 't':
        case 'f':
            if (!cursor_.skipValue(depth)) return false;
            QVModelSetCNumber(model, property, first == 't' ? base::Number::yes().get() : base::Number::no().get());
            return true;
        case 'n':
        case '{':
        case '[':
            if (!cursor_.skipValue(depth)) return false;
            QVModelSetCNumber(model, property, nullptr);
            return true;
        default: {
            JsonNumber token;
            if (!cursor_.readNumber(token)) return false;
            base::Number number = numberOfToken(token);
            QVModelSetCNumber(model, property, &number);
            return true;
        }
        }
    }

    // A nested model: filled in place when the property already holds one,
    // else made and set.
    bool setModel(base::Object& model, const QVModelPropertyMeta& property, std::size_t depth) {
        if (base::ObjectPtr existing = property.accessor->object(model)) {
            bool filled = false;
            return fill(*existing, stateOf(existing->objectClass()), depth, filled);
        }
        if (property.hasCustomClassFromDictionary) return setBuilt(model, property, depth);
        base::ObjectPtr nested;
        if (!newModel(*property.cls, false, depth, nested, false)) return false;
        property.accessor->setObject(model, std::move(nested));
        return true;
    }

    // An array of models of the property's generic class.
    bool setModelArray(base::Object& model, const QVModelPropertyMeta& property, std::size_t depth) {
        const base::Class& generic = *property.genericCls;
        auto models = base::MutableArray::make();
        bool empty = false;
        if (!cursor_.openArray(depth + 1, empty)) return false;
        while (!empty) {
            if (cursor_.atEnd()) return cursor_.skipValue(depth + 1);
            char first = cursor_.current();
            if (classOfToken(first)->isSubclassOfClass(generic)) {
                // Already an instance of the element class: kept as it is.
                base::ObjectPtr element = cursor_.readValue(depth + 1);
                if (!element) return false;
                models->addObject(std::move(element));
            } else if (first == '{') {
                base::ObjectPtr element;
                if (!newModel(generic, property.hasCustomClassFromDictionary, depth + 1, element, false)) return false;
                if (element) models->addObject(std::move(element));
            } else if (!cursor_.skipValue(depth + 1)) {
                return false;
            }
            bool more = false;
            if (!cursor_.nextElement(more)) return false;
            if (!more) break;
        }
        property.accessor->setObject(model, std::move(models));
        return true;
    }

    base::JsonReadingOptions options_;
    JsonCursor cursor_;
    std::vector<std::uint8_t> seen_;
    std::vector<std::unique_ptr<MetaState>> metas_;
};

base::ObjectPtr parsed(std::string_view json) {
    auto result = base::Json::parse(json);
    return result.ok() ? result.value() : nullptr;
}

} // namespace

base::ObjectPtr QVModelTextReader::modelWithClass(const base::Class& cls, std::string_view json) {
    Reader reader(json);
    base::ObjectPtr model = reader.model(cls);
    if (reader.fallback) return modelWithDictionary(cls, parsed(json));
    return model;
}

std::shared_ptr<base::MutableArray> QVModelTextReader::modelArrayWithClass(const base::Class& cls,
                                                                           std::string_view json) {
    Reader reader(json);
    auto models = reader.modelArray(cls);
    if (reader.fallback) return modelArrayWithClassArray(&cls, parsed(json));
    return models;
}

std::shared_ptr<base::MutableDictionary> QVModelTextReader::modelDictionaryWithClass(const base::Class& cls,
                                                                                     std::string_view json) {
    Reader reader(json);
    auto models = reader.modelDictionary(cls);
    if (reader.fallback) return modelDictionaryWithClassDictionary(&cls, parsed(json));
    return models;
}
