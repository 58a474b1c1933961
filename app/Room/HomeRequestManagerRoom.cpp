// The shared request manager's calls that build room models: the user's
// packs and contributions.

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/Room/Models/UserContriObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"

using home_request::getData;
using home_request::listOf;

HomeRequestManager::RequestPtr HomeRequestManager::getUserPacks(ArraySuccess success, Failure failed) {
    return getData(
        "v1/pack/get", nullptr,
        [success = std::move(success)](const base::ObjectPtr& data) {
            if (success) success(listOf<QVUserPackObject>(qv_objectForKey<base::Array>(data, "items")));
        },
        std::move(failed));
}

HomeRequestManager::RequestPtr HomeRequestManager::sendGetUserContri(ArraySuccess success, Failure failed) {
    return getData(
        "v1/user/contri", nullptr,
        [success = std::move(success)](const base::ObjectPtr& data) {
            if (success) success(listOf<UserContriObject>(data));
        },
        std::move(failed));
}
