#include "app/FansGroup/QVCommunityMedalRankObject.h"

#include "app/FansGroup/QVCommunityMedalManager.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityMedalRankObject,
                  QV_PROPERTY(userName, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_PROPERTY(experience),
                  QV_PROPERTY(rank),
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(medalId, base::attr::copy),
                  QV_PROPERTY(activeStage, base::attr::copy),
                  QV_PROPERTY(medalType),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::string QVCommunityMedalRankObject::rightDesc() const {
    return ToolsHelper::shortPrice(experience) + (medalType == ConsumeRank ? "星币" : "活跃值");
}

std::shared_ptr<base::String> QVCommunityMedalRankObject::url() const {
    if (!medalId || medalId->utf8() == "-1") return nullptr;
    return QVCommunityMedalManager::getMedalImageUrl(medalId);
}

std::shared_ptr<base::Dictionary> QVCommunityMedalRankObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"userName", base::String::make("un")},
        {"level", base::String::make("le")},
        {"experience", base::String::make("exp")},
        {"medalId", base::String::make("medal")},
        {"activeStage", base::String::make("as")},
    });
}
