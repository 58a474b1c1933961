#include "app/FansGroup/QVFansGroupRequestManager.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "app/FansGroup/Detail/QVFGCommentPage.h"
#include "app/FansGroup/Detail/QVFGLikePage.h"
#include "app/FansGroup/Detail/QVFGRewardPage.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGPromptInfo.h"
#include "app/FansGroup/Feed/QVFGSinglePicItemPage.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/NetWork/BaseRequest.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace {

using Manager = QVFansGroupRequestManager;
using Params = std::vector<std::pair<std::string_view, std::string>>;

// A required text argument is missing when absent or empty.
bool given(const std::optional<std::string_view>& value) { return value && !value->empty(); }

std::string decimal(std::uint64_t value) { return std::to_string(value); }

// A number's shortest decimal text ("3600" for 3600.0).
std::string decimal(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::shared_ptr<base::Dictionary> parameters(const Params& entries) {
    std::vector<base::Dictionary::Entry> made;
    made.reserve(entries.size());
    for (const auto& [key, value] : entries) made.push_back({base::String::make(key), base::String::make(value)});
    return base::Dictionary::make(std::move(made));
}

// The request's callback: an error goes to `failed`, anything else is
// converted and handed to `completion`. Either block may be empty.
template <typename Completion, typename Convert>
BaseRequest::CompleteBlock reply(Completion completion, Manager::Failed failed, Convert convert) {
    return [completion = std::move(completion), failed = std::move(failed), convert = std::move(convert)](
               const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
        if (error) {
            if (failed) failed(*error);
            return;
        }
        if (completion) completion(convert(data));
    };
}

const auto asData = [](const base::ObjectPtr& data) { return data; };
const auto asItem = [](const base::ObjectPtr& data) { return QVFGFeedItem::itemWithDic(data); };
const auto asMessage = [](const base::ObjectPtr& data) { return QVResponseMessageForData(data); };

Manager::Request getData(std::string_view path, const Params& entries, Manager::DataCompletion completion,
                         Manager::Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(path, parameters(entries),
                                                 reply(std::move(completion), std::move(failed), asData));
}

Manager::Request postData(std::string_view path, const std::shared_ptr<base::Dictionary>& body,
                          Manager::DataCompletion completion, Manager::Failed failed) {
    return BaseRequest::sendPostRequestWithMethod(path, body, reply(std::move(completion), std::move(failed), asData));
}

Params feedListParameters(std::string_view anchorId, const std::optional<std::string_view>& lastId,
                          std::uint64_t pageNo) {
    return {{"aid", std::string(anchorId)},
            {"lid", lastId ? std::string(*lastId) : std::string("-1")},
            {"pageNo", decimal(pageNo)}};
}

} // namespace

Manager::Request QVFansGroupRequestManager::getEnterInfo(std::string_view userId, EnterInfoCompletion completion,
                                                         Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(
        "v1/fw/enter", parameters({{"aid", std::string(userId)}}),
        reply(std::move(completion), std::move(failed),
              [](const base::ObjectPtr& data) { return QVFGEnterInfo::initWithDic(data); }));
}

Manager::Request QVFansGroupRequestManager::getUserRole(std::string_view anchorId, EnterInfoCompletion completion,
                                                        Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(
        "v1/fw/roles", parameters({{"aid", std::string(anchorId)}}),
        reply(std::move(completion), std::move(failed),
              [anchor = std::string(anchorId)](const base::ObjectPtr& data) -> std::shared_ptr<QVFGEnterInfo> {
                  auto dic = base::as<base::Dictionary>(data);
                  if (!dic) return nullptr;
                  auto info = std::make_shared<QVFGEnterInfo>();
                  info->anchorId = anchor;
                  info->role = static_cast<std::uint64_t>(longLongForKey(*dic, "role"));
                  info->allow = static_cast<std::uint64_t>(longLongForKey(*dic, "right"));
                  return info;
              }));
}

Manager::Request QVFansGroupRequestManager::getPromptInfoWithAnchorId(
    std::optional<std::string_view> anchorId, std::function<void(const std::shared_ptr<QVFGPromptInfo>&)> completion,
    Failed failed) {
    if (!given(anchorId)) return nullptr;
    return BaseRequest::sendGetRequestWithMethod(
        "v1/fw/prompt_info", parameters({{"aid", std::string(*anchorId)}}),
        reply(std::move(completion), std::move(failed),
              [](const base::ObjectPtr& data) { return QVFGPromptInfo::initWithDic(data); }));
}

Manager::Request QVFansGroupRequestManager::getFeedList(std::string_view anchorId,
                                                        std::optional<std::string_view> lastFeedId,
                                                        std::uint64_t pageNo, DataCompletion completion,
                                                        Failed failed) {
    return getData("v1/fw/fds", feedListParameters(anchorId, lastFeedId, pageNo), std::move(completion),
                   std::move(failed));
}

