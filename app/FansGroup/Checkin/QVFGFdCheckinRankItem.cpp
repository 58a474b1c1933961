#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"

#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace {

// Seven rows from the server's list: missing, non-array values and elements
// that are no dictionary become empty records.
std::vector<std::shared_ptr<QVFGCheckinUserRank>> buildRankList(const base::Dictionary& d, std::string_view key,
                                                             std::int64_t sType) {
    std::vector<std::shared_ptr<QVFGCheckinUserRank>> rows;
    auto list = d.objectForKeyAs<base::Array>(key);
    for (std::size_t i = 0; i < QVFGFdCheckinRankItem::kListRows; ++i) {
        std::shared_ptr<QVFGCheckinUserRank> row;
        if (list && i < list->count()) row = QVFGCheckinUserRank::itemWithDic(list->objectAtIndex(i));
        if (!row) row = std::make_shared<QVFGCheckinUserRank>();
        row->sType = sType;
        row->rank = i + 1;
        row->type = i < 3 ? QVFGCheckinUserRank::kTypeTall : QVFGCheckinUserRank::kTypeShort;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::shared_ptr<base::String> rankTextCopy(const std::shared_ptr<base::String>& text) {
    return text ? base::String::make(text->utf8()) : nullptr;
}

// Marks the viewer's row at `position`, or appends a fresh record of the
// viewer in seventh place after the dot row; answers whether the row is in place.
bool placeRankViewer(std::vector<std::shared_ptr<QVFGCheckinUserRank>>& rows, std::int64_t position,
                 const QVFGCheckinViewer& viewer, const std::function<void(QVFGCheckinUserRank&)>& fillOwn) {
    if (position == 0) return false;
    const auto count = static_cast<std::int64_t>(rows.size());
    if (position >= 1 && position <= count) {
        rows[static_cast<std::size_t>(position - 1)]->isInRank = true;
        return true;
    }
    rows[5]->type = QVFGCheckinUserRank::kTypeDot;
    auto own = std::make_shared<QVFGCheckinUserRank>();
    own->sType = rows[6]->sType;
    own->type = QVFGCheckinUserRank::kTypeShort;
    own->isInRank = true;
    own->rank = position > 0 ? static_cast<std::uint64_t>(position) : 0;
    own->uid = rankTextCopy(viewer.uid);
    own->name = rankTextCopy(viewer.name);
    own->avatarURL = rankTextCopy(viewer.avatarURL);
    own->level = viewer.level;
    fillOwn(*own);
    rows[6] = std::move(own);
    return false;
}

// The viewer's row of a list, or null when the viewer has none.
QVFGCheckinUserRank* rankViewerRow(std::vector<std::shared_ptr<QVFGCheckinUserRank>>& rows) {
    for (auto& row : rows)
        if (row && row->isInRank) return row.get();
    return nullptr;
}

} // namespace

QV_REGISTER_CLASS(QVFGFdCheckinRankItem,
                  QV_CLASS_METHOD_AS(itemWithDic, "itemWithDic:"),
                  QV_PROPERTY(dRank),
                  QV_PROPERTY(dCount),
                  QV_PROPERTY(dTime),
                  QV_PROPERTY(mCount),
                  QV_PROPERTY(mRank),
                  QV_PROPERTY(isInDayRank),
                  QV_PROPERTY(isInMonthRank))
QV_FG_FEED_ITEM(QVFGFdCheckinRankItem, QVFGFeedItem::kTypeCheckinRank);

std::shared_ptr<QVFGFdCheckinRankItem> QVFGFdCheckinRankItem::itemWithDic(const base::ObjectPtr& dic) {
    return itemWithViewer(dic, QVFGCheckinViewer::forParse());
}

std::shared_ptr<QVFGFdCheckinRankItem> QVFGFdCheckinRankItem::itemWithViewer(const base::ObjectPtr& dic,
                                                                             const QVFGCheckinViewer& viewer) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    auto item = std::make_shared<QVFGFdCheckinRankItem>();
    item->mCount = intForKey(*dictionary, "mcc");
    item->fillFromDic(*dictionary, viewer);
    return item;
}

void QVFGFdCheckinRankItem::fillFromDic(const base::Dictionary& d, const QVFGCheckinViewer& viewer) {
    dRank = static_cast<std::uint32_t>(intForKey(d, "dr"));
    dCount = static_cast<std::uint32_t>(intForKey(d, "dc"));
    dTime = longLongForKey(d, "cd");
    mRank = intForKey(d, "mr");
    timestamp = longLongForKey(d, "tt");
    dUsers = buildRankList(d, "day", 0);
    mUsers = buildRankList(d, "month", 1);
    const std::int64_t time = dTime;
    const std::int64_t days = mCount;
    isInDayRank = placeRankViewer(dUsers, static_cast<std::int64_t>(dRank), viewer, [time](QVFGCheckinUserRank& own) {
        own.lastTime = time > 0 ? static_cast<std::uint64_t>(time) : 0;
    });
    isInMonthRank = placeRankViewer(mUsers, mRank, viewer, [days](QVFGCheckinUserRank& own) { own.checkCount = days; });
}

void QVFGFdCheckinRankItem::setEnterInfo(const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    enterInfo_ = enterInfo;
    if (!enterInfo) return;
    if (dRank != 0)
        if (auto* own = rankViewerRow(dUsers)) own->role = enterInfo->role;
    if (mRank != 0)
        if (auto* own = rankViewerRow(mUsers)) own->role = enterInfo->role;
}
