#pragma once

#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}

// One impression tag a viewer may give an anchor.
class QVImpressionInfo : public base::Object {
    QV_CLASS(QVImpressionInfo, base::Object)
public:
    std::shared_ptr<base::String> impressionId;    // decimal
    std::shared_ptr<base::String> impresssionName;
};
