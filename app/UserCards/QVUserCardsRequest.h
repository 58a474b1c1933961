#pragma once

// One room administration action of a user card as a socket request: the
// room type, the event and its parameters. The constructors name the event
// by room type (show room 0, phone broadcast 8; the live house has none);
// validate() checks a context before it is sent. The server decides whether
// the action is allowed: the card's menu is only a convenience.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
}

class QVUserCardsRequest : public base::Object {
    QV_CLASS(QVUserCardsRequest, base::Object)
public:
    static constexpr std::uint64_t kRoomTypeShow = 0;
    static constexpr std::uint64_t kRoomTypeLiveHouse = 3;
    static constexpr std::uint64_t kRoomTypeMobile = 8;
    // What an unknown card kind maps to (fails validation as unsigned).
    static constexpr std::int64_t kRoomTypeUnknown = -999;

    std::uint64_t roomType = 0;
    std::string method;  // empty: no event for this action in this room type
    std::shared_ptr<base::Dictionary> parameters;

    // The card kind's room type: "ZamLiveCardInfo" 0, "PeopleLiveCardInfo" 8,
    // "RMRoomTypeLiveHouse" 3, anything else -999.
    static std::uint64_t roomTypeWithCardType(std::string_view cardType);

    // Ban ("dt" seconds) and its lifting.
    static std::shared_ptr<QVUserCardsRequest> unSpeakingContextWithType(std::uint64_t roomType,
                                                                         const std::optional<std::string>& userID,
                                                                         std::int64_t seconds);
    static std::shared_ptr<QVUserCardsRequest> speakingContextWithType(std::uint64_t roomType,
                                                                       const std::optional<std::string>& userID);
    // Kick out of the room ("dt" seconds) and its lifting.
    static std::shared_ptr<QVUserCardsRequest> kickContextWithType(std::uint64_t roomType,
                                                                   const std::optional<std::string>& userID,
                                                                   std::int64_t seconds);
    static std::shared_ptr<QVUserCardsRequest> unkickContextWithType(std::uint64_t roomType,
                                                                     const std::optional<std::string>& userID);
    // Kick out site-wide.
    static std::shared_ptr<QVUserCardsRequest> kickInQuenVarContextWithType(std::uint64_t roomType,
                                                                            const std::optional<std::string>& userID);
    // Room administrators of level "lv" (show rooms only).
    static std::shared_ptr<QVUserCardsRequest> adminContextWithType(std::uint64_t roomType,
                                                                    const std::optional<std::string>& userID,
                                                                    std::int64_t level);
    static std::shared_ptr<QVUserCardsRequest> unadminContextWithType(std::uint64_t roomType,
                                                                      const std::optional<std::string>& userID);
    // Forces the anchor off the air; "rs" only for a reason that is not empty.
    static std::shared_ptr<QVUserCardsRequest> forceStopContextWithType(std::uint64_t roomType,
                                                                        const std::optional<std::string>& userID,
                                                                        std::string_view reason);

    // The first failed check (room type, method, parameters) as an
    // invalid-argument error; none when the context may be sent.
    std::optional<base::Error> validate() const;

    // The durations offered for bans and kicks, and the reasons for a forced stop.
    struct Duration {
        const char* title;
        std::int64_t seconds;
    };
    static const std::vector<Duration>& durations();
    static const std::vector<std::string>& forceStopReasons();

    std::string description() const override;
};