Manager::Request QVFansGroupRequestManager::getFeedList2_4(std::string_view anchorId,
                                                           std::optional<std::string_view> lastFeedId,
                                                           std::uint64_t pageNo, DataCompletion completion,
                                                           Failed failed) {
    return getData("v2/fw/fds", feedListParameters(anchorId, lastFeedId, pageNo), std::move(completion),
                   std::move(failed));
}

Manager::Request QVFansGroupRequestManager::getPersonalPage(std::string_view anchorId,
                                                            std::optional<std::string_view> lastFeedId,
                                                            std::uint64_t pageNo, DataCompletion completion,
                                                            Failed failed) {
    return getData("v3/fw/fds", feedListParameters(anchorId, lastFeedId, pageNo), std::move(completion),
                   std::move(failed));
}

Manager::Request QVFansGroupRequestManager::getFeedPicList(
    std::string_view anchorId, std::optional<std::string_view> lastDataId,
    std::function<void(const std::shared_ptr<QVFGSinglePicItemPage>&)> completion, Failed failed) {
    Params entries{{"aid", std::string(anchorId)}, {"lid", lastDataId ? std::string(*lastDataId) : "-1"}};
    return BaseRequest::sendGetRequestWithMethod(
        "v1/fw/fpics", parameters(entries),
        reply(std::move(completion), std::move(failed),
              [](const base::ObjectPtr& data) { return modelWithJSON<QVFGSinglePicItemPage>(data); }));
}

Manager::Request QVFansGroupRequestManager::getFeedDetail(std::optional<std::string_view> feedId,
                                                          std::uint64_t feedType, ItemCompletion completion,
                                                          Failed failed) {
    Params entries{{"eid", feedId ? std::string(*feedId) : std::string()}, {"etype", decimal(feedType)}};
    return BaseRequest::sendGetRequestWithMethod("v1/fw/feed_detail", parameters(entries),
                                                 reply(std::move(completion), std::move(failed), asItem));
}

Manager::Request QVFansGroupRequestManager::getDetailItemsWithClass(const base::Class* pageClass,
                                                                    std::optional<std::string_view> bid,
                                                                    std::uint64_t type,
                                                                    std::optional<std::string_view> anchorId,
                                                                    std::optional<std::string_view> lastId,
                                                                    PageCompletion completion, Failed failed) {
    if (!pageClass || !given(bid) || !given(anchorId) || !given(lastId)) return nullptr;
    std::string_view path;
    base::ObjectPtr (*makePage)(const base::ObjectPtr&) = nullptr;
    if (pageClass == &QVFGLikePage::classObject()) {
        path = "v1/fw/scan_likes";
        makePage = [](const base::ObjectPtr& data) -> base::ObjectPtr { return QVFGLikePage::pageWithDic(data); };
    } else if (pageClass == &QVFGCommentPage::classObject()) {
        path = "v1/fw/scan_comments";
        makePage = [](const base::ObjectPtr& data) -> base::ObjectPtr { return QVFGCommentPage::pageWithDic(data); };
    } else if (pageClass == &QVFGRewardPage::classObject()) {
        path = "v1/fw/scan_sponsor";
        makePage = [](const base::ObjectPtr& data) -> base::ObjectPtr { return QVFGRewardPage::pageWithDic(data); };
    } else {
        return nullptr;
    }
    Params entries{{"bid", std::string(*bid)},
                   {"aid", std::string(*anchorId)},
                   {"lid", std::string(*lastId)},
                   {"type", decimal(type)}};
    return BaseRequest::sendGetRequestWithMethod(path, parameters(entries),
                                                 reply(std::move(completion), std::move(failed), makePage));
}

Manager::Request QVFansGroupRequestManager::getCommentsWithFid(
    std::optional<std::string_view> feedId, std::function<void(const std::shared_ptr<QVFGCommentPage>&)> completion,
    Failed failed) {
    if (!given(feedId)) return nullptr;
    return BaseRequest::sendGetRequestWithMethod(
        "v1/fw/all_comments", parameters({{"fid", std::string(*feedId)}}),
        reply(std::move(completion), std::move(failed),
              [](const base::ObjectPtr& data) { return QVFGCommentPage::pageWithDic(data); }));
}

Manager::Request QVFansGroupRequestManager::doLikeWithAnchorId(std::optional<std::string_view> anchorId,
                                                               std::optional<std::string_view> bid,
                                                               std::uint64_t type, DataCompletion completion,
                                                               Failed failed) {
    if (!given(anchorId) || !given(bid)) return nullptr;
    return postData("v1/fw/pub_like",
                    parameters({{"aid", std::string(*anchorId)}, {"bid", std::string(*bid)}, {"type", decimal(type)}}),
                    std::move(completion), std::move(failed));
}

Manager::Request QVFansGroupRequestManager::doCommentWithAnchorId(
    std::optional<std::string_view> anchorId, std::optional<std::string_view> bid, std::uint64_t type,
    std::optional<std::string_view> content, std::optional<std::string_view> toUser, DataCompletion completion,
    Failed failed) {
    if (!given(anchorId) || !given(bid) || !given(content)) return nullptr;
    Params entries{{"aid", std::string(*anchorId)},
                   {"bid", std::string(*bid)},
                   {"type", decimal(type)},
                   {"content", std::string(*content)}};
    if (given(toUser)) entries.emplace_back("toUser", std::string(*toUser));
    return postData("v1/fw/pub_com", parameters(entries), std::move(completion), std::move(failed));
}

