// The shared request manager's call that builds the anchor's own summary.

#include "app/LiveHouse/UserAnchorInfoObject.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"

using home_request::getData;

HomeRequestManager::RequestPtr HomeRequestManager::getMyAnchorInfo(
    std::function<void(const std::shared_ptr<UserAnchorInfoObject>&)> success, Failure failed) {
    return getData(
        "v1/mine/get_a", nullptr,
        [success = std::move(success)](const base::ObjectPtr& data) {
            if (success) success(UserAnchorInfoObject::initWithDic(data));
        },
        std::move(failed));
}
