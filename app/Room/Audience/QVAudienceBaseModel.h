#pragma once
// The audience page's row models: the placeholder every model derives from,
// the hotness row's model, the online row's model class and the unused row
// record. Filled by the model mapper (JSON keys are the field names).

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}

class QVAudienceBaseModel : public base::Object {
    QV_CLASS(QVAudienceBaseModel, base::Object)
};

class QVAudienceHotModel : public QVAudienceBaseModel {
    QV_CLASS(QVAudienceHotModel, QVAudienceBaseModel)
public:
    std::shared_ptr<base::String> titleStr;  // the hot value as decimal text
    static std::shared_ptr<QVAudienceHotModel> withValue(std::int64_t hot);
};

class QVAudienceUcShowModel : public QVAudienceBaseModel {
    QV_CLASS(QVAudienceUcShowModel, QVAudienceBaseModel)
};

// A row record; the page does not use it.
class QVAudienceDataManage : public base::Object {
    QV_CLASS(QVAudienceDataManage, base::Object)
public:
    std::int64_t type = 0;
    std::shared_ptr<QVAudienceBaseModel> model;
    double cellNeedHeight = 0;
};
