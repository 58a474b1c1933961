// The live-house room's audience and vote pages: their slots in the tab
// container, what the room feeds them and how it answers their calls.
#include <mutex>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowModel.h"
#include "app/Room/Audience/QVContributeRankModels.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Error.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"

void RMLivehouseViewController::registerTabPages() {
    static std::once_flag once;
    std::call_once(once, [] {
        QVRoomTabContainerView::setPageMaker(QVRoomTabContainerView::Audience,
                                             [](const gfx::Rect& frame, bool) { return QVAudienceView::create(frame); });
        QVRoomTabContainerView::setPageMaker(QVRoomTabContainerView::Vote,
                                             [](const gfx::Rect& frame, bool) { return VoteMainView::create(frame); });
    });
}

std::shared_ptr<QVAudienceView> RMLivehouseViewController::audienceView() const {
    return tabContainerView_ ? std::dynamic_pointer_cast<QVAudienceView>(tabContainerView_->fansView()) : nullptr;
}

std::shared_ptr<VoteMainView> RMLivehouseViewController::voteMainView() const {
    return tabContainerView_ ? std::dynamic_pointer_cast<VoteMainView>(tabContainerView_->voteView()) : nullptr;
}

// The container hands its pages an untyped delegate; the room names itself to the two it knows.
void RMLivehouseViewController::attachTabPages() {
    auto self = selfPtr();
    if (auto audience = audienceView()) audience->setDelegate(std::static_pointer_cast<QVAudienceViewDelegate>(self));
    if (auto vote = voteMainView()) vote->setDelegate(std::static_pointer_cast<VoteMainViewDelegate>(self));
}

void RMLivehouseViewController::giveRoomToAudience() {
    auto audience = audienceView();
    if (!audience) return;
    auto guardians = base::MutableArray::make();
    for (const auto& guardian : patronus_)
        if (guardian) guardians->addObject(guardian);
    audience->setPatronusArray(guardians);
    audience->setLiveHouseObject(room());
}

std::shared_ptr<QVAudienceAnchorRankShowModel> RMLivehouseViewController::anchorRankModelWithData(const base::ObjectPtr& data) {
    auto model = QVAudienceAnchorRankShowModel::withData(data);
    if (!model || !model->rank || model->rank->count() == 0) return nullptr;
    return model;
}

// Only a rank with anchors is an answer; a failure goes to the page's failure block.
void RMLivehouseViewController::sendRequestOfAnchorRankWithSuccess(AnchorRankSuccess success, AnchorRankFailed failed) {
    LiveHouseRequestManager::getLiveHouseAnchorsRankWithRoomID(
        RMRoomViewController::roomID(),
        [success = std::move(success)](const base::ObjectPtr& data) {
            auto model = anchorRankModelWithData(data);
            if (model && success) success(model);
        },
        [failed = std::move(failed)](const base::Error& error) {
            if (failed) failed(error);
        });
}

void RMLivehouseViewController::audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr&,
                                                                                             const base::ObjectPtr& item,
                                                                                             std::uint64_t index) {
    auto anchor = base::as<QVAudienceAnchorRankShowItem>(item);
    if (!anchor || !anchor->anchorId) return;
    audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(anchor->anchorId->utf8(), static_cast<std::int64_t>(index));
}

void RMLivehouseViewController::audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr&,
                                                                                             const base::ObjectPtr& item) {
    std::int64_t userId = 0;
    if (auto giver = base::as<QVLiveHouseAllContributeRankItem>(item)) userId = giver->userId;
    else if (auto consumer = base::as<QVNormalAllContributeRankModel>(item)) userId = consumer->userId;
    else return;
    audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(std::to_string(userId));
}

void RMLivehouseViewController::audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr&,
                                                                                         const base::ObjectPtr& item) {
    auto user = base::as<OnlineUserObject>(item);
    if (!user || !user->userId) return;
    audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(user->userId->utf8(), user->isLogined);
}
