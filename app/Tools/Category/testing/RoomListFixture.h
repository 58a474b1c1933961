#pragma once

// A room-list reply as the server sends it, and the models it maps to: the
// shared fixture of the model mapper's tests and benchmark.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

namespace qv::testing {

// Models of the room list that forward copying, hashing and equality to the
// mapper, as app models do.
class RoomListModel : public base::Object {
    QV_CLASS(RoomListModel, base::Object)
public:
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    base::ObjectPtr copy() const override;
    std::string description() const override;
};

class RoomListMedal : public RoomListModel {
    QV_CLASS(RoomListMedal, RoomListModel)
public:
    std::int32_t medalId = 0; // "id"
    std::shared_ptr<base::String> name;
    std::int32_t level = 0;

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};

class RoomListUser : public RoomListModel {
    QV_CLASS(RoomListUser, RoomListModel)
public:
    std::int64_t uid = 0;
    std::shared_ptr<base::String> nickName;
    std::shared_ptr<base::String> avatar;
    std::int32_t level = 0;
    std::int8_t gender = 0;
    bool verified = false;
    std::shared_ptr<base::String> signature;
    std::int64_t fansCount = 0; // often sent as text
};

class RoomListItem : public RoomListModel {
    QV_CLASS(RoomListItem, RoomListModel)
public:
    std::int64_t roomId = 0; // "id"
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> cover;
    std::int32_t onlineCount = 0; // "online"
    bool isLive = false;          // "live"
    double hotScore = 0;          // "hot"
    std::int64_t startTime = 0;   // "start_time", milliseconds
    std::shared_ptr<base::String> city;
    std::shared_ptr<base::String> distance;
    std::shared_ptr<base::String> streamUrl; // "stream_url"
    std::int32_t roomType = 0;               // "type", a number or its text
    std::shared_ptr<base::Array> tags;
    std::shared_ptr<base::String> badge; // usually null
    std::int64_t shareCount = 0;         // "share_count", text
    std::shared_ptr<RoomListUser> anchor;
    std::shared_ptr<base::Array> medals; // of RoomListMedal

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass();
};

// A JSON array of `count` room-list items with a realistic mix of fields:
// 64-bit ids, Chinese text and emoji, escapes, numbers sent as text, nulls,
// nested anchors and medal lists. The same seed gives the same text.
std::string makeRoomListJson(std::size_t count, std::uint64_t seed = 20240607);

} // namespace qv::testing
