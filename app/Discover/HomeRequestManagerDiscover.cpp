// The shared request manager's calls that build Discover's models: search
// and the visit history.

#include "app/Discover/RankActorObject.h"
#include "app/Discover/SquareSearchActorsObject.h"
#include "app/Discover/UserVisitHistoryObject.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"

using home_request::getData;
using home_request::listOf;
using home_request::textParameters;

HomeRequestManager::RequestPtr HomeRequestManager::sendGetSearch(
    std::string_view words, std::int64_t pageNo,
    std::function<void(const std::shared_ptr<SquareSearchActorsObject>&)> success, Failure failed) {
    const std::string page = std::to_string(pageNo);
    return getData("v2/search", textParameters({{"words", words}, {"pageNo", page}}),
                   [success = std::move(success)](const base::ObjectPtr& data) {
                       const std::int64_t now = longLongForKey(data, "timestamp");
                       auto result = SquareSearchActorsObject::initWithDic(data);
                       if (result && result->actorSectionArray) {
                           for (const auto& entry : *result->actorSectionArray) {
                               auto actor = base::as<RankActorObject>(entry);
                               if (!actor) continue;
                               actor->type = 2;
                               resetRanActorObjectTime(*actor, now);
                           }
                       }
                       if (success) success(result);
                   },
                   std::move(failed));
}

void HomeRequestManager::resetRanActorObjectTime(RankActorObject& actor, std::int64_t currentTime) {
    if (actor.nextShow != 0) actor.nextShowString = resetNextShowTime(actor.nextShow, currentTime);
}

HomeRequestManager::RequestPtr HomeRequestManager::sendGetUserVisitHistory(ArraySuccess success, Failure failed) {
    return getData(
        "v2/user/visit_history", nullptr,
        [success = std::move(success)](const base::ObjectPtr& data) {
            auto visits = listOf<UserVisitHistoryObject>(data);
            for (const auto& entry : *visits) {
                auto visit = base::as<UserVisitHistoryObject>(entry);
                // Each entry carries the server's "now" as its visit time stamp.
                if (visit->nextShow > 0) {
                    visit->nextShowAttributedString = resetNextShowTime(visit->nextShow, visit->visitTime);
                }
            }
            if (success) success(visits);
        },
        std::move(failed));
}