Manager::Request QVFansGroupRequestManager::deleteFeedWithBid(std::optional<std::string_view> bid, std::uint64_t type,
                                                              DataCompletion completion, Failed failed) {
    if (!given(bid)) return nullptr;
    return postData("v1/fw/del_f", parameters({{"bid", std::string(*bid)}, {"type", decimal(type)}}),
                    std::move(completion), std::move(failed));
}

Manager::Request QVFansGroupRequestManager::deleteCommentWithId(std::optional<std::string_view> commentId,
                                                                std::optional<std::string_view> anchorId,
                                                                DataCompletion completion, Failed failed) {
    if (!given(commentId) || !given(anchorId)) return nullptr;
    return postData("v1/fw/del_c", parameters({{"comId", std::string(*commentId)}, {"aid", std::string(*anchorId)}}),
                    std::move(completion), std::move(failed));
}

Manager::Request QVFansGroupRequestManager::kickoutUser(std::optional<std::string_view> userId,
                                                        std::optional<std::string_view> anchorId, double seconds,
                                                        DataCompletion completion, Failed failed) {
    // Not "> 0" alone: NaN and infinity name no length of time.
    if (!given(userId) || !given(anchorId) || !std::isfinite(seconds) || seconds <= 0) return nullptr;
    return postData("v1/fw/kick_out",
                    parameters({{"tid", std::string(*userId)}, {"aid", std::string(*anchorId)}, {"t", decimal(seconds)}}),
                    std::move(completion), std::move(failed));
}

Manager::Request QVFansGroupRequestManager::doRewardToFeed(std::optional<std::string_view> feedId, std::int64_t count,
                                                           MessageCompletion completion, Failed failed) {
    if (!given(feedId)) return nullptr;
    return BaseRequest::sendPostRequestWithMethod(
        "v1/sponsor", parameters({{"fid", std::string(*feedId)}, {"q", std::to_string(count)}}),
        reply(std::move(completion), std::move(failed), asMessage));
}

Manager::Request QVFansGroupRequestManager::doThanksToReward(std::optional<std::string_view> rewardId,
                                                             std::optional<std::string_view> feedId, std::uint64_t code,
                                                             MessageCompletion completion, Failed failed) {
    if (!given(rewardId) || !given(feedId)) return nullptr;
    return BaseRequest::sendPostRequestWithMethod(
        "v1/fw/sponsor_back",
        parameters({{"srid", std::string(*rewardId)}, {"code", decimal(code)}, {"fid", std::string(*feedId)}}),
        reply(std::move(completion), std::move(failed), asMessage));
}

Manager::Request QVFansGroupRequestManager::getRewardPriceWithCompletion(
    std::function<void(const std::optional<std::int64_t>&)> completion, Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(
        "v1/sponsor/pr", base::Dictionary::make(),
        reply(std::move(completion), std::move(failed), [](const base::ObjectPtr& data) -> std::optional<std::int64_t> {
            auto dic = base::as<base::Dictionary>(data);
            if (!dic || !dic->objectForKey("price")) return std::nullopt;
            return static_cast<std::int64_t>(longLongForKey(*dic, "price"));
        }));
}

Manager::Request QVFansGroupRequestManager::doCheckin(std::optional<std::string_view> anchorId,
                                                      ItemCompletion completion, Failed failed) {
    if (!given(anchorId)) return nullptr;
    return BaseRequest::sendPostRequestWithMethod("v1/fw/check_in", parameters({{"aid", std::string(*anchorId)}}),
                                                  reply(std::move(completion), std::move(failed), asItem));
}

Manager::Request QVFansGroupRequestManager::checkinWithPodcastID_V2(std::string_view anchorId,
                                                                    DataCompletion completion, Failed failed) {
    return postData(kQVFansGroupCheckinPath, parameters({{"aid", std::string(anchorId)}}), std::move(completion),
                    std::move(failed));
}

Manager::Request QVFansGroupRequestManager::checkinDataWithPodcastID_V1(std::string_view anchorId, std::int64_t,
                                                                        DataCompletion completion, Failed failed) {
    return getData(kQVFansGroupCheckinDataPath, {{"aid", std::string(anchorId)}}, std::move(completion),
                   std::move(failed));
}

Manager::Request QVFansGroupRequestManager::sendMood(std::string_view mood, std::string_view anchorId,
                                                     std::string_view moodId, DataCompletion completion,
                                                     Failed failed) {
    auto body = base::Dictionary::make({{"content", base::String::make(mood)}});
    auto entries = base::Dictionary::make({{"aid", base::String::make(anchorId)},
                                           {"moodId", base::String::make(moodId)},
                                           {kQVRequestPostBodyKey, body}});
    return postData("v1/fw/send/mood", entries, std::move(completion), std::move(failed));
}
