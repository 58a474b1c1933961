#include "app/Tools/Category/QVClassIvarInfo.h"

#include "app/Tools/Category/QVTypeFromEncoding.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Ivar.h"

QV_REGISTER_CLASS(QVClassIvarInfo)

std::shared_ptr<QVClassIvarInfo> QVClassIvarInfo::create(const base::Ivar* ivar) {
    if (!ivar) return nullptr;
    return std::make_shared<QVClassIvarInfo>(*ivar);
}

QVClassIvarInfo::QVClassIvarInfo(const base::Ivar& ivar)
    : ivar_(&ivar),
      name_(ivar.name()),
      offset_(ivar.offset()),
      typeEncoding_(ivar.typeEncoding()),
      type_(QVTypeFromEncoding(typeEncoding_)) {}
