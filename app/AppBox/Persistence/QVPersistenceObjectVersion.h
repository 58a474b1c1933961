#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

class QVPersistenceContext;

// The default version of a table: version 0 and no upgrade work. A class
// whose rows need converting names a subclass of its own.
class QVPersistenceObjectVersion : public base::Object {
    QV_CLASS(QVPersistenceObjectVersion, base::Object)
public:
    static std::int64_t versionCode();
    // Called around the upgrade of a table whose stored version is lower.
    static void beginUpgradeFromVersion(std::int64_t oldVersion, const std::shared_ptr<QVPersistenceContext>& context);
    static void endUpgradeFromVersion(std::int64_t oldVersion, const std::shared_ptr<QVPersistenceContext>& context);
};
