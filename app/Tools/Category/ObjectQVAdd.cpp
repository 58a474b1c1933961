#include "app/Tools/Category/ObjectQVAdd.h"

#include <chrono>

#include "platform/base/AttachedValues.h"
#include "platform/base/Class.h"
#include "platform/base/Invocation.h"

namespace {

base::Duration seconds(double value) {
    return std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(value > 0 ? value : 0));
}

base::ObjectPtr valueOrNull(base::Result<base::ObjectPtr> result) {
    return result ? *result : nullptr;
}

} // namespace

base::ObjectPtr ObjectQVAdd::performSelectorWithArgs(const base::ObjectPtr& target, std::string_view selector,
                                                     Arguments arguments) {
    if (!target) return nullptr;
    return valueOrNull(base::invoke(*target, selector, arguments));
}

void ObjectQVAdd::performSelectorWithArgsAfterDelay(const base::ObjectPtr& target, std::string_view selector,
                                                    double delay, Arguments arguments) {
    if (!target) return;
    base::performAfter(target, selector, std::move(arguments), seconds(delay));
}

base::ObjectPtr ObjectQVAdd::performSelectorWithArgsOnMainThread(const base::ObjectPtr& target,
                                                                 std::string_view selector, bool wait,
                                                                 Arguments arguments) {
    if (!target) return nullptr;
    auto result = base::performOnMainThread(target, selector, std::move(arguments), wait);
    return wait ? valueOrNull(std::move(result)) : nullptr;
}

base::ObjectPtr ObjectQVAdd::performSelectorWithArgsOnThread(const base::ObjectPtr& target, std::string_view selector,
                                                             base::DispatchQueue& thread, bool wait,
                                                             Arguments arguments) {
    if (!target) return nullptr;
    auto result = base::performOnQueue(thread, target, selector, std::move(arguments), wait);
    return wait ? valueOrNull(std::move(result)) : nullptr;
}

void ObjectQVAdd::performSelectorWithArgsInBackground(const base::ObjectPtr& target, std::string_view selector,
                                                      Arguments arguments) {
    if (!target) return;
    base::performInBackground(target, selector, std::move(arguments));
}

void ObjectQVAdd::performSelectorAfterDelay(const base::ObjectPtr& target, std::string_view selector, double delay) {
    performSelectorWithArgsAfterDelay(target, selector, delay, {});
}

void ObjectQVAdd::cancelPreviousPerformRequests(const base::Object& target) {
    base::cancelPreviousPerformRequests(target);
}

bool ObjectQVAdd::swizzleInstanceMethod(const base::Class& cls, std::string_view first, std::string_view second) {
    return cls.exchangeInstanceMethods(first, second);
}

bool ObjectQVAdd::swizzleClassMethod(const base::Class& cls, std::string_view first, std::string_view second) {
    return cls.exchangeClassMethods(first, second);
}

void ObjectQVAdd::setAssociateValue(const base::Object& object, base::ObjectPtr value, const void* key) {
    base::setAttachedValue(object, key, std::move(value), base::AttachPolicy::Retain);
}

void ObjectQVAdd::setAssociateWeakValue(const base::Object& object, base::ObjectPtr value, const void* key) {
    base::setAttachedValue(object, key, std::move(value), base::AttachPolicy::Assign);
}

base::ObjectPtr ObjectQVAdd::getAssociatedValueForKey(const base::Object& object, const void* key) {
    return base::attachedValue(object, key);
}

void ObjectQVAdd::removeAssociatedValues(const base::Object& object) { base::removeAttachedValues(object); }

std::string ObjectQVAdd::className(const base::Object& object) { return object.className(); }

std::string ObjectQVAdd::className(const base::Class& cls) { return std::string(cls.name()); }
