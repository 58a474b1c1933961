#pragma once

// The room HTTP API: one class operation per request. Each sends through
// BaseRequest and hands the reply (as a model where said) to the caller's
// completion, or the request's error unchanged to `failed`, on the main
// thread. A block not given is skipped. Operations a screen cancels return
// the running request.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

class BaseRequest;
class LiveStreamObject;
class QVRecommendAttentionObject;
class RoomAnchorObject;
class RoomObject;
class RoomUserRoleAndRightObject;
class ShowStatusInfo;
class StreamInfoObject;

class LiveHouseRequestManager {
public:
    LiveHouseRequestManager() = delete;

    using Request = std::shared_ptr<BaseRequest>;
    using Failed = std::function<void(const base::Error&)>;
    template <class T>
    using Completion = std::function<void(const T&)>;

    static constexpr std::size_t kRecommendAttentionLimit = 3;

    // GET "v1/tj_a"; an empty room id fails at once without sending.
    static void sendTj_aRequest(std::string_view roomId, Completion<base::ObjectPtr> completion, Failed failed);
    // GET "v1/room/show_status".
    static void getShowStatus(std::string_view roomId, Completion<std::shared_ptr<ShowStatusInfo>> completion,
                              Failed failed);
    // GET "v1/room/enter".
    static Request sendGetEnterRoomNotice(std::string_view roomId, std::function<void()> completion, Failed failed);
    // The three room profiles: they also set the current user's coins and
    // record the anchor among the recently visited ones.
    static Request getShowProfile(std::string_view roomId, Completion<std::shared_ptr<RoomObject>> completion,
                                  Failed failed);
    static Request getMobileProfile(std::string_view roomId, Completion<std::shared_ptr<RoomObject>> completion,
                                    Failed failed);
    static Request getLiveHouseProfile(std::string_view roomId, std::int64_t operationType,
                                       Completion<std::shared_ptr<RoomObject>> completion, Failed failed);
    // GET "v1/room/roles_rights".
    static Request getLiveHouseUserRoleAndRight(std::string_view roomId,
                                                Completion<std::shared_ptr<RoomUserRoleAndRightObject>> completion,
                                                Failed failed);
    // GET "v1/room/user": the anchor's id as text, or nothing. An empty room
    // id sends nothing and calls neither block.
    static void getAnchorIDWithRoomID(std::string_view roomId, Completion<std::optional<std::string>> completion,
                                      Failed failed);
    // GET "v1/anchor/get".
    static void getAnchorInfo(std::string_view anchorId, Completion<std::shared_ptr<RoomAnchorObject>> completion,
                              Failed failed);
    // GET "v1/room/exchange": the room to switch to, as decimal text.
    static void sendExchangeRoom(std::string_view roomId, Completion<std::string> completion, Failed failed);
    // Raw GET "<gate>/<roomId>": the chat server's "host" ("" when the reply
    // lacks it), or nothing when the reply is not a JSON object.
    static Request getImAddressByGate(std::string_view gate, std::string_view roomId,
                                      Completion<std::optional<std::string>> completion, Failed failed);
    // GET "v2/stream/get": the live-house stream.
    static Request getLiveStream(std::string_view roomId, Completion<std::shared_ptr<LiveStreamObject>> completion,
                                 Failed failed);
    // Raw GET of the stream's play-list resolver: a new stream object with
    // the FLV audio-and-video entry of the wanted definition (else the last).
    static Request getLiveStreamV2(const std::shared_ptr<StreamInfoObject>& stream,
                                   Completion<std::shared_ptr<StreamInfoObject>> completion, Failed failed);

    // Puts the anchor first in the stored list (no duplicate user id, at most 3).
    static void insertRecommendAttention(const std::shared_ptr<QVRecommendAttentionObject>& entry);
};
