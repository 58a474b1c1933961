#include "app/FansGroup/QVComunityRankCircleObject.h"

#include <string>

#include "app/FansGroup/Community/CommunityText.h"
#include "app/FansGroup/QVCommunityActiveStageObject.h"
#include "app/FansGroup/QVCommunityMedalManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(QVComunityRankCircleObject,
                  QV_PROPERTY(stageName, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_PROPERTY(rank),
                  QV_PROPERTY(currentExperience),
                  QV_PROPERTY(startExperience),
                  QV_PROPERTY(endExperience),
                  QV_PROPERTY(medalId, base::attr::copy),
                  QV_PROPERTY(isFans),
                  QV_PROPERTY(stage),
                  QV_PROPERTY(nextStage),
                  QV_PROPERTY(roomId, base::attr::copy),
                  QV_PROPERTY(type))

namespace {

void rankCircleFillCommon(QVComunityRankCircleObject& circle, const ModelValueDictionary& values) {
    circle.level = longLongForKey(values, "ul", 0);
    circle.rank = longLongForKey(values, "rk", 0);
    circle.currentExperience = longLongForKey(values, "ue", 0);
    circle.startExperience = longLongForKey(values, "se", 0);
    circle.endExperience = longLongForKey(values, "ee", 0);
    circle.medalId = base::String::make(std::to_string(longLongForKey(values, "mi", 0)));
}

} // namespace

std::shared_ptr<QVComunityRankCircleObject> QVComunityRankCircleObject::initWithUserCardsActiveDictionary(
    const base::ObjectPtr& dictionary) {
    auto circle = std::make_shared<QVComunityRankCircleObject>();
    circle->type = 1;
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return circle;
    rankCircleFillCommon(*circle, values);
    circle->stage = longLongForKey(values, "us", 1);
    circle->nextStage = longLongForKey(values, "ns", 1);
    circle->stageName = stringForKey(values, "sn");
    circle->isFans = longLongForKey(values, "isF", 0) != 0;
    return circle;
}

std::shared_ptr<QVComunityRankCircleObject> QVComunityRankCircleObject::initWithUserCardsConsumerDictionary(
    const base::ObjectPtr& dictionary) {
    auto circle = std::make_shared<QVComunityRankCircleObject>();
    circle->type = 0;
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return circle;
    rankCircleFillCommon(*circle, values);
    return circle;
}

namespace {

bool rankCircleSignedIn() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

std::string rankCircleLocalized(std::string_view text) {
    if (auto bundle = base::Bundle::main()) return bundle->localizedString(text, "", "QuenVar");
    return std::string(text);
}

std::vector<std::shared_ptr<QVCommunityActiveStageObject>> rankCircleStages(const std::shared_ptr<base::String>& roomId) {
    std::vector<std::shared_ptr<QVCommunityActiveStageObject>> out;
    if (!roomId || roomId->utf8().empty()) return out;
    auto list = UserGlobalSetting::medalStageArray(roomId->utf8(), QVCommunityActiveStageObject::archivedListClasses());
    if (!list) return out;
    for (std::size_t i = 0; i < list->count(); ++i) {
        if (auto stage = base::as<QVCommunityActiveStageObject>(list->objectAtIndex(i))) out.push_back(stage);
    }
    return out;
}

std::string rankCircleName(const std::shared_ptr<QVCommunityActiveStageObject>& stage) {
    return stage && stage->stageName ? stage->stageName->utf8() : std::string();
}

} // namespace

std::string QVComunityRankCircleObject::currentStageName() const {
    if (stageName && !stageName->utf8().empty()) return stageName->utf8();
    auto stages = rankCircleStages(roomId);
    for (const auto& entry : stages)
        if (entry->stage == stage) return rankCircleName(entry);
    if (!stages.empty()) return rankCircleName(stages.front());
    return "普通";
}

std::string QVComunityRankCircleObject::nextStageName() const {
    for (const auto& entry : rankCircleStages(roomId))
        if (entry->stage == nextStage) return rankCircleName(entry);
    return currentStageName();
}

std::string QVComunityRankCircleObject::title() const { return type == 0 ? "消费" : currentStageName(); }

std::string QVComunityRankCircleObject::bottomTitle() const {
    if (type == 0) {
        if (!rankCircleSignedIn()) return "登录开启消费等级";
        return rank > 0 ? "消费排名" + std::to_string(rank) : "消费排名";
    }
    if (!isFans) return "关注开启活跃等级";
    return rank > 0 ? "活跃排名" + std::to_string(rank) : "活跃排名";
}

std::shared_ptr<base::String> QVComunityRankCircleObject::url() const {
    return QVCommunityMedalManager::getMedalImageUrl(medalId);
}

std::string QVComunityRankCircleObject::rankText() const {
    if (type == 0 && !rankCircleSignedIn()) return rankCircleLocalized("登录开启");
    if (type == 1 && !isFans) return rankCircleLocalized("关注开启");
    if (rank >= 1 && rank <= 100) return "第" + std::to_string(rank) + "名";
    return rankCircleLocalized("100+");
}

double QVComunityRankCircleObject::progress() const {
    // The differences of server values may not fit 64 bits; their sizes always do unsigned.
    if (endExperience <= startExperience || currentExperience < startExperience) return 0;
    const auto span = base::distance(endExperience, startExperience);
    const auto gained = base::distance(currentExperience, startExperience);
    return static_cast<double>(gained) / static_cast<double>(span);
}

