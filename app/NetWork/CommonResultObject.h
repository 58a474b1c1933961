#pragma once

#include "platform/base/Object.h"

// A one-flag result model kept for replies that only say yes or no.
class CommonResultObject : public base::Object {
    QV_CLASS(CommonResultObject, base::Object)
public:
    bool isYes = false;
};
