#include "app/LiveHouse/Activity/QVActivityManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestHelpers.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Models/QVRecommendObject.h"
#include "app/Room/UserCards/QVImpressionObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/UserDefaults.h"

namespace lhr = livehouse_requests;

namespace {

constexpr std::string_view kActivityNotModifiedCode = "C304";

} // namespace

LiveHouseRequestManager::Request LiveHouseRequestManager::sendGetRecommendList(
    std::string_view aid, Completion<std::vector<std::shared_ptr<QVRecommendObject>>> completion, Failed failed) {
    return lhr::getJson("v1/room/recom", lhr::textParameters({{"aid", aid}}),
                   [completion = std::move(completion)](const base::ObjectPtr& data) {
                       std::vector<std::shared_ptr<QVRecommendObject>> anchors;
                       if (auto list = base::as<base::Array>(data)) {
                           for (const auto& element : list->objects()) {
                               if (auto anchor = QVRecommendObject::initWithDic(element)) anchors.push_back(anchor);
                           }
                       }
                       if (completion) completion(anchors);
                   },
                   std::move(failed));
}

void LiveHouseRequestManager::sendUserImpression(std::string_view imprId, std::string_view aid, Done completion,
                                                 Failed failed) {
    lhr::postJson("v1/impression/do", lhr::textParameters({{"imprId", imprId}, {"aid", aid}}),
             lhr::deliverNothing(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::sendGetImpression(std::string_view aid,
                                                Completion<std::shared_ptr<QVImpressionObject>> completion,
                                                Failed failed) {
    lhr::getJson("v1/impression/has_right", lhr::textParameters({{"aid", aid}}),
            [completion = std::move(completion)](const base::ObjectPtr& data) {
                if (completion) completion(QVImpressionObject::initWithDic(data));
            },
            std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendGetActivitys(Done completion, Failed failed) {
    auto& defaults = base::UserDefaults::standard();
    auto stored = defaults.stringForKey(kActivitySignKey);
    std::string sign = stored ? stored->utf8() : std::string("-1");
    auto done = std::make_shared<Done>(std::move(completion));
    return BaseRequest::sendGetRequestWithMethod(
        "v1/room/ads", lhr::textParameters({{"sign", sign}}),
        [done, failed = std::move(failed)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                           const std::optional<base::Error>& error) {
            if (error) {
                // The server's "nothing changed" is a success that stores nothing.
                if (codeForError(*error) == kActivityNotModifiedCode) {
                    if (*done) (*done)();
                } else if (failed) {
                    failed(*error);
                }
                return;
            }
            ModelValueDictionary d(data);
            auto& store = base::UserDefaults::standard();
            if (auto sign = stringForKey(d, "sign", nullptr)) {
                store.setObject(sign, kActivitySignKey);
            } else {
                store.removeObjectForKey(kActivitySignKey);
            }
            store.synchronize();
            QVActivityManager::writeFile(qv_objectForKey<base::Array>(d, "items"));
            if (*done) (*done)();
        });
}

void LiveHouseRequestManager::getActivityParametersOfRoom(std::string_view roomId,
                                                          Completion<base::ObjectPtr> completion, Failed failed) {
    lhr::getJson("v1/lh/event/conf", lhr::textParameters({{"roomId", roomId}}), lhr::deliver(std::move(completion)),
            std::move(failed));
}

void LiveHouseRequestManager::sendShareSuccessRequest(std::string_view roomId, std::int64_t type,
                                                      Completion<base::ObjectPtr> completion, Failed failed) {
    std::string shareType = std::to_string(type);
    lhr::getJson("v1/people/share", lhr::textParameters({{"roomId", roomId}, {"type", shareType}}),
            lhr::deliver(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::sendGetRoomStateInfo(std::string_view roomId, std::int64_t type,
                                                   Completion<base::ObjectPtr> completion, Failed failed) {
    auto id = lhr::pathId(roomId);
    std::optional<base::Error> refused;
    if (!id) refused = lhr::badArgument("roomID", roomId);
    else if (type != 0 && type != 8) refused = lhr::badArgument("type", std::to_string(type));
    if (refused) {
        if (failed) failed(*refused);
        return;
    }
    // Rooted paths: the request layer joins them to the API's root address.
    std::string_view pattern = type == 8 ? "v1/people/%@/stat/info" : "v2/show/%@/stat/info";
    lhr::getJson(lhr::withId(pattern, *id), nullptr, lhr::deliver(std::move(completion)), std::move(failed));
}
