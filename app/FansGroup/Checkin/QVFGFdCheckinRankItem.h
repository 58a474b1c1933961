#pragma once

// The day's and the month's check-in rankings of one fans group as the viewer
// sees them (feed type 11): each list cut to exactly seven rows, the viewer's
// own row marked in place or appended as the seventh. Built on the parsing
// queue from a viewer snapshot, then used on the main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/FansGroup/Feed/QVFGFeedItem.h"

namespace base {
class Dictionary;
}
class QVFGCheckinUserRank;
struct QVFGCheckinViewer;

class QVFGFdCheckinRankItem : public QVFGFeedItem {
    QV_CLASS(QVFGFdCheckinRankItem, QVFGFeedItem)
public:
    static constexpr std::size_t kListRows = 7;

    // The kind's own parse, with the viewer of QVFGCheckinViewer::forParse().
    static std::shared_ptr<QVFGFdCheckinRankItem> itemWithDic(const base::ObjectPtr& dic);
    static std::shared_ptr<QVFGFdCheckinRankItem> itemWithViewer(const base::ObjectPtr& dic,
                                                                 const QVFGCheckinViewer& viewer);

    // A page keeps the item only when the viewer checked in today.
    bool keepInPage() const override { return dRank != 0; }
    // Keeps the record (not owned) and gives its role to the viewer's rows.
    void setEnterInfo(const std::shared_ptr<QVFGEnterInfo>& enterInfo) override;
    std::shared_ptr<QVFGEnterInfo> enterInfo() const { return enterInfo_.lock(); }

    std::uint64_t dRank = 0;   // "dr": the viewer's day position; 0 not checked in
    std::uint64_t dCount = 0;  // "dc"
    std::int64_t dTime = 0;    // "cd", milliseconds
    std::int64_t mCount = 0;   // "mcc" (the calendar's record: fans this month)
    std::int64_t mRank = 0;    // "mr": 0 no position
    std::vector<std::shared_ptr<QVFGCheckinUserRank>> dUsers; // seven rows
    std::vector<std::shared_ptr<QVFGCheckinUserRank>> mUsers; // seven rows
    bool isInDayRank = false;
    bool isInMonthRank = false;

protected:
    // Reads the shared keys (not "mcc") and builds both lists with the viewer.
    void fillFromDic(const base::Dictionary& d, const QVFGCheckinViewer& viewer);

private:
    std::weak_ptr<QVFGEnterInfo> enterInfo_;
};
