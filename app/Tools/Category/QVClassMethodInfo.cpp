#include "app/Tools/Category/QVClassMethodInfo.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Method.h"

QV_REGISTER_CLASS(QVClassMethodInfo)

std::shared_ptr<QVClassMethodInfo> QVClassMethodInfo::create(const base::Method* method) {
    if (!method) return nullptr;
    return std::make_shared<QVClassMethodInfo>(*method);
}

QVClassMethodInfo::QVClassMethodInfo(const base::Method& method)
    : method_(&method),
      sel_(method.selector()),
      imp_(method.implementation()),
      name_(method.name()),
      typeEncoding_(method.typeEncoding()),
      returnTypeEncoding_(method.returnTypeEncoding()) {
    const auto& arguments = method.argumentTypeEncodings();
    argumentTypeEncodings_.reserve(method.argumentCount());
    for (std::size_t index = 0; index < method.argumentCount(); ++index) {
        argumentTypeEncodings_.push_back(index < arguments.size() ? arguments[index] : std::string());
    }
}
