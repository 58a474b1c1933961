#include "app/Tools/Category/QVModelHooks.h"

#include "platform/base/Class.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Invocation.h"
#include "platform/base/Number.h"

base::ObjectPtr callClassHook(const base::Class& cls, std::string_view selector) {
    base::ObjectPtr receiver = cls.self();
    if (!receiver) return nullptr;
    auto result = base::invoke(*receiver, selector);
    return result.ok() ? result.value() : nullptr;
}

const base::Class* callCustomClassForDictionary(const base::Class& cls,
                                                const std::shared_ptr<base::Dictionary>& dictionary) {
    base::ObjectPtr receiver = cls.self();
    if (!receiver) return nullptr;
    auto result = base::invoke(*receiver, kQVModelCustomClassForDictionary, {base::ObjectPtr(dictionary)});
    if (!result.ok()) return nullptr;
    auto chosen = dynamic_cast<const base::Class*>(result.value().get());
    return chosen ? &chosen->instanceClass() : nullptr;
}

bool callTransformHook(base::Object& model, std::string_view selector, const base::ObjectPtr& dictionary) {
    auto result = base::invoke(model, selector, {dictionary});
    if (!result.ok()) return false;
    auto answer = base::as<base::Number>(result.value());
    return answer && answer->boolValue();
}
