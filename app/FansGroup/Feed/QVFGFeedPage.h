#pragma once

// One page of a fans-group wall as the server delivers it. Built on a
// worker queue by the feed screens, which then copy `feeds` on the main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Object.h"

class QVFGEnterInfo;
class QVFGFeedItem;
struct QVFGCheckinViewer;

class QVFGFeedPage : public base::Object {
    QV_CLASS(QVFGFeedPage, base::Object)
public:
    // Null for null or a non-dictionary. Entries lose their "al"; unknown
    // or rejected entries and those a page does not keep are skipped; mood
    // posts take the group's avatar from `enterInfo` (read only, may be null).
    static std::shared_ptr<QVFGFeedPage> pageWithDic(const base::ObjectPtr& dic,
                                                     const std::shared_ptr<QVFGEnterInfo>& enterInfo);
    // The same on a worker queue: the check-in ranking places `viewer`, a
    // snapshot the caller took on the main thread (QVFGCheckinViewer::capture).
    static std::shared_ptr<QVFGFeedPage> pageWithDic(const base::ObjectPtr& dic,
                                                     const std::shared_ptr<QVFGEnterInfo>& enterInfo,
                                                     const QVFGCheckinViewer& viewer);

    // A new list of the page's entries of that feed type, in page order.
    std::vector<std::shared_ptr<QVFGFeedItem>> feedsForType(std::uint64_t type) const;

    std::vector<std::shared_ptr<QVFGFeedItem>> feeds; // in reply order
    bool hasNext = false;
    std::uint64_t pageNo = 0;
    std::int64_t timestamp = 0; // the server's page time, milliseconds
};

// A page's "hasNext": "true" in any case, or a non-zero number.
bool qvFGPageFlag(const base::ObjectPtr& value);
