#pragma once

// One anchor of a live house's anchor rank ("v1/lh/multi/anchorsRank"):
// the audience tab shows it, and the gift panels offer it as a recipient,
// marking the chosen one in `isSelect`. Filled by the model mapper from the
// rank entries (keys as the field names). Main thread.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class MutableArray;
class String;
} // namespace base

class QVAudienceAnchorRankShowItem : public base::Object {
    QV_CLASS(QVAudienceAnchorRankShowItem, base::Object)
public:
    std::shared_ptr<base::String> anchorId;      // the anchor's user id
    std::shared_ptr<base::String> roomId;        // the anchor's own room
    std::int64_t anchorCoin = 0;                 // coins the anchor received
    std::shared_ptr<base::String> faceUrl;       // avatar
    std::shared_ptr<base::String> anchorName;    // nickname
    std::shared_ptr<base::String> anchorResume;  // one-line introduction
    bool isSelect = false;                       // chosen as gift recipient; not from JSON
    std::int64_t index = 0;                      // 1-based place, set by the rank cell

    // One item per dictionary of a "rank" list; null for anything but a list.
    static std::shared_ptr<base::MutableArray> itemsWithRank(const base::ObjectPtr& rank);

    // The texts copied, the coins, mark and place kept.
    base::ObjectPtr copy() const override;
};
