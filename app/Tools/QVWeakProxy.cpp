#include "app/Tools/QVWeakProxy.h"

#include "platform/base/Class.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Invocation.h"

QV_REGISTER_CLASS(QVWeakProxy)

QVWeakProxy::QVWeakProxy(const std::shared_ptr<base::Object>& target) : target_(target) {}

std::shared_ptr<QVWeakProxy> QVWeakProxy::proxyWithTarget(const std::shared_ptr<base::Object>& target) {
    return std::make_shared<QVWeakProxy>(target);
}

base::Result<base::ObjectPtr> QVWeakProxy::forward(std::string_view selector,
                                                   const std::vector<base::Argument>& arguments) const {
    auto target = target_.lock();
    if (!target) return base::ObjectPtr();
    return base::invoke(*target, selector, arguments);
}

bool QVWeakProxy::respondsToSelector(std::string_view selector) const {
    auto target = target_.lock();
    return target && target->respondsToSelector(selector);
}

bool QVWeakProxy::isKindOfClass(const base::Class& cls) const {
    auto target = target_.lock();
    return target && target->isKindOfClass(cls);
}

bool QVWeakProxy::isMemberOfClass(const base::Class& cls) const {
    auto target = target_.lock();
    return target && target->isMemberOfClass(cls);
}

const base::Class* QVWeakProxy::targetClass() const {
    auto target = target_.lock();
    return target ? &target->objectClass() : nullptr;
}

std::string QVWeakProxy::description() const { return base::describe(target_.lock()); }

std::string QVWeakProxy::debugDescription() const { return description(); }
