#pragma once
// A live house's anchor rank ("v1/lh/multi/anchorsRank"): heading,
// description and the anchors as QVAudienceAnchorRankShowItem.

#include <memory>

#include "app/Room/Audience/QVAudienceBaseModel.h"

namespace base {
class MutableArray;
}

class QVAudienceAnchorRankShowModel : public QVAudienceBaseModel {
    QV_CLASS(QVAudienceAnchorRankShowModel, QVAudienceBaseModel)
public:
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> desc;
    std::shared_ptr<base::MutableArray> rank;  // QVAudienceAnchorRankShowItem, reply order

    // From the reply's data, "rank" made into items; null for a non-dictionary.
    static std::shared_ptr<QVAudienceAnchorRankShowModel> withData(const base::ObjectPtr& data);
};
