#include "app/FansGroup/QVFansGroupRequestManager.h"

#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/NetWork/BaseRequest.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

std::shared_ptr<BaseRequest> QVFansGroupRequestManager::getEnterInfo(
    std::string_view userId, std::function<void(const std::shared_ptr<QVFGEnterInfo>&)> completion,
    std::function<void(const base::Error&)> failed) {
    auto parameters = base::Dictionary::make({{"aid", base::String::make(userId)}});
    return BaseRequest::sendGetRequestWithMethod(
        "v1/fw/enter", parameters,
        [completion = std::move(completion), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            if (completion) completion(QVFGEnterInfo::initWithDic(data));
        });
}
