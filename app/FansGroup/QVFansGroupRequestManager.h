#pragma once

// The fans-group HTTP API, one class operation per request; replies and
// errors come back on the main thread. Each returns the request (kept by the
// screen to cancel it), or null when a required argument is missing: then
// nothing is sent and neither block runs. Server codes reach `failed` as the
// request layer makes them ("error_code", "error_msg"); the server decides
// every right, count and balance.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Class;
}
class BaseRequest;
class QVFGCommentPage;
class QVFGEnterInfo;
class QVFGFeedItem;
class QVFGPromptInfo;
class QVFGSinglePicItemPage;

class QVFansGroupRequestManager {
public:
    QVFansGroupRequestManager() = delete;

    using Request = std::shared_ptr<BaseRequest>;
    using Failed = std::function<void(const base::Error&)>;
    // The reply's data as it came.
    using DataCompletion = std::function<void(const base::ObjectPtr&)>;
    // The server's message that came with the reply (nothing when none).
    using MessageCompletion = std::function<void(const std::optional<std::string>&)>;
    using EnterInfoCompletion = std::function<void(const std::shared_ptr<QVFGEnterInfo>&)>;
    using ItemCompletion = std::function<void(const std::shared_ptr<QVFGFeedItem>&)>;

    // GET "v1/fw/enter" with "aid": the record (null when the data is not a dictionary).
    static Request getEnterInfo(std::string_view userId, EnterInfoCompletion completion, Failed failed);
    // GET "v1/fw/roles": a record holding only the anchor id, "role" and "right"
    // (null when the data is not a dictionary).
    static Request getUserRole(std::string_view anchorId, EnterInfoCompletion completion, Failed failed);
    // GET "v1/fw/prompt_info"; needs the anchor id.
    static Request getPromptInfoWithAnchorId(std::optional<std::string_view> anchorId,
                                             std::function<void(const std::shared_ptr<QVFGPromptInfo>&)> completion,
                                             Failed failed);

    // GET "v1/fw/fds", "v2/fw/fds", "v3/fw/fds" with "aid", "lid" ("-1" without
    // a last feed id) and "pageNo": the raw reply, from which callers build a
    // feed page off the main thread.
    static Request getFeedList(std::string_view anchorId, std::optional<std::string_view> lastFeedId,
                               std::uint64_t pageNo, DataCompletion completion, Failed failed);
    static Request getFeedList2_4(std::string_view anchorId, std::optional<std::string_view> lastFeedId,
                                  std::uint64_t pageNo, DataCompletion completion, Failed failed);
    static Request getPersonalPage(std::string_view anchorId, std::optional<std::string_view> lastFeedId,
                                   std::uint64_t pageNo, DataCompletion completion, Failed failed);
    // GET "v1/fw/fpics" with "aid" and "lid" ("-1" without a last picture id).
    static Request getFeedPicList(std::string_view anchorId, std::optional<std::string_view> lastDataId,
                                  std::function<void(const std::shared_ptr<QVFGSinglePicItemPage>&)> completion,
                                  Failed failed);
    // GET "v1/fw/feed_detail" with "eid" ("" without a feed id) and "etype".
    static Request getFeedDetail(std::optional<std::string_view> feedId, std::uint64_t feedType,
                                 ItemCompletion completion, Failed failed);

    // One page of a post's likes, comments or sponsorships: GET
    // "v1/fw/scan_likes", "v1/fw/scan_comments" or "v1/fw/scan_sponsor" by
    // the page class (QVFGLikePage, QVFGCommentPage, QVFGRewardPage) with
    // "bid", "aid", "lid" (the caller sends "-1" for the first page) and
    // "type". The completion receives that class's page of the reply (null
    // when it makes none). Null, nothing sent and no block run, for another
    // class or without bid, anchor id or last id: the caller shows that as a
    // failed load, never as one still running.
    using PageCompletion = std::function<void(const base::ObjectPtr& page)>;
    static Request getDetailItemsWithClass(const base::Class* pageClass, std::optional<std::string_view> bid,
                                           std::uint64_t type, std::optional<std::string_view> anchorId,
                                           std::optional<std::string_view> lastId, PageCompletion completion,
                                           Failed failed);
    // GET "v1/fw/all_comments" with "fid": the post's header with every
    // comment as a comment page (null when the data makes none); needs the feed id.
    static Request getCommentsWithFid(std::optional<std::string_view> feedId,
                                      std::function<void(const std::shared_ptr<QVFGCommentPage>&)> completion,
                                      Failed failed);

