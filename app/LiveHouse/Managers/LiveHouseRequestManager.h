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
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
}

class BaseRequest;
class LivingRankUserObject;
class QVImpressionObject;
class QVLHArtistsCardsViewModel;
class QVRecommendObject;
class RoomUserObject;
class RoomUserStatusObject;
class StarInfoObject;
class VoteInfoObject;
class VoteOptionsInfoObject;
class QVLiveStream;
class LiveStreamObject;
class QVRecommendAttentionObject;
class RoomAnchorObject;
class RoomObject;
class RoomUserRoleAndRightObject;
class ShowStatusInfo;
class StreamInfoObject;

inline constexpr std::string_view kAttentionActorNotification = "AttentionActorNotification";
inline constexpr std::string_view kActivitySignKey = "Activity_Sign";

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

    // ---- the statistics service (AppConfig::statisticsHost()) ----
    // A value not given is missing.
    using Text = std::optional<std::string>;
    using Done = std::function<void()>;

    // Play records, raw GETs of "/lr". A missing session, room, user, stream
    // id or play URL (or network type, where the record has one) sends
    // nothing and calls no block. The completion gets no value.
    static void reportMPR(const Text& sessionId, const Text& roomID, const Text& userID, const Text& streamID,
                          const Text& playURL, std::int64_t loadingTime, const Text& netType, Done completion,
                          Failed failed);
    static void reportMPE(const Text& sessionId, const Text& roomID, const Text& userID, const Text& streamID,
                          const Text& playURL, Done completion, Failed failed);
    static void reportCV(const Text& sessionId, const Text& streamID, const Text& roomID, const Text& userID,
                         const Text& playURL, const Text& netType, std::int64_t cbec, Done completion, Failed failed);
    // Sends nothing and calls neither block.
    static void reportPD(const Text& p, const Text& r, const Text& u, const Text& s, const Text& nt,
                         const Text& plAddr, const Text& src, Done completion, Failed failed);
    // The broadcast error record, posted as the form field "params" to
    // "/v1/log/error". Either block may be absent; neither gets a value.
    static void sendErrorLiveReport(const std::shared_ptr<QVLiveStream>& stream, std::uint64_t errorCode,
                                    Done success, Done failed);
    // The broadcast start record: "clientInfo" and "dataInfo" to "/log/client".
    static void sendStartLiveReport(const std::shared_ptr<const base::Dictionary>& clientInfo,
                                    const std::shared_ptr<const base::Dictionary>& dataInfo, Done success,
                                    Done failed);
    // The record sendErrorLiveReport posts (for tests and the session's log).
    static std::shared_ptr<base::Dictionary> errorLiveReportRecord(const std::shared_ptr<QVLiveStream>& stream,
                                                                   std::uint64_t errorCode);
    // The key and value every play record carries for the platform ("iOS").
    static constexpr std::string_view kPlayRecordPlatformKey = "os";
    static constexpr std::string_view kPlayRecordPlatform = "iOS";

    // ---- following ----
    // POST "v2/attention/attios" with room "0"; on success posts
    // "AttentionActorNotification" (object: the user id) before `completion`.
    static void sendAttention(std::string_view userId, std::function<void()> completion, Failed failed);
    // POST "v2/attention/cancel"; on success posts
    // "CancelAttentionActorNotification" (object: the user id) before `completion`.
    static void sendCancelAttention(std::string_view userId, std::function<void()> completion, Failed failed);

    // ---- following from a room and room administration ----
    // POST "v2/attention/attios" with the room; an empty user or room id fails
    // at once (the room's error wins) and sends nothing. On success posts
    // "AttentionActorNotification" before `completion` gets the data.
    static void sendFollowV2RequestWithUserID(std::string_view userId, std::string_view roomId,
                                              Completion<base::ObjectPtr> completion, Failed failed);
    // GET "v1/room/user_status".
    static Request getUserStatus(std::string_view userId, std::string_view rid,
                                 Completion<std::shared_ptr<RoomUserStatusObject>> completion, Failed failed);
    // Durations travel as whole seconds, truncated toward zero.
    static Request sendUserBanSpeak(std::string_view userId, std::string_view rid, double time, Done completion,
                                    Failed failed);
    static Request sendUserUnBanSpeak(std::string_view userId, std::string_view rid, Done completion, Failed failed);
    static Request sendUserKickout(std::string_view userId, std::string_view rid, double time, Done completion,
                                   Failed failed);
    static Request sendUserUnKickout(std::string_view userId, std::string_view rid, Done completion, Failed failed);
    static Request sendUserBecomeAdmin(std::string_view userId, std::string_view rid, Done completion, Failed failed);
    static Request sendUserBecomeLv2Admin(std::string_view userId, std::string_view rid, Done completion,
                                          Failed failed);
    static Request sendUserReleaseAdmin(std::string_view userId, std::string_view rid, Done completion,
                                        Failed failed);
    static Request sendUserKickoutGlobal(std::string_view userId, std::string_view rid, Done completion,
                                         Failed failed);

    // ---- votes, guardians, presence ----
    // GET "v1/vote/list_cons": the votes in reply order, those of status 4 left out.
    static void sendGetVoteList(std::string_view roomId,
                                Completion<std::vector<std::shared_ptr<VoteInfoObject>>> completion, Failed failed);
    // GET "v1/vote/list_options": every option carries the reply's "totalNum".
    static void sendGetVoteOptions(std::int64_t voteId,
                                   Completion<std::vector<std::shared_ptr<VoteOptionsInfoObject>>> completion,
                                   Failed failed);
    static void sendVote(std::string_view roomId, std::int64_t optionId, std::int64_t quantity, Done completion,
                         Failed failed);
    static void sendBuyPatron(std::string_view anchorId, Done completion, Failed failed);
    static void v2BuyPatronsaintWithAnchorID(std::string_view anchorId, std::uint64_t numberOfMonth,
                                             Completion<base::ObjectPtr> completion, Failed failed);
    static void getPatronsaintConfigCompletion(Completion<base::ObjectPtr> completion, Failed failed);
    static void sendGetPatronPrompt(std::string_view roomId, Done completion, Failed failed);
    static void sendPending(std::string_view roomId, Done completion, Failed failed);

    // ---- ranks and artists cards ----
    // Ids that go into a path must be decimal 64-bit integers; another fails
    // at once with the invalid-argument error named "roomID".
    using RankList = std::vector<std::shared_ptr<LivingRankUserObject>>;
    static void sendGetScreenRanking(std::string_view roomId, Completion<RankList> completion, Failed failed);
    static void sendGetAllRanking(std::string_view roomId, Completion<RankList> completion, Failed failed);
    static void getNormalFansRankWithRoomID(std::string_view roomId, Completion<base::ObjectPtr> completion,
                                            Failed failed);
    static void getNormalFansHistoryRankWithAid(std::string_view aid, Completion<base::ObjectPtr> completion,
                                                Failed failed);
    static void getLiveHouseAnchorsRankWithRoomID(std::string_view roomId, Completion<base::ObjectPtr> completion,
                                                  Failed failed);
    static void getLiveHouseFansRankWithRoomID(std::string_view roomId, Completion<base::ObjectPtr> completion,
                                               Failed failed);
    static void getLiveHouseFansHistoryRankWithRoomID(std::string_view roomId, Completion<base::ObjectPtr> completion,
                                                      Failed failed);
    // One view model per card, in reply order, each told whether the
    // operating user may manage it. The user is held weakly: gone by the
    // reply, the cards get none. An empty list fails with "-1" "没有获取到数据".
    using ArtistsCardList = std::vector<std::shared_ptr<QVLHArtistsCardsViewModel>>;
    static void requestArtistsListWithRoomID(std::string_view roomId,
                                             const std::shared_ptr<RoomUserObject>& operationUser,
                                             Completion<ArtistsCardList> completion, Failed failed);

    // ---- recommendations, impressions, activities, show end ----
    static Request sendGetRecommendList(std::string_view aid,
                                        Completion<std::vector<std::shared_ptr<QVRecommendObject>>> completion,
                                        Failed failed);
    static void sendUserImpression(std::string_view imprId, std::string_view aid, Done completion, Failed failed);
    static void sendGetImpression(std::string_view aid, Completion<std::shared_ptr<QVImpressionObject>> completion,
                                  Failed failed);
    // GET "v1/room/ads" with the stored "Activity_Sign" ("-1" when none);
    // stores the new sign and hands "items" to the activity file. "C304" is a
    // success that stores nothing.
    static Request sendGetActivitys(Done completion, Failed failed);
    static void getActivityParametersOfRoom(std::string_view roomId, Completion<base::ObjectPtr> completion,
                                            Failed failed);
    static void sendShareSuccessRequest(std::string_view roomId, std::int64_t type,
                                        Completion<base::ObjectPtr> completion, Failed failed);
    // Room type 8 or 0 only; another type fails at once ("type").
    static void sendGetRoomStateInfo(std::string_view roomId, std::int64_t type,
                                     Completion<base::ObjectPtr> completion, Failed failed);

    // ---- room actions over HTTP and items ----
    static void sendChatMessage(std::string_view roomId, std::string_view message, Done completion, Failed failed);
    static void sendHornMessage(std::string_view roomId, std::string_view message, Done completion, Failed failed);
    static void sendGift(const std::shared_ptr<const base::Dictionary>& parameters, Done completion, Failed failed);
    // Without an item or anchor id sends nothing and calls neither block. The
    // completion gets the remaining amount as a number, or null.
    static void sendPack(const Text& gid, const Text& anchorId, std::string_view rid, std::uint64_t count,
                         Completion<base::ObjectPtr> completion, Failed failed);
    static void getStar(Completion<std::shared_ptr<StarInfoObject>> completion, Failed failed);
    // The completion gets "leftStars" as delivered (null when missing).
    static void sendStar(std::string_view roomId, Completion<base::ObjectPtr> completion, Failed failed);
    static void getMobileRedPacketWithPara(const std::shared_ptr<const base::Dictionary>& parameters,
                                           Completion<base::ObjectPtr> completion, Failed failed);

    // Puts the anchor first in the stored list (no duplicate user id, at most 3).
    static void insertRecommendAttention(const std::shared_ptr<QVRecommendAttentionObject>& entry);
};
