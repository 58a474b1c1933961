#include "app/UserCards/QVUserProfileRequestManager.h"

#include <charconv>
#include <vector>

#include "app/NetWork/BaseRequest.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/NetWork/QVError.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsRankCircleObject.h"
#include "app/UserCards/QVUserCardsRequest.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

std::string argumentText(const std::optional<std::string>& value) { return value ? *value : std::string("(null)"); }

base::ObjectPtr replyBody(const std::shared_ptr<QVSocketIOResponse>& reply) {
    if (!reply || !reply->data) return nullptr;
    return reply->data->objectForKey("body");
}

} // namespace

std::optional<long long> QVUserProfileRequestManager::decimalUserID(std::string_view text) {
    long long value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void QVUserProfileRequestManager::userCardsWithType(std::string_view type, const std::optional<std::string>& userID,
                                                    const std::optional<std::string>& roomID,
                                                    CardCompletion completion) {
    std::optional<base::Error> error;
    if (type != "PeopleLiveCardInfo" && type != "ZamLiveCardInfo")
        error = QVError::errorWithCode(-1, "参数异常(type:" + std::string(type) + ")");
    std::optional<long long> targetId = userID ? decimalUserID(*userID) : std::nullopt;
    if (!targetId) error = QVError::errorWithCode(-1, "参数异常(userID:" + argumentText(userID) + ")");
    if (!roomID) error = QVError::errorWithCode(-1, "参数异常(roomID:" + argumentText(roomID) + ")");
    if (error) {
        if (completion) completion(nullptr, error);
        return;
    }
    auto params = base::Dictionary::make({{"r", base::String::make(*roomID)}, {"ti", base::Number::make(*targetId)}});
    SocketIOCenterUtility::sendEventRequest(
        type, params, [completion = std::move(completion)](const std::shared_ptr<QVSocketIOResponse>& reply) {
            if (!completion) return;
            auto message = reply && reply->message ? std::optional<std::string>(reply->message->utf8()) : std::nullopt;
            if (message && *message == kCardSuccessMessage) {
                auto body = base::as<base::Dictionary>(replyBody(reply));
                completion(QVUserCards::initWithSocketDictionary(body ? body->objectForKey("ci") : nullptr), std::nullopt);
                return;
            }
            if (message && *message == QVSocketIOResponse::kTimeoutMessage)
                message = userCardsLocalized("当前网络不太给力哦，请稍后浏览");
            completion(nullptr, QVError::unknownErrorWithMessage(message ? std::optional<std::string_view>(*message)
                                                                         : std::nullopt));
        });
}

std::shared_ptr<BaseRequest> QVUserProfileRequestManager::userCardsWithUserID(
    const std::optional<std::string>& userID, const std::optional<std::string>& roomID,
    const std::optional<std::string>& podcastID, bool /*isLiveHouse*/, CardSuccess success, Failure failure) {
    std::vector<base::Dictionary::Entry> entries;
    for (const auto& [key, value] : {std::pair<const char*, const std::optional<std::string>*>{"roomId", &roomID},
                                     {"targetUserId", &userID},
                                     {"anchorId", &podcastID}}) {
        if (!*value) break;
        entries.push_back({base::String::make(key), base::String::make(**value)});
    }
    return BaseRequest::sendGetRequestWithMethod(
        "v2/card/get", base::Dictionary::make(std::move(entries)),
        [roomID, success = std::move(success), failure = std::move(failure)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (failure) failure(*error);
                return;
            }
            auto card = QVUserCards::userCardInfoWithDictionary(data);
            if (card->activeDetail) card->activeDetail->roomId = roomID ? base::String::make(*roomID) : nullptr;
            if (success) success(card, data);
        });
}

void QVUserProfileRequestManager::sendRequest(const std::shared_ptr<QVUserCardsRequest>& context,
                                              SendCompletion completion) {
    std::optional<base::Error> invalid = context ? context->validate()
                                                 : QVError::invalidArgumentErrorWithName("context", nullptr, std::nullopt);
    if (invalid) {
        if (completion) completion(std::nullopt, invalid);
        return;
    }
    SocketIOCenterUtility::sendEventRequest(
        context->method, context->parameters,
        [completion = std::move(completion)](const std::shared_ptr<QVSocketIOResponse>& reply) {
            if (!completion) return;
            auto body = base::as<base::Dictionary>(replyBody(reply));
            // No reply in time (or none at all) is a failure, never a silent success.
            if (!reply || reply->status == QVSocketIOResponse::kTimeoutStatus || !body) {
                std::string text(QVSocketIOResponse::kTimeoutMessage);
                completion(text, QVError::errorWithCode(QVSocketIOResponse::kTimeoutStatus, text));
                return;
            }
            ModelValueDictionary values(body);
            auto text = stringForKey(values, "m");
            std::optional<std::string> message = text ? std::optional<std::string>(text->utf8()) : std::nullopt;
            std::int64_t status = integerForKey(values, "cd", 0);
            if (status == 0) {
                completion(message, std::nullopt);
                return;
            }
            completion(message, QVError::errorWithCode(status, message ? std::optional<std::string_view>(*message)
                                                                       : std::nullopt));
        });
}
