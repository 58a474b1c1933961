#include "app/Tools/Category/QVClassInfo.h"

#include <unordered_map>

#include "app/Tools/Category/QVClassIvarInfo.h"
#include "app/Tools/Category/QVClassMethodInfo.h"
#include "app/Tools/Category/QVClassPropertyInfo.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Ivar.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Semaphore.h"

QV_REGISTER_CLASS(QVClassInfo)

// The process-wide descriptions: classes and metaclasses apart, keyed by the
// class record's identity, never removed; one binary semaphore guards both.
struct QVClassInfoCache {
    base::Semaphore lock{1};
    std::unordered_map<const base::Class*, std::shared_ptr<QVClassInfo>> classes;
    std::unordered_map<const base::Class*, std::shared_ptr<QVClassInfo>> metaClasses;

    // Made by a thread-safe once-only initialisation on the first lookup.
    static QVClassInfoCache& shared() {
        static base::NoDestructor<QVClassInfoCache> instance;
        return *instance;
    }
};

std::shared_ptr<QVClassInfo> QVClassInfo::classInfoWithClass(const base::Class* cls) {
    if (!cls) return nullptr;
    QVClassInfoCache& cache = QVClassInfoCache::shared();
    cache.lock.wait();
    auto& map = cls->isMetaClass() ? cache.metaClasses : cache.classes;
    auto found = map.find(cls);
    if (found != map.end()) {
        std::shared_ptr<QVClassInfo> info = found->second;
        if (info->needUpdate_) info->update();
        cache.lock.signal();
        return info;
    }
    cache.lock.signal();

    // Built outside the lock (the build reaches the superclasses through here);
    // when two threads build the same class, the later store wins.
    std::shared_ptr<QVClassInfo> info = create(cls);
    if (!info) return nullptr;
    cache.lock.wait();
    (info->isMeta_ ? cache.metaClasses : cache.classes)[cls] = info;
    cache.lock.signal();
    return info;
}

std::shared_ptr<QVClassInfo> QVClassInfo::classInfoWithClassName(std::string_view className) {
    return classInfoWithClass(base::Class::named(className));
}

std::shared_ptr<QVClassInfo> QVClassInfo::create(const base::Class* cls) {
    if (!cls) return nullptr;
    auto info = std::make_shared<QVClassInfo>(*cls);
    info->superClassInfo_ = classInfoWithClass(info->superCls_);
    return info;
}

QVClassInfo::QVClassInfo(const base::Class& cls)
    : cls_(&cls), superCls_(cls.superclass()), isMeta_(cls.isMetaClass()), name_(cls.name()) {
    if (!isMeta_) metaCls_ = cls.metaClass();
    update();
}

void QVClassInfo::update() {
    ivarInfos_ = nullptr;
    methodInfos_ = nullptr;
    propertyInfos_ = nullptr;

    if (auto methods = cls_->methods(); !methods.empty()) {
        auto infos = base::MutableDictionary::make();
        for (const base::Method* method : methods) {
            auto info = QVClassMethodInfo::create(method);
            if (info && !info->name().empty()) infos->setObjectForKey(info, info->name());
        }
        methodInfos_ = infos;
    }
    if (const auto& properties = cls_->properties(); !properties.empty()) {
        auto infos = base::MutableDictionary::make();
        for (const base::Property* property : properties) {
            auto info = QVClassPropertyInfo::create(property);
            if (info && !info->name().empty()) infos->setObjectForKey(info, info->name());
        }
        propertyInfos_ = infos;
    }
    if (const auto& ivars = cls_->ivars(); !ivars.empty()) {
        auto infos = base::MutableDictionary::make();
        for (const base::Ivar* ivar : ivars) {
            auto info = QVClassIvarInfo::create(ivar);
            if (info && !info->name().empty()) infos->setObjectForKey(info, info->name());
        }
        ivarInfos_ = infos;
    }
    needUpdate_ = false;
}
