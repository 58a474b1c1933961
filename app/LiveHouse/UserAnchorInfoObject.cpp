#include "app/LiveHouse/UserAnchorInfoObject.h"

#include <algorithm>
#include <vector>

#include "app/LiveHouse/UserAnchorFansObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(UserAnchorInfoObject,
                  QV_PROPERTY(aid),
                  QV_PROPERTY(nickName),
                  QV_PROPERTY(fansCount),
                  QV_PROPERTY(anchorLevel),
                  QV_PROPERTY(hasBeans),
                  QV_PROPERTY(needBeans),
                  QV_PROPERTY(allBeans),
                  QV_PROPERTY(firstShowTime),
                  QV_PROPERTY(totalShowSeconds),
                  QV_PROPERTY(nextShowTime),
                  QV_PROPERTY(patrons),
                  QV_PROPERTY(superFans))

namespace {

std::vector<std::shared_ptr<UserAnchorFansObject>> fansIn(const ModelValueDictionary& values, std::string_view key,
                                                          bool& present) {
    std::vector<std::shared_ptr<UserAnchorFansObject>> fans;
    auto list = qv_objectForKey<base::Array>(values, key);
    present = list != nullptr;
    if (!list) return fans;
    for (const auto& entry : *list) {
        if (auto fan = UserAnchorFansObject::initWithDic(entry)) fans.push_back(std::move(fan));
    }
    return fans;
}

std::shared_ptr<base::Array> arrayOf(const std::vector<std::shared_ptr<UserAnchorFansObject>>& fans) {
    std::vector<base::ObjectPtr> objects(fans.begin(), fans.end());
    return base::MutableArray::make(std::move(objects));
}

} // namespace

std::shared_ptr<UserAnchorInfoObject> UserAnchorInfoObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto info = std::make_shared<UserAnchorInfoObject>();
    info->aid = stringForKey(values, "aid");
    info->nickName = stringForKey(values, "nn");
    info->fansCount = static_cast<std::uint32_t>(intForKey(values, "fansNum"));
    info->anchorLevel = static_cast<std::uint32_t>(intForKey(values, "al"));
    info->hasBeans = longLongForKey(values, "hasBeans");
    info->needBeans = longLongForKey(values, "needBean");
    info->allBeans = longLongForKey(values, "allBeans");
    info->firstShowTime = timestampDataForKey(values, "firstShow");
    info->totalShowSeconds = static_cast<std::uint64_t>(longLongForKey(values, "totalSec"));
    info->nextShowTime = timestampDataForKey(values, "nextShow");

    bool present = false;
    auto patrons = fansIn(values, "patrons", present);
    if (present) info->patrons = arrayOf(patrons);
    auto superFans = fansIn(values, "sfans", present);
    if (present) {
        std::stable_sort(superFans.begin(), superFans.end(),
                         [](const auto& a, const auto& b) { return a->fansRank < b->fansRank; });
        info->superFans = arrayOf(superFans);
    }
    return info;
}
