#include "app/FansGroup/Feed/QVFGFeedItem.h"

#include <algorithm>
#include <cstdint>

#include "app/BaseUI/BaseCellTypeRegistry.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Invocation.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGFeedItem)

namespace {

// Written only while the program loads.
BaseCellTypeRegistry& feedItemRegistry() {
    static BaseCellTypeRegistry registry;
    return registry;
}

// A type past the signed range is never registered (the table keys signed types).
bool fitsRegistry(std::uint64_t type) { return type <= static_cast<std::uint64_t>(INT64_MAX); }

constexpr std::int64_t kDataTLive = 14;

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> feedItemModels(const base::ObjectPtr& json) {
    auto models = modelArrayWithClassJson(&T::classObject(), json);
    if (!models) return std::nullopt;
    std::vector<std::shared_ptr<T>> list;
    list.reserve(models->count());
    for (std::size_t i = 0; i < models->count(); ++i) {
        if (auto model = base::as<T>(models->objectAtIndex(i))) list.push_back(std::move(model));
    }
    return list;
}

} // namespace

void QVFGFeedItem::registClass(const base::Class* cls, std::uint64_t type) {
    if (fitsRegistry(type)) feedItemRegistry().registClass(cls, static_cast<std::int64_t>(type));
}

const base::Class* QVFGFeedItem::classForType(std::uint64_t type) {
    return fitsRegistry(type) ? feedItemRegistry().classForType(static_cast<std::int64_t>(type)) : nullptr;
}

bool QVFGFeedItem::isKnownType(std::uint64_t type) { return classForType(type) != nullptr; }

std::map<std::string, const base::Class*> QVFGFeedItem::classDic() { return feedItemRegistry().classDic(); }

std::shared_ptr<QVFGFeedItem> QVFGFeedItem::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;

    // Entries that carry "dataT" are live shows (14) or photo/text posts.
    std::uint64_t feedType = 0;
    if (d.objectForKey("dataT"))
        feedType = integerForKey(d, "dataT") == kDataTLive ? kTypeLive : kTypeNormal;
    else
        feedType = static_cast<std::uint64_t>(static_cast<std::int64_t>(intForKey(d, "type")));

    const base::Class* cls = classForType(feedType);
    if (!cls) return nullptr;
    // The kind's own parse, registered as its class method "itemWithDic:".
    base::ObjectPtr receiver = cls->self();
    if (!receiver) return nullptr;
    auto made = base::invoke(*receiver, "itemWithDic:", {dic});
    if (!made.ok()) return nullptr;
    auto item = base::as<QVFGFeedItem>(made.value());
    if (!item) return nullptr;

    item->type = feedType;
    item->dataT = static_cast<std::uint64_t>(integerForKey(d, "dataT"));
    item->timestamp = longLongForKey(d, "tt");
    item->fid = stringForKey(d, "fid");
    item->bid = stringForKey(d, "bid");
    item->aid = stringForKey(d, "aid");
    item->rid = stringForKey(d, "roomId");
    if (!item->bid) item->bid = stringForKey(d, "gid");

    item->likes = feedItemModels<QVFGLikeItem>(d.objectForKey("lcs"));
    item->rewards = feedItemModels<QVFGRewardItem>(d.objectForKey("sps"));
    item->setRewardRank(feedItemModels<QVFGRewardItem>(d.objectForKey("spl")));
    return item;
}

void QVFGFeedItem::setRewardRank(std::optional<std::vector<std::shared_ptr<QVFGRewardItem>>> rank) {
    rewardRank_ = std::move(rank);
    if (!rewardRank_) return;
    std::stable_sort(rewardRank_->begin(), rewardRank_->end(), [](const auto& a, const auto& b) {
        if (!a || !b) return static_cast<bool>(a) && !b;
        if (a->count != b->count) return a->count > b->count;
        return a->timestamp > b->timestamp;
    });
}
