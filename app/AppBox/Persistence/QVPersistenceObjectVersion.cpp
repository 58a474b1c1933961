#include "app/AppBox/Persistence/QVPersistenceObjectVersion.h"

#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "platform/base/ClassRegistration.h"

std::int64_t QVPersistenceObjectVersion::versionCode() { return 0; }

void QVPersistenceObjectVersion::beginUpgradeFromVersion(std::int64_t, const std::shared_ptr<QVPersistenceContext>&) {}

void QVPersistenceObjectVersion::endUpgradeFromVersion(std::int64_t, const std::shared_ptr<QVPersistenceContext>&) {}

QV_REGISTER_CLASS(QVPersistenceObjectVersion,
                  QV_CLASS_METHOD(versionCode),
                  QV_CLASS_METHOD_AS(beginUpgradeFromVersion, "beginUpgradeFromVersion:context:"),
                  QV_CLASS_METHOD_AS(endUpgradeFromVersion, "endUpgradeFromVersion:context:"))
