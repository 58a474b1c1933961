#include "app/Me/QVMeRequestManager.h"

#include "app/Me/MeHomeModel.h"
#include "app/NetWork/BaseRequest.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Dictionary.h"

std::shared_ptr<BaseRequest> QVMeRequestManager::getMeParam(
    const Parameters& parameters, std::function<void(const std::shared_ptr<MeHomeModel>&)> success, Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(
        "v2/mine/get_u", parameters,
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            auto shared = MeHomeModel::shareInstace();
            if (auto reply = std::dynamic_pointer_cast<base::Dictionary>(data)) {
                if (auto fresh = modelWithJSON<MeHomeModel>(reply->objectForKey("info"))) shared->set(*fresh);
            }
            if (success) success(shared);
        });
}