std::uint64_t QVComunityRankCircleObject::status() const {
    if (level < 0 || (level == 0 && currentExperience == startExperience)) return 0;
    if (level == 0 && currentExperience > startExperience) return 1;
    return 2;
}

gfx::Color QVComunityRankCircleObject::fillColor() const {
    return status() == 2 ? gfx::Color::fromRgb(0xFDF9EE, 0.9) : gfx::Color::fromRgb(0xFAFAFA, 0.9);
}

gfx::Color QVComunityRankCircleObject::backGroundStrokeColor() const {
    if (status() != 2) return gfx::Color::fromRgb(0xF2F2F2);
    return type == 0 ? gfx::Color::fromRgb(0xF6EBD0) : gfx::Color::fromRgb(0xE9F2D4);
}

gfx::Color QVComunityRankCircleObject::progressStrokeColor() const {
    if (status() == 0) return gfx::Color::fromRgb(0xAEAEAE);
    return type == 0 ? gfx::Color::fromRgb(0xF39400) : gfx::Color::fromRgb(0x8BC44A);
}

// ---- Replies and pushes of the community panel

void QVComunityRankCircleObject::updateGoldByDic(const base::ObjectPtr& data) {
    auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(data), "body");
    if (!body) return;
    if (auto rs = body->objectForKey("rs")) updateGoldByBody(rs);
}

void QVComunityRankCircleObject::updateGoldByBody(const base::ObjectPtr& body) {
    const ModelValueDictionary values(body);
    if (!values.get()) return;
    rankCircleFillCommon(*this, values);
}

void QVComunityRankCircleObject::updateActiveByDic(const base::ObjectPtr& data) {
    auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(data), "body");
    if (!body) return;
    if (auto rs = body->objectForKey("rs")) updateActiveByBody(rs);
}

void QVComunityRankCircleObject::updateActiveByBody(const base::ObjectPtr& body) {
    const ModelValueDictionary values(body);
    if (!values.get()) return;
    rankCircleFillCommon(*this, values);
    stage = longLongForKey(values, "us", 1);
    nextStage = longLongForKey(values, "ns", 1);
    stageName = stringForKey(values, "sn");
    isFans = boolForKey(values, "isF", false);
}

void QVComunityRankCircleObject::initActiveStageArray(const base::ObjectPtr& data) {
    const ModelValueDictionary values(data);
    if (!values.get()) return;
    roomId = base::String::make(std::to_string(longLongForKey(values, "roomid", 0)));
    auto body = qv_objectForKey<base::Dictionary>(values, "body");
    auto rs = body ? qv_objectForKey<base::Dictionary>(ModelValueDictionary(body), "rs") : nullptr;
    auto list = rs ? qv_objectForKey<base::Array>(ModelValueDictionary(rs), "sgs") : nullptr;
    if (!list) return;
    std::vector<base::ObjectPtr> stages;
    for (const auto& element : *list) {
        if (auto entry = modelWithDictionary<QVCommunityActiveStageObject>(element)) stages.push_back(entry);
    }
    UserGlobalSetting::setMedalStageArray(base::MutableArray::make(std::move(stages)), roomId->utf8());
}

void QVComunityRankCircleObject::updateActiveStageArray(const base::ObjectPtr& body) {
    auto renamed = modelWithDictionary<QVCommunityActiveStageObject>(body);
    if (!renamed || !roomId || roomId->utf8().empty()) return;
    auto stages = rankCircleStages(roomId);
    bool changed = false;
    for (const auto& entry : stages) {
        if (entry->stage != renamed->stage) continue;
        entry->stageName = renamed->stageName;
        changed = true;
        break;
    }
    if (!changed) return;
    std::vector<base::ObjectPtr> kept(stages.begin(), stages.end());
    UserGlobalSetting::setMedalStageArray(base::MutableArray::make(std::move(kept)), roomId->utf8());
}

std::shared_ptr<typeset::AttributedString> QVComunityRankCircleObject::toast() const {
    const std::string amount = ToolsHelper::shortPrice(base::saturatingSub(endExperience, currentExperience));
    if (type != 0) {
        if (!isFans) return typeset::AttributedString::make("关注播客开启你的活跃等级");
        if (status() == 0) return typeset::AttributedString::make("做任务点亮你的活跃等级");
        if (endExperience < currentExperience) return typeset::AttributedString::make("已达到当前最高级别");
        const std::string next = nextStageName() + "LV" + std::to_string(base::saturatingAdd(level, std::int64_t{1}));
        auto text = typeset::AttributedString::make("还需" + amount + "活跃值升级" + next);
        communityColorFirst(*text, next, gfx::Color::fromRgb(0x8BC44A));
        return text;
    }
    if (!rankCircleSignedIn()) return typeset::AttributedString::make("登录开启你的消费等级");
    if (status() == 0) return typeset::AttributedString::make("消费星币点亮你的消费等级");
    if (endExperience < currentExperience) return typeset::AttributedString::make("已达到当前最高级别");
    const std::string next = "消费LV" + std::to_string(base::saturatingAdd(level, std::int64_t{1}));
    auto text = typeset::AttributedString::make("还需" + amount + "星币升级" + next);
    communityColorFirst(*text, next, gfx::Color::fromRgb(0xF39700));
    return text;
}