    // POST "v1/fw/pub_like"; needs anchor and business id.
    static Request doLikeWithAnchorId(std::optional<std::string_view> anchorId, std::optional<std::string_view> bid,
                                      std::uint64_t type, DataCompletion completion, Failed failed);
    // POST "v1/fw/pub_com"; needs anchor id, business id and text; "toUser"
    // only when not empty. The data carries "id" and "tt" of the comment.
    static Request doCommentWithAnchorId(std::optional<std::string_view> anchorId, std::optional<std::string_view> bid,
                                         std::uint64_t type, std::optional<std::string_view> content,
                                         std::optional<std::string_view> toUser, DataCompletion completion,
                                         Failed failed);
    // POST "v1/fw/del_f"; needs the business id.
    static Request deleteFeedWithBid(std::optional<std::string_view> bid, std::uint64_t type, DataCompletion completion,
                                     Failed failed);
    // POST "v1/fw/del_c" with "comId" and "aid"; needs both.
    static Request deleteCommentWithId(std::optional<std::string_view> commentId,
                                       std::optional<std::string_view> anchorId, DataCompletion completion,
                                       Failed failed);
    // POST "v1/fw/kick_out" with "tid", "aid" and "t" (seconds); needs both ids
    // and a time above 0.
    static Request kickoutUser(std::optional<std::string_view> userId, std::optional<std::string_view> anchorId,
                               double seconds, DataCompletion completion, Failed failed);

    // POST "v1/sponsor" with "fid" and "q"; needs the feed id. Hands over the
    // server's message, not the data ("COIN_INNEED" reaches `failed`).
    static Request doRewardToFeed(std::optional<std::string_view> feedId, std::int64_t count,
                                  MessageCompletion completion, Failed failed);
    // POST "v1/fw/sponsor_back" with "srid", "code" and "fid"; needs both ids.
    static Request doThanksToReward(std::optional<std::string_view> rewardId, std::optional<std::string_view> feedId,
                                    std::uint64_t code, MessageCompletion completion, Failed failed);
    // GET "v1/sponsor/pr": the reply's "price" (nothing when the data lacks it).
    static Request getRewardPriceWithCompletion(std::function<void(const std::optional<std::int64_t>&)> completion,
                                                Failed failed);

    // POST "v1/fw/check_in"; needs the anchor id: the reply as a feed item.
    static Request doCheckin(std::optional<std::string_view> anchorId, ItemCompletion completion, Failed failed);
    // POST "v2/fw/check_in": the raw reply (the day's board).
    static Request checkinWithPodcastID_V2(std::string_view anchorId, DataCompletion completion, Failed failed);
    // GET "v1/fw/check_in/all": the raw reply; the limit is not sent.
    static Request checkinDataWithPodcastID_V1(std::string_view anchorId, std::int64_t limit,
                                               DataCompletion completion, Failed failed);
    // POST "v1/fw/send/mood" with "aid" and "moodId", the text as the body's "content".
    static Request sendMood(std::string_view mood, std::string_view anchorId, std::string_view moodId,
                            DataCompletion completion, Failed failed);
};

// The app's named paths of the daily check-in and of the check-in calendar.
inline constexpr std::string_view kQVFansGroupCheckinPath = "v2/fw/check_in";
inline constexpr std::string_view kQVFansGroupCheckinDataPath = "v1/fw/check_in/all";
