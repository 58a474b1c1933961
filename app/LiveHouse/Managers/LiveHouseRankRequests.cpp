#include "app/LiveHouse/Managers/LiveHouseRequestHelpers.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVLHArtistsCardsViewModel.h"
#include "platform/base/Array.h"

namespace lhr = livehouse_requests;

namespace {

void sendRankListRequest(std::string_view pattern, std::string_view roomId,
                         LiveHouseRequestManager::Completion<LiveHouseRequestManager::RankList> completion,
                         LiveHouseRequestManager::Failed failed) {
    auto id = lhr::pathId(roomId);
    if (!id) {
        if (failed) failed(lhr::badArgument("roomID", roomId));
        return;
    }
    lhr::getJson(lhr::withId(pattern, *id), nullptr,
            [completion = std::move(completion)](const base::ObjectPtr& data) {
                LiveHouseRequestManager::RankList ranks;
                if (auto list = base::as<base::Array>(data)) {
                    for (const auto& element : list->objects()) ranks.push_back(LivingRankUserObject::initWithDic(element));
                }
                if (completion) completion(ranks);
            },
            std::move(failed));
}

} // namespace

void LiveHouseRequestManager::sendGetScreenRanking(std::string_view roomId, Completion<RankList> completion,
                                                   Failed failed) {
    sendRankListRequest("v1/room/%@/screen_ranking", roomId, std::move(completion), std::move(failed));
}

void LiveHouseRequestManager::sendGetAllRanking(std::string_view roomId, Completion<RankList> completion,
                                                Failed failed) {
    sendRankListRequest("v1/room/%@/all_ranking", roomId, std::move(completion), std::move(failed));
}

void LiveHouseRequestManager::getNormalFansRankWithRoomID(std::string_view roomId,
                                                          Completion<base::ObjectPtr> completion, Failed failed) {
    auto id = lhr::pathId(roomId);
    if (!id) {
        if (failed) failed(lhr::badArgument("roomID", roomId));
        return;
    }
    lhr::getJson(lhr::withId("v1/room/%@/screen_ranking", *id), nullptr, lhr::deliver(std::move(completion)), std::move(failed));
}

void LiveHouseRequestManager::getNormalFansHistoryRankWithAid(std::string_view aid,
                                                              Completion<base::ObjectPtr> completion, Failed failed) {
    lhr::getJson("v1/room/rank/consume", lhr::textParameters({{"aid", aid}}), lhr::deliver(std::move(completion)),
            std::move(failed));
}

void LiveHouseRequestManager::getLiveHouseAnchorsRankWithRoomID(std::string_view roomId,
                                                                Completion<base::ObjectPtr> completion,
                                                                Failed failed) {
    lhr::getJson("v1/lh/multi/anchorsRank", lhr::textParameters({{"roomId", roomId}}), lhr::deliver(std::move(completion)),
            std::move(failed));
}

void LiveHouseRequestManager::getLiveHouseFansRankWithRoomID(std::string_view roomId,
                                                             Completion<base::ObjectPtr> completion, Failed failed) {
    lhr::getJson("v1/lh/multi/fansRank", lhr::textParameters({{"roomId", roomId}}), lhr::deliver(std::move(completion)),
            std::move(failed));
}

void LiveHouseRequestManager::getLiveHouseFansHistoryRankWithRoomID(std::string_view roomId,
                                                                    Completion<base::ObjectPtr> completion,
                                                                    Failed failed) {
    lhr::getJson("v1/lh/multi/fansHistoryRank", lhr::textParameters({{"roomId", roomId}}), lhr::deliver(std::move(completion)),
            std::move(failed));
}

void LiveHouseRequestManager::requestArtistsListWithRoomID(std::string_view roomId,
                                                           const std::shared_ptr<RoomUserObject>& operationUser,
                                                           Completion<ArtistsCardList> completion, Failed failed) {
    BaseRequest::sendGetRequestWithMethod(
        "v2/card/multisend", lhr::textParameters({{"roomId", roomId}}),
        [user = std::weak_ptr<RoomUserObject>(operationUser), completion = std::move(completion),
         failed = std::move(failed)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                     const std::optional<base::Error>& error) {
            auto list = base::as<base::Array>(data);
            if (list && list->count() == 0) {
                if (failed) failed(errorWithCode("-1", "没有获取到数据"));
                return;
            }
            if (error) {
                if (failed) failed(*error);
                return;
            }
            ArtistsCardList cards;
            auto operating = user.lock();
            if (list) {
                for (const auto& element : list->objects()) {
                    auto viewModel =
                        QVLHArtistsCardsViewModel::viewModelWithModel(QVLHArtistsCards::userCardInfoWithDictionary(element));
                    viewModel->setIsAdminsWithOperationUser(operating);
                    cards.push_back(std::move(viewModel));
                }
            }
            if (completion) completion(cards);
        });
}
