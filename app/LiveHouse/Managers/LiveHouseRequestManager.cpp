#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"

#include <algorithm>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVError.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Models/LiveStreamObject.h"
#include "app/Room/Models/QVRecommendAttentionObject.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserRoleAndRightObject.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/Models/StreamInfoObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Ascii.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

using Parameters = std::shared_ptr<const base::Dictionary>;
using Reply = std::function<void(const base::ObjectPtr& data)>;

Parameters parameters(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    std::vector<base::Dictionary::Entry> entries;
    for (const auto& [key, value] : pairs) entries.push_back({base::String::make(key), base::String::make(value)});
    return base::Dictionary::make(std::move(entries));
}

BaseRequest::CompleteBlock completeBlock(Reply onData, LiveHouseRequestManager::Failed failed) {
    return [onData = std::move(onData), failed = std::move(failed)](
               const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
        if (error) {
            if (failed) failed(*error);
            return;
        }
        if (onData) onData(data);
    };
}

LiveHouseRequestManager::Request get(std::string_view path, Parameters params, Reply onData,
                                     LiveHouseRequestManager::Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(path, params, completeBlock(std::move(onData), std::move(failed)));
}

LiveHouseRequestManager::Request raw(std::string address, Parameters params, Reply onData,
                                     LiveHouseRequestManager::Failed failed) {
    auto request = BaseRequest::create(std::move(address), params, kQVRequestTypeGet,
                                       completeBlock(std::move(onData), std::move(failed)));
    request->run();
    return request;
}

// A reply that arrives as bytes is JSON text (fragments allowed).
base::ObjectPtr decoded(const base::ObjectPtr& reply) {
    if (auto bytes = base::as<base::Data>(reply)) {
        auto parsed = base::Json::parse(bytes->view(), {.allowFragments = true});
        return parsed.ok() ? parsed.value() : nullptr;
    }
    return reply;
}

std::string lowered(const std::shared_ptr<base::String>& text) {
    return text ? base::asciiLowered(text->utf8()) : std::string();
}

std::shared_ptr<base::String> textOrEmpty(const ModelValueDictionary& d, std::string_view key) {
    return stringForKey(d, key, base::String::make(""));
}

void recordVisit(const std::shared_ptr<RoomObject>& room) {
    if (auto user = QVApp::sharedApp().currentUser()) user->setCoins(room->coins());
    auto entry = std::make_shared<QVRecommendAttentionObject>();
    entry->userId = room->anchorUserID();
    if (room->anchorObject) {
        entry->userName = room->anchorObject->nickName;
        entry->posterUrl = room->anchorObject->posterUrl;
        entry->level = room->anchorObject->anchorlevel;
        entry->headUrl = room->anchorObject->headUrl;
    }
    entry->roomTheme = room->roomTheme();
    entry->roomID = room->roomID();
    LiveHouseRequestManager::insertRecommendAttention(entry);
}

LiveHouseRequestManager::Request profile(std::string_view path, Parameters params,
                                         LiveHouseRequestManager::Completion<std::shared_ptr<RoomObject>> completion,
                                         LiveHouseRequestManager::Failed failed) {
    return get(path, params,
               [completion = std::move(completion)](const base::ObjectPtr& data) {
                   auto room = RoomObject::initWithDic(data);
                   if (room) recordVisit(room);
                   if (completion) completion(room);
               },
               std::move(failed));
}

std::string placed(std::string_view pattern, std::string_view value) {
    std::string path(pattern);
    if (auto at = path.find("%@"); at != std::string::npos) path.replace(at, 2, value);
    return path;
}

} // namespace

void LiveHouseRequestManager::sendTj_aRequest(std::string_view roomId, Completion<base::ObjectPtr> completion,
                                              Failed failed) {
    if (roomId.empty()) {
        if (failed) failed(QVError::invalidArgumentErrorWithName("roomID", base::String::make(roomId), std::nullopt));
        return;
    }
    get("v1/tj_a", parameters({{"roomId", roomId}}),
        [completion = std::move(completion)](const base::ObjectPtr& data) {
            if (completion) completion(data);
        },
        std::move(failed));
}

