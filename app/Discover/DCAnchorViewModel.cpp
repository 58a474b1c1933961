#include "app/Discover/DCAnchorViewModel.h"

#include "app/Discover/RankActorObject.h"
#include "app/Discover/UserVisitHistoryObject.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"

namespace {
std::string dcText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }
}  // namespace

std::shared_ptr<DCAnchorViewModel> DCAnchorViewModel::make(const base::ObjectPtr& entry, std::int64_t now) {
    auto actor = RankActorObject::initWithDic(entry);
    if (!actor) return nullptr;
    HomeRequestManager::resetRanActorObjectTime(*actor, now);
    auto cover = stringForKey(entry, "cover");
    return make(actor, cover && !cover->utf8().empty() ? cover->utf8() : dcText(actor->faceUrl));
}

std::shared_ptr<DCAnchorViewModel> DCAnchorViewModel::make(const std::shared_ptr<RankActorObject>& actor,
                                                           const std::string& cover) {
    if (!actor) return nullptr;
    auto model = std::make_shared<DCAnchorViewModel>();
    model->fill(actor, cover);
    return model;
}

std::shared_ptr<DCAnchorViewModel> DCAnchorViewModel::make(const std::shared_ptr<UserVisitHistoryObject>& visit) {
    if (!visit) return nullptr;
    auto actor = std::make_shared<RankActorObject>();
    actor->anchorId = visit->anchorId;
    actor->nickName = visit->nickName;
    actor->faceUrl = visit->faceUrl;
    actor->anchorLevel = visit->anchorLevel;
    actor->roomId = visit->roomId;
    actor->isLiving = visit->isLiving;
    actor->link = visit->link;
    actor->nextShow = visit->nextShow;
    actor->nextShowString = visit->nextShowAttributedString;
    auto model = make(actor, std::string());
    // A visit record carries no fan count: the row says none rather than "粉丝 0".
    if (model) model->fansText_.clear();
    return model;
}

void DCAnchorViewModel::fill(const std::shared_ptr<RankActorObject>& actor, const std::string& cover) {
    actor_ = actor;
    anchorId_ = dcText(actor->anchorId);
    roomId_ = dcText(actor->roomId);
    name_ = dcText(actor->nickName);
    avatarURL_ = dcText(actor->faceUrl);
    coverURL_ = cover.empty() ? avatarURL_ : cover;
    anchorLevel_ = actor->anchorLevel;
    fansText_ = "粉丝 " + ToolsHelper::shortFansCount(actor->fansCount);
    living_ = actor->isLiving;
    phone_ = actor->roomType == kPhoneRoomType;
    if (living_) {
        auto text = typeset::AttributedString::make("直播中");
        text->setForegroundColor({0, text->length()}, gfx::Color::fromRgb(0xFF4E7A));
        statusText_ = text;
    } else if (actor->nextShowString) {
        statusText_ = actor->nextShowString;
    }
}
