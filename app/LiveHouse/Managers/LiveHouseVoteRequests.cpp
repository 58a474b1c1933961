#include "app/LiveHouse/Managers/LiveHouseRequestHelpers.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Audience/VoteOptionsInfoObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"

namespace lhr = livehouse_requests;

void LiveHouseRequestManager::sendGetVoteList(std::string_view roomId,
                                              Completion<std::vector<std::shared_ptr<VoteInfoObject>>> completion,
                                              Failed failed) {
    lhr::getJson("v1/vote/list_cons", lhr::textParameters({{"roomId", roomId}}),
            [completion = std::move(completion)](const base::ObjectPtr& data) {
                std::vector<std::shared_ptr<VoteInfoObject>> votes;
                if (auto list = base::as<base::Array>(data)) {
                    for (const auto& element : list->objects()) {
                        auto vote = VoteInfoObject::initWithDic(element);
                        if (vote && vote->status != VoteInfoObject::kStatusClosed) votes.push_back(vote);
                    }
                }
                if (completion) completion(votes);
            },
            std::move(failed));
}

void LiveHouseRequestManager::sendGetVoteOptions(
    std::int64_t voteId, Completion<std::vector<std::shared_ptr<VoteOptionsInfoObject>>> completion,
    Failed failed) {
    std::string id = std::to_string(voteId);
    lhr::getJson("v1/vote/list_options", lhr::textParameters({{"voteId", id}}),
            [completion = std::move(completion)](const base::ObjectPtr& data) {
                ModelValueDictionary d(data);
                std::int64_t total = longLongForKey(d, "totalNum", 0);
                std::vector<std::shared_ptr<VoteOptionsInfoObject>> options;
                if (auto list = qv_objectForKey<base::Array>(d, "options")) {
                    for (const auto& element : list->objects()) {
                        auto option = VoteOptionsInfoObject::initWithDic(element);
                        if (!option) continue;
                        option->setTotalNum(total);
                        options.push_back(option);
                    }
                }
                if (completion) completion(options);
            },
            std::move(failed));
}

void LiveHouseRequestManager::sendVote(std::string_view roomId, std::int64_t optionId, std::int64_t quantity,
                                       Done completion, Failed failed) {
    std::string option = std::to_string(optionId);
    std::string count = std::to_string(quantity);
    lhr::postJson("v1/vote/do", lhr::textParameters({{"roomId", roomId}, {"optionId", option}, {"quantity", count}}),
             lhr::deliverNothing(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::sendBuyPatron(std::string_view anchorId, Done completion, Failed failed) {
    lhr::postJson("v1/room/patronsaint/buy", lhr::textParameters({{"anchorId", anchorId}}),
             lhr::deliverNothing(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::v2BuyPatronsaintWithAnchorID(std::string_view anchorId, std::uint64_t numberOfMonth,
                                                           Completion<base::ObjectPtr> completion, Failed failed) {
    std::string months = std::to_string(numberOfMonth);
    lhr::postJson("v2/room/patronsaint/buy", lhr::textParameters({{"anchorId", anchorId}, {"count", months}}),
             lhr::deliver(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::getPatronsaintConfigCompletion(Completion<base::ObjectPtr> completion,
                                                             Failed failed) {
    lhr::postJson("v1/patronsaint/config/get", nullptr, lhr::deliver(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::sendGetPatronPrompt(std::string_view roomId, Done completion, Failed failed) {
    lhr::postJson("v1/room/patronsaint/prompt", lhr::textParameters({{"roomId", roomId}}),
             lhr::deliverNothing(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::sendPending(std::string_view roomId, Done completion, Failed failed) {
    lhr::postJson("v1/room/pending", lhr::textParameters({{"rid", roomId}}), lhr::deliverNothing(std::move(completion)),
             std::move(failed));
}
