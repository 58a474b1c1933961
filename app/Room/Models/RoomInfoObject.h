#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class String;
} // namespace base

// The room itself, from the "room" block of a room profile.
class RoomInfoObject : public base::Object {
    QV_CLASS(RoomInfoObject, base::Object)
public:
    std::shared_ptr<base::String> roomID;    // "id"
    std::shared_ptr<base::String> notice;    // "notice"
    std::shared_ptr<base::String> theme;     // "theme"
    std::shared_ptr<base::String> showID;    // "showId"
    std::uint64_t type = 0;                  // "type"; 3 is a live house
    std::shared_ptr<base::Array> rollMsg;    // "rollMsg", as sent
    std::shared_ptr<base::String> imAddress; // "im", later the resolved chat server
    std::shared_ptr<base::String> roomToken; // "token"
    std::shared_ptr<base::String> gate;      // "gate"
    std::int64_t pendPrice = 0;              // "pendPrice"
    bool sendGift = false;                   // "sendGift"
    std::int64_t lhType = 0;                 // "lhType"
    bool ucShow = false;                     // "ucShow"
    bool hotShow = false;                    // "hotShow"
    bool fansRankShow = false;               // "fansRankShow"
    bool anchorRankShow = false;             // "anchorRankShow"
    bool showOrder = false;                  // "showOrder"
    std::int64_t status = 0;                 // "status"
    std::int64_t uv = 0;                     // "uvTotal"
    std::int64_t popularityNum = 0;          // "popularityNum"

    // Never null: a missing or non-dictionary value gives an empty part.
    static std::shared_ptr<RoomInfoObject> initWithDic(const base::ObjectPtr& dictionary);
};
