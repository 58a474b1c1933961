#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class Class;
class Dictionary;
} // namespace base

// A class described once from the object runtime: its superclass and
// metaclass, and the instance variables, methods and properties it declares
// itself (ancestors through superClassInfo()). Descriptions are cached for
// the whole process, one map for classes and one for metaclasses.
class QVClassInfo : public base::Object {
    QV_CLASS(QVClassInfo, base::Object)

    // The cached description, built on first use; null for a null class.
    static std::shared_ptr<QVClassInfo> classInfoWithClass(const base::Class* cls);
    // The same for the class of that name; null when no class has it.
    static std::shared_ptr<QVClassInfo> classInfoWithClassName(std::string_view className);

    // A new description, outside the cache; null for a null class.
    static std::shared_ptr<QVClassInfo> create(const base::Class* cls);

    const base::Class* cls() const { return cls_; }
    const base::Class* superCls() const { return superCls_; }
    // Null for a metaclass.
    const base::Class* metaCls() const { return metaCls_; }
    bool isMeta() const { return isMeta_; }
    const std::string& name() const { return name_; }
    const std::shared_ptr<QVClassInfo>& superClassInfo() const { return superClassInfo_; }
    // From name (base::String) to QVClassIvarInfo, QVClassMethodInfo and
    // QVClassPropertyInfo, in declaration order; null when the class itself
    // declares nothing of that kind.
    const std::shared_ptr<base::Dictionary>& ivarInfos() const { return ivarInfos_; }
    const std::shared_ptr<base::Dictionary>& methodInfos() const { return methodInfos_; }
    const std::shared_ptr<base::Dictionary>& propertyInfos() const { return propertyInfos_; }

    // Marks the description stale: the next lookup through the cache rebuilds it.
    void setNeedUpdate() { needUpdate_ = true; }
    bool needUpdate() const { return needUpdate_; }

    explicit QVClassInfo(const base::Class& cls);

private:
    void update();

    const base::Class* cls_;
    const base::Class* superCls_;
    const base::Class* metaCls_ = nullptr;
    bool isMeta_;
    std::string name_;
    std::shared_ptr<QVClassInfo> superClassInfo_;
    std::shared_ptr<base::Dictionary> ivarInfos_;
    std::shared_ptr<base::Dictionary> methodInfos_;
    std::shared_ptr<base::Dictionary> propertyInfos_;
    std::atomic<bool> needUpdate_{false};
};
