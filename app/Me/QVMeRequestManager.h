#pragma once

// The Me tab's road to the API. Each call takes the caller's parameters as
// they are, returns the started request (to keep and cancel), and runs
// exactly one of its callbacks once, on the main thread; either may be empty.
// A failure changes nothing and posts nothing. A reply whose data has an
// unexpected shape is no error: the success callback gets null (pages,
// earnings), a page without rows (browse history) or the unchanged summary.

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Error.h"

namespace base {
class Dictionary;
}

class BaseRequest;
class MeAttentionModel;
class MeHomeModel;
class MeYeEearnModel;
class SetBlackModel;

class QVMeRequestManager {
public:
    QVMeRequestManager() = delete;

    using Failed = std::function<void(const base::Error&)>;
    using Parameters = std::shared_ptr<const base::Dictionary>;
    using Request = std::shared_ptr<BaseRequest>;
    using Done = std::function<void()>;
    using PageSuccess = std::function<void(const std::shared_ptr<MeAttentionModel>&)>;
    using EarningsRows = std::vector<std::shared_ptr<MeYeEearnModel>>;
    // Null when the reply has no "rank".
    using EarningsSuccess = std::function<void(const std::shared_ptr<EarningsRows>&)>;

    // GET "v2/mine/get_u": the reply's "info" refreshes the shared summary
    // (keys it lacks are cleared); success always gets the shared summary.
    static Request getMeParam(const Parameters& parameters,
                              std::function<void(const std::shared_ptr<MeHomeModel>&)> success, Failed failed);
    // GET "v2/anchors/get" {fanId, pageNo, limit}: a page, null when the data is not a dictionary.
    static Request getAttentionListParam(const Parameters& parameters, PageSuccess success, Failed failed);
    // GET "v1/fans/get" {anchorId, pageNo, limit}: as above.
    static Request getFansListParam(const Parameters& parameters, PageSuccess success, Failed failed);
    // GET "v3/user/visit_history" {anchorId, pageNo, limit}: the data is an
    // array of rows; always a new page (no rows for any other data, page numbers 0).
    static Request getBrowsedListParam(const Parameters& parameters, PageSuccess success, Failed failed);
    // GET "v1/earn/yestoday" and "v1/earn/total" {userId}: the "rank" rows.
    static Request getYeEarningsParam(const Parameters& parameters, EarningsSuccess success, Failed failed);
    static Request getTotalEarningsParam(const Parameters& parameters, EarningsSuccess success, Failed failed);
    // POST "v1/attention/att" {id}: the "dataList" entries; then, with
    // parameters, posts "AttentionActorNotification" (object: the "id").
    static Request attentionParam(const Parameters& parameters,
                                  std::function<void(const std::shared_ptr<std::vector<std::shared_ptr<MeAttentionModel>>>&)>
                                      completion,
                                  Failed failed);
    // POST "v2/attention/cancel" {id, rid "0"}; then, with parameters, posts
    // "CancelAttentionActorNotification" (object: the "id").
    static Request cancelAttentionParam(const Parameters& parameters, Done completion, Failed failed);
    // POST "v1/user/set_sign" {sign}: the current profile's introduction becomes the sent text.
    static Request setSignParam(const Parameters& parameters, Done completion, Failed failed);
    // POST "v1/user/change_name" {nickName}: the current profile's username becomes the sent text.
    static Request setNickParam(const Parameters& parameters, Done completion, Failed failed);
    // GET "v1/user/set_fanauth" {flag "1" hides / "0" shows, userId}.
    static Request setAttentionPrivacy(const Parameters& parameters, Done completion, Failed failed);
    // GET "v1/fan/black/list" {fanId, pageNo, limit}: a page, null when the data is not a dictionary.
    static Request getBlackListParam(const Parameters& parameters,
                                     std::function<void(const std::shared_ptr<SetBlackModel>&)> success, Failed failed);
    // POST "v1/fan/black/delete" {userId, targetUser}.
    static Request removeOutBlackParam(const Parameters& parameters, Done completion, Failed failed);
};
