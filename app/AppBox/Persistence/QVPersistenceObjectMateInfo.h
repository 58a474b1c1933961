#pragma once

#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
}

// The default hints of a table: every declared property is stored and no
// index is made. A class names a subclass of its own to change that.
class QVPersistenceObjectMateInfo : public base::Object {
    QV_CLASS(QVPersistenceObjectMateInfo, base::Object)
public:
    // Names of properties that are not stored.
    static std::shared_ptr<base::Array> transientProps();
    // Each index an ordered array of property names.
    static std::shared_ptr<base::Array> indices();
};
