#include <spdlog/spdlog.h>

#include "app/LiveHouse/Managers/LiveHouseRequestHelpers.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Star/StarInfoObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Number.h"

namespace lhr = livehouse_requests;

namespace {

void postLine(std::string_view path, std::string_view roomId, std::string_view message, const char* logPrefix,
              LiveHouseRequestManager::Done completion, LiveHouseRequestManager::Failed failed) {
    lhr::postJson(path, lhr::textParameters({{"roomId", roomId}, {"content", message}}), lhr::deliverNothing(std::move(completion)),
             [logPrefix, failed = std::move(failed)](const base::Error& error) {
                 spdlog::info("{}{}", logPrefix, titleForError(error));
                 if (failed) failed(error);
             });
}

// "left" as a number: a text by its integer value, a number unchanged.
base::ObjectPtr packLeft(const base::ObjectPtr& data) {
    if (!base::as<base::Dictionary>(data)) return nullptr;
    ModelValueDictionary d(data);
    auto left = qv_objectForKey<base::Object>(d, "left");
    if (base::as<base::Number>(left)) return left;
    if (base::as<base::String>(left)) return base::Number::make(static_cast<long long>(longLongForKey(d, "left", 0)));
    return nullptr;
}

} // namespace

void LiveHouseRequestManager::sendChatMessage(std::string_view roomId, std::string_view message, Done completion,
                                              Failed failed) {
    postLine("v1/chat/send", roomId, message, "sendMessage error: ", std::move(completion), std::move(failed));
}

void LiveHouseRequestManager::sendHornMessage(std::string_view roomId, std::string_view message, Done completion,
                                              Failed failed) {
    postLine("v1/horn/send", roomId, message, "sendHornMessage error: ", std::move(completion), std::move(failed));
}

void LiveHouseRequestManager::sendGift(const std::shared_ptr<const base::Dictionary>& parameters, Done completion,
                                       Failed failed) {
    lhr::postJson("v1/gift/send", parameters, lhr::deliverNothing(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::sendPack(const Text& gid, const Text& anchorId, std::string_view rid,
                                       std::uint64_t count, Completion<base::ObjectPtr> completion, Failed failed) {
    if (!gid || !anchorId) return;
    std::string quantity = std::to_string(count);
    lhr::postJson("v1/pack/use", lhr::textParameters({{"gid", *gid}, {"aid", *anchorId}, {"rid", rid}, {"q", quantity}}),
             [completion = std::move(completion)](const base::ObjectPtr& data) {
                 if (completion) completion(packLeft(data));
             },
             std::move(failed));
}

void LiveHouseRequestManager::getStar(Completion<std::shared_ptr<StarInfoObject>> completion, Failed failed) {
    lhr::getJson("v1/star/get", nullptr,
            [completion = std::move(completion)](const base::ObjectPtr& data) {
                if (completion) completion(StarInfoObject::initWithDic(data));
            },
            std::move(failed));
}

void LiveHouseRequestManager::sendStar(std::string_view roomId, Completion<base::ObjectPtr> completion,
                                       Failed failed) {
    lhr::postJson("v1/star/send", lhr::textParameters({{"roomId", roomId}}),
             [completion = std::move(completion)](const base::ObjectPtr& data) {
                 if (completion) completion(qv_objectForKey<base::Object>(ModelValueDictionary(data), "leftStars"));
             },
             std::move(failed));
}

void LiveHouseRequestManager::getMobileRedPacketWithPara(const std::shared_ptr<const base::Dictionary>& parameters,
                                                         Completion<base::ObjectPtr> completion, Failed failed) {
    lhr::getJson("v1/redpack/get", parameters, lhr::deliver(std::move(completion)), std::move(failed));
}
