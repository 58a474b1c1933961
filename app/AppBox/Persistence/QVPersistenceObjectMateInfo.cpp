#include "app/AppBox/Persistence/QVPersistenceObjectMateInfo.h"

#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"

std::shared_ptr<base::Array> QVPersistenceObjectMateInfo::transientProps() { return nullptr; }

std::shared_ptr<base::Array> QVPersistenceObjectMateInfo::indices() { return nullptr; }

QV_REGISTER_CLASS(QVPersistenceObjectMateInfo, QV_CLASS_METHOD(transientProps), QV_CLASS_METHOD(indices))
