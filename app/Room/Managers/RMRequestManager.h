#pragma once

// The viewer's own actions in a show room (type 0) or phone broadcast
// (type 8), sent as socket.io requests over the room connection. Each
// operation checks its input and the open room first: a failed check calls
// `failed` at once (a zero like count calls nothing) and returns false; else
// the event goes out and true is returned. A reply of status 0 is success,
// any other fails with the reply's message. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

class RMRequestManager {
public:
    RMRequestManager() = delete;

    using Done = std::function<void()>;
    using Failed = std::function<void(const base::Error&)>;
    // The catalogue's gift object (a GiftObject), null when the catalogue
    // lacks the gift.
    using GiftCompletion = std::function<void(const base::ObjectPtr& gift)>;

    // What the catalogue knows of a gift id: its object and price (0 when
    // unknown, so nothing is deducted).
    struct CatalogueGift {
        base::ObjectPtr gift;
        std::uint64_t price = 0;
    };
    using GiftLookup = std::function<CatalogueGift(std::string_view giftId)>;
    // Gifts are looked up through this: by default in the catalogue that
    // GiftCacheManager keeps on disk; null restores that default.
    static void setGiftLookup(GiftLookup lookup);

    static constexpr std::uint64_t kHornPrice = 2000;

    // A chat line ("Chat", or "PeopleLiveChat" in a type-8 room) or a paid
    // horn ("GoldHorn"), at most weighted length 50.
    static bool sendChatMessage(std::string_view text, bool isDanmaku, Done completion, Failed failed);
    // "SendGift" (show room) and "PeopleLiveSendGift" (phone broadcast). A
    // cost (catalogue price times count) past what a balance can hold is
    // refused before sending with "余额不足".
    static bool sendGift(std::string_view giftId, std::uint64_t count, std::string_view toUser,
                         GiftCompletion completion, Failed failed);
    static bool sendGift4People(std::string_view giftId, std::uint64_t count, std::string_view toUser,
                                GiftCompletion completion, Failed failed);
    static bool sendStarWithCount(std::uint64_t count, Done completion, Failed failed);
    static bool sendLikeWithCount(std::uint64_t count, Done completion, Failed failed);
    // One like claiming a bonus; both values travel unchanged.
    static bool sendLikeWithBonusID(const base::ObjectPtr& bonusId, const base::ObjectPtr& bonusType,
                                    Done completion, Failed failed);
};
