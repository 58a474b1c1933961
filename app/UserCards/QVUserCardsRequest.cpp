#include "app/UserCards/QVUserCardsRequest.h"

#include "app/NetWork/QVError.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVUserCardsRequest)

namespace {

struct EventNames {
    const char* show;
    const char* mobile;  // null: no phone-broadcast event
};

std::shared_ptr<QVUserCardsRequest> cardRequest(std::uint64_t roomType, EventNames names,
                                                const std::optional<std::string>& userID) {
    auto context = std::make_shared<QVUserCardsRequest>();
    context->roomType = roomType;
    if (roomType == QVUserCardsRequest::kRoomTypeShow) context->method = names.show;
    else if (roomType == QVUserCardsRequest::kRoomTypeMobile && names.mobile) context->method = names.mobile;
    context->parameters = base::Dictionary::make();
    if (userID) context->parameters = base::Dictionary::make({{"ti", base::String::make(*userID)}});
    return context;
}

void addParameter(QVUserCardsRequest& context, std::string_view key, base::ObjectPtr value) {
    std::vector<base::Dictionary::Entry> entries;
    context.parameters->enumerateKeysAndObjects([&](const base::ObjectPtr& k, const base::ObjectPtr& v, bool&) {
        entries.push_back({k, v});
    });
    entries.push_back({base::String::make(key), std::move(value)});
    context.parameters = base::Dictionary::make(std::move(entries));
}

} // namespace

std::uint64_t QVUserCardsRequest::roomTypeWithCardType(std::string_view cardType) {
    if (cardType == "ZamLiveCardInfo") return kRoomTypeShow;
    if (cardType == "PeopleLiveCardInfo") return kRoomTypeMobile;
    if (cardType == "RMRoomTypeLiveHouse") return kRoomTypeLiveHouse;
    return static_cast<std::uint64_t>(kRoomTypeUnknown);
}

std::shared_ptr<QVUserCardsRequest> QVUserCardsRequest::unSpeakingContextWithType(
    std::uint64_t roomType, const std::optional<std::string>& userID, std::int64_t seconds) {
    auto context = cardRequest(roomType, {"ZamLiveCardBan", "PeopleLiveCardBan"}, userID);
    addParameter(*context, "dt", base::Number::make(static_cast<long long>(seconds)));
    return context;
}

std::shared_ptr<QVUserCardsRequest> QVUserCardsRequest::speakingContextWithType(
    std::uint64_t roomType, const std::optional<std::string>& userID) {
    return cardRequest(roomType, {"ZamLiveCardUnBan", "PeopleLiveCardUnBan"}, userID);
}

std::shared_ptr<QVUserCardsRequest> QVUserCardsRequest::kickContextWithType(std::uint64_t roomType,
                                                                            const std::optional<std::string>& userID,
                                                                            std::int64_t seconds) {
    auto context = cardRequest(roomType, {"ZamLiveCardKick", "PeopleLiveCardKick"}, userID);
    addParameter(*context, "dt", base::Number::make(static_cast<long long>(seconds)));
    return context;
}

std::shared_ptr<QVUserCardsRequest> QVUserCardsRequest::unkickContextWithType(
    std::uint64_t roomType, const std::optional<std::string>& userID) {
    return cardRequest(roomType, {"ZamLiveCardUnKick", "PeopleLiveCardUnKick"}, userID);
}

std::shared_ptr<QVUserCardsRequest> QVUserCardsRequest::kickInQuenVarContextWithType(
    std::uint64_t roomType, const std::optional<std::string>& userID) {
    return cardRequest(roomType, {"ZamLiveCardKickAll", "PeopleLiveCardKickAll"}, userID);
}

std::shared_ptr<QVUserCardsRequest> QVUserCardsRequest::adminContextWithType(std::uint64_t roomType,
                                                                             const std::optional<std::string>& userID,
                                                                             std::int64_t level) {
    auto context = cardRequest(roomType, {"ZamLiveCardAddManager", nullptr}, userID);
    addParameter(*context, "lv", base::Number::make(static_cast<long long>(level)));
    return context;
}

std::shared_ptr<QVUserCardsRequest> QVUserCardsRequest::unadminContextWithType(
    std::uint64_t roomType, const std::optional<std::string>& userID) {
    return cardRequest(roomType, {"ZamLiveCardCancleManager", nullptr}, userID);
}

std::shared_ptr<QVUserCardsRequest> QVUserCardsRequest::forceStopContextWithType(
    std::uint64_t roomType, const std::optional<std::string>& userID, std::string_view reason) {
    auto context = cardRequest(roomType, {"ZamLiveCardForceStop", "PeopleLiveCardForceStop"}, userID);
    if (!reason.empty()) addParameter(*context, "rs", base::String::make(reason));
    return context;
}

std::optional<base::Error> QVUserCardsRequest::validate() const {
    if (roomType != kRoomTypeShow && roomType != kRoomTypeLiveHouse && roomType != kRoomTypeMobile) {
        return QVError::invalidArgumentErrorWithName("roomType", base::Number::make(static_cast<unsigned long long>(roomType)),
                                                     std::nullopt);
    }
    if (method.empty()) return QVError::invalidArgumentErrorWithName("method", base::Null::null(), std::nullopt);
    if (!parameters || parameters->empty()) {
        return QVError::invalidArgumentErrorWithName("parameters", parameters, std::nullopt);
    }
    return std::nullopt;
}

const std::vector<QVUserCardsRequest::Duration>& QVUserCardsRequest::durations() {
    static const std::vector<Duration> list{{"10分钟", 600}, {"30分钟", 1800}, {"1小时", 3600}, {"1天", 86400}};
    return list;
}

const std::vector<std::string>& QVUserCardsRequest::forceStopReasons() {
    static const std::vector<std::string> list{"性诱惑性暗示表演", "红外线摄像头效果", "综合形象不符合平台要求",
                                               "着装过于暴露身体", "吸烟或饮酒",         "辱骂他人"};
    return list;
}

std::string QVUserCardsRequest::description() const {
    return "<QVUserCardsRequest roomType=" + std::to_string(roomType) + " method=" + method +
           " parameters=" + (parameters ? parameters->description() : std::string("(null)")) + ">";
}
