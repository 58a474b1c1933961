#include "app/AppBox/Persistence/QVPersistence.h"

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceObjectMateInfo.h"
#include "app/AppBox/Persistence/QVPersistenceObjectVersion.h"
#include "platform/base/Array.h"
#include "platform/base/AttachedValues.h"
#include "platform/base/Class.h"
#include "platform/base/Invocation.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

const char kPrimaryKeyKey = 0;

// The result of a class method of `cls`, or null when it has none or the
// call fails (logged by the runtime).
base::ObjectPtr callClassHook(const base::Class& cls, std::string_view selector,
                              const std::vector<base::Argument>& arguments = {}) {
    if (!cls.classRespondsToSelector(selector)) return nullptr;
    auto result = base::invoke(*cls.self(), selector, arguments);
    return result ? *result : nullptr;
}

const base::Class* classHook(const base::Class& cls, std::string_view selector) {
    return dynamic_cast<const base::Class*>(callClassHook(cls, selector).get());
}

std::vector<std::string> stringsOf(const base::ObjectPtr& list) {
    std::vector<std::string> out;
    if (auto array = base::as<base::Array>(list)) {
        for (const auto& item : *array)
            if (auto text = base::as<base::String>(item)) out.push_back(text->utf8());
    }
    return out;
}

} // namespace

std::int64_t primaryKey(const base::Object& object) {
    // Only setPrimaryKey writes under this key, and it writes numbers.
    auto key = base::attachedValue(object, &kPrimaryKeyKey);
    return key ? static_cast<const base::Number&>(*key).longLongValue() : 0;
}

void setPrimaryKey(const base::Object& object, std::int64_t key) {
    base::setAttachedValue(object, &kPrimaryKeyKey, key ? base::Number::make(static_cast<long long>(key)) : nullptr);
}

const base::Class& persistenceVersionClass(const base::Class& persistentClass) {
    const base::Class* named = classHook(persistentClass, "persistenceVersionClass");
    return named ? *named : QVPersistenceObjectVersion::classObject();
}

const base::Class& persistenceMateInfoClass(const base::Class& persistentClass) {
    const base::Class* named = classHook(persistentClass, "persistenceMateInfoClass");
    return named ? *named : QVPersistenceObjectMateInfo::classObject();
}

const base::Class* customProperty(const base::Class& persistentClass) {
    return classHook(persistentClass, "customProperty");
}

std::vector<std::string> transientPropsOf(const base::Class& mateInfoClass) {
    return stringsOf(callClassHook(mateInfoClass, "transientProps"));
}

std::vector<std::vector<std::string>> indicesOf(const base::Class& mateInfoClass) {
    std::vector<std::vector<std::string>> out;
    if (auto list = base::as<base::Array>(callClassHook(mateInfoClass, "indices"))) {
        for (const auto& index : *list) {
            auto names = stringsOf(index);
            if (!names.empty()) out.push_back(std::move(names));
        }
    }
    return out;
}

std::vector<std::string> archivedClassesOf(const base::Class& mateInfoClass) {
    return stringsOf(callClassHook(mateInfoClass, "archivedClasses"));
}

std::int64_t versionCodeOf(const base::Class& versionClass) {
    auto code = base::as<base::Number>(callClassHook(versionClass, "versionCode"));
    return code ? code->longLongValue() : 0;
}

void beginUpgradeFromVersion(const base::Class& versionClass, std::int64_t oldVersion,
                             const std::shared_ptr<QVPersistenceContext>& context) {
    callClassHook(versionClass, "beginUpgradeFromVersion:context:", {oldVersion, base::ObjectPtr(context)});
}

void endUpgradeFromVersion(const base::Class& versionClass, std::int64_t oldVersion,
                           const std::shared_ptr<QVPersistenceContext>& context) {
    callClassHook(versionClass, "endUpgradeFromVersion:context:", {oldVersion, base::ObjectPtr(context)});
}