void LiveHouseRequestManager::getShowStatus(std::string_view roomId,
                                            Completion<std::shared_ptr<ShowStatusInfo>> completion, Failed failed) {
    get("v1/room/show_status", parameters({{"roomId", roomId}}),
        [completion = std::move(completion)](const base::ObjectPtr& data) {
            if (completion) completion(ShowStatusInfo::initWithDic(data));
        },
        std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendGetEnterRoomNotice(std::string_view roomId,
                                                                                 std::function<void()> completion,
                                                                                 Failed failed) {
    return get("v1/room/enter", parameters({{"rid", roomId}}),
               [completion = std::move(completion)](const base::ObjectPtr&) {
                   if (completion) completion();
               },
               std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::getShowProfile(
    std::string_view roomId, Completion<std::shared_ptr<RoomObject>> completion, Failed failed) {
    return profile(placed("v3/show/%@/get_room_info", roomId), nullptr, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::getMobileProfile(
    std::string_view roomId, Completion<std::shared_ptr<RoomObject>> completion, Failed failed) {
    return profile(placed("v2/people/%@/get_room_info", roomId), nullptr, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::getLiveHouseProfile(
    std::string_view roomId, std::int64_t operationType, Completion<std::shared_ptr<RoomObject>> completion,
    Failed failed) {
    std::string flag = std::to_string(operationType);
    return profile("v1/room/get", parameters({{"roomId", roomId}, {"roomFlag", flag}}), std::move(completion),
                   std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::getLiveHouseUserRoleAndRight(
    std::string_view roomId, Completion<std::shared_ptr<RoomUserRoleAndRightObject>> completion, Failed failed) {
    return get("v1/room/roles_rights", parameters({{"rid", roomId}}),
               [completion = std::move(completion)](const base::ObjectPtr& data) {
                   if (completion) completion(RoomUserRoleAndRightObject::initWithDic(data));
               },
               std::move(failed));
}

void LiveHouseRequestManager::getAnchorIDWithRoomID(std::string_view roomId,
                                                    Completion<std::optional<std::string>> completion,
                                                    Failed failed) {
    if (roomId.empty()) return;
    get("v1/room/user", parameters({{"rid", roomId}}),
        [completion = std::move(completion)](const base::ObjectPtr& data) {
            std::optional<std::string> anchorId;
            if (auto text = base::as<base::String>(data)) anchorId = text->utf8();
            else if (auto number = base::as<base::Number>(data)) anchorId = number->stringValue();
            if (anchorId && anchorId->empty()) anchorId.reset();
            if (completion) completion(anchorId);
        },
        std::move(failed));
}

void LiveHouseRequestManager::getAnchorInfo(std::string_view anchorId,
                                            Completion<std::shared_ptr<RoomAnchorObject>> completion, Failed failed) {
    get("v1/anchor/get", parameters({{"anchorId", anchorId}}),
        [completion = std::move(completion)](const base::ObjectPtr& data) {
            if (completion) completion(RoomAnchorObject::initWithDic(data));
        },
        std::move(failed));
}

void LiveHouseRequestManager::sendExchangeRoom(std::string_view roomId, Completion<std::string> completion,
                                               Failed failed) {
    get("v1/room/exchange", parameters({{"rid", roomId}}),
        [completion = std::move(completion)](const base::ObjectPtr& data) {
            if (completion) completion(std::to_string(longLongForKey(ModelValueDictionary(data), "rid", 0)));
        },
        std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::getImAddressByGate(
    std::string_view gate, std::string_view roomId, Completion<std::optional<std::string>> completion,
    Failed failed) {
    std::string address = std::string(gate) + "/" + std::string(roomId);
    return raw(std::move(address), nullptr,
               [completion = std::move(completion)](const base::ObjectPtr& reply) {
                   std::optional<std::string> host;
                   if (auto object = base::as<base::Dictionary>(decoded(reply))) host = textOrEmpty(object, "host")->utf8();
                   if (completion) completion(host);
               },
               std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::getLiveStream(
    std::string_view roomId, Completion<std::shared_ptr<LiveStreamObject>> completion, Failed failed) {
    return get("v2/stream/get", parameters({{"roomId", roomId}}),
               [completion = std::move(completion)](const base::ObjectPtr& data) {
                   ModelValueDictionary d(data);
                   auto stream = std::make_shared<LiveStreamObject>();
                   stream->roomStatus = longLongForKey(d, "roomStatus", 1);
                   if (stream->roomStatus == 1) {
                       std::int64_t wanted = longLongForKey(d, "defaultDefinition", 0);
                       auto inner = qv_objectForKey<base::Dictionary>(d, "data");
                       stream->streamID = textOrEmpty(inner, "streamId");
                       if (auto list = qv_objectForKey<base::Array>(inner, "psUrlList")) {
                           for (const auto& entry : list->objects()) {
                               ModelValueDictionary e(entry);
                               stream->avUrl = textOrEmpty(e, "av");
                               stream->streamID16 = textOrEmpty(e, "streamId");
                               if (longLongForKey(e, "definition", 0) == wanted) break;
                           }
                       }
                       stream->aUrl = textOrEmpty(inner, "a");
                       if (stream->aUrl->utf8().empty()) stream->aUrl = stream->avUrl;
                   }
                   if (completion) completion(stream);
               },
               std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::getLiveStreamV2(
    const std::shared_ptr<StreamInfoObject>& stream, Completion<std::shared_ptr<StreamInfoObject>> completion,
    Failed failed) {
    auto wanted = stream ? stream : std::make_shared<StreamInfoObject>();
    auto params = base::Dictionary::make({
        {"app_id", base::Number::make(static_cast<long long>(wanted->appID))},
        {"alias", wanted->alias ? wanted->alias : base::String::make("")},
        {"player_type", base::String::make("app")},
        {"token", wanted->token ? wanted->token : base::String::make("")},
    });
    std::string address = wanted->plurl ? wanted->plurl->utf8() : std::string();
    return raw(std::move(address), params,
               [wanted, completion, failed](const base::ObjectPtr& reply) {
                   ModelValueDictionary r(decoded(reply));
                   std::int64_t errorCode = longLongForKey(r, "error_code", 0);
                   if (errorCode != 0) {
                       std::string message = "服务器异常:" + std::to_string(errorCode);
                       if (failed) failed(QVError::errorWithCode(errorCode, message));
                       return;
                   }
                   auto resolved = std::make_shared<StreamInfoObject>();
                   resolved->appID = wanted->appID;
                   resolved->alias = wanted->alias;
                   resolved->token = wanted->token;
                   resolved->streamID = base::String::make("");
                   if (auto list = qv_objectForKey<base::Array>(r, "url_list")) {
                       for (const auto& entry : list->objects()) {
                           ModelValueDictionary e(entry);
                           resolved->format = textOrEmpty(e, "format");
                           if (lowered(resolved->format) != "flv" || lowered(textOrEmpty(e, "av")) != "av") continue;
                           resolved->definition = static_cast<std::int32_t>(longLongForKey(e, "definition", 0));
                           resolved->url = textOrEmpty(e, "url");
                           resolved->streamID = textOrEmpty(e, "stream_id");
                           if (resolved->definition == wanted->definition) break;
                       }
                   }
                   if (completion) completion(resolved);
               },
               failed);
}

void LiveHouseRequestManager::insertRecommendAttention(const std::shared_ptr<QVRecommendAttentionObject>& entry) {
    if (!entry) return;
    auto stored = UserGlobalSetting::recommendAttention({std::string(QVRecommendAttentionObject::kQvClassName)});
    auto list = base::MutableArray::make();
    std::string userId = entry->userId ? entry->userId->utf8() : std::string();
    bool removed = false;
    if (stored) {
        for (const auto& object : stored->objects()) {
            auto visited = base::as<QVRecommendAttentionObject>(object);
            if (!removed && visited && visited->userId && visited->userId->utf8() == userId) {
                removed = true;
                continue;
            }
            list->addObject(object);
        }
    }
    list->insertObject(entry, 0);
    if (list->count() > kRecommendAttentionLimit) list->removeLastObject();
    UserGlobalSetting::setRecommendAttention(list);
}
