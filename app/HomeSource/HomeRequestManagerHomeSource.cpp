// The shared request manager's call that builds the home's followed-and-live
// models.

#include "app/HomeSource/QVFollowLivingUser.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/MutableArray.h"

using home_request::getData;

HomeRequestManager::RequestPtr HomeRequestManager::getFollowLivingUsers(ArraySuccess success, Failure failed) {
    return getData("v1/anchors/getOnline", nullptr,
                   [success = std::move(success)](const base::ObjectPtr& data) {
                       if (success) success(modelArrayWithClassJson(&QVFollowLivingUser::classObject(), data));
                   },
                   std::move(failed));
}
