#pragma once

// One contributor of the yesterday and total earnings rankings ("rank"); all texts.

#include <memory>

#include "app/Tools/Category/BaseModel.h"

namespace base {
class String;
}

class MeYeEearnModel : public BaseModel {
    QV_CLASS(MeYeEearnModel, BaseModel)
public:
    using StringPtr = std::shared_ptr<base::String>;

    StringPtr userId;
    StringPtr roomId;
    StringPtr nickName;
    StringPtr faceUrl;
    StringPtr relation;
    StringPtr coins;  // coins that user gave
};
