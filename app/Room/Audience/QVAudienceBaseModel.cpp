#include "app/Room/Audience/QVAudienceBaseModel.h"

#include "app/Room/Audience/QVAudienceTypeManage.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVAudienceBaseModel)
QV_REGISTER_CLASS(QVAudienceHotModel, QV_PROPERTY(titleStr, base::attr::copy))
QV_REGISTER_CLASS(QVAudienceUcShowModel)
QV_REGISTER_CLASS(QVAudienceDataManage, QV_PROPERTY(type), QV_PROPERTY(model), QV_PROPERTY(cellNeedHeight))

static const QVAudienceModelRegistration kUcShowModelRegistration(3, &QVAudienceUcShowModel::classObject());

std::shared_ptr<QVAudienceHotModel> QVAudienceHotModel::withValue(std::int64_t hot) {
    auto model = std::make_shared<QVAudienceHotModel>();
    model->titleStr = base::String::make(std::to_string(hot));
    return model;
}
