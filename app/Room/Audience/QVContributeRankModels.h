#pragma once
// The contribution boards' models. A live house's board (current or all
// time, "v1/lh/multi/fansRank" and "fansHistoryRank") is a
// QVLiveHouseAllContributeRankModel; an ordinary room's board is a list of
// QVNormalAllContributeRankModel ("screen_ranking", "rank/consume"). The two
// current-rank classes are registered for kind 1 but nothing maps into them.

#include <cstdint>
#include <memory>

#include "app/Room/Audience/QVAudienceBaseModel.h"

namespace base {
class Array;
class MutableArray;
}

class QVLiveHouseAllContributeRankItem : public QVAudienceBaseModel {
    QV_CLASS(QVLiveHouseAllContributeRankItem, QVAudienceBaseModel)
public:
    std::int64_t userId = 0;
    std::shared_ptr<base::String> nickName;
    std::shared_ptr<base::String> faceUrl;
    std::int32_t level = 0;
    std::int64_t sendCoins = 0;
};

class QVLiveHouseAllContributeRankModel : public QVAudienceBaseModel {
    QV_CLASS(QVLiveHouseAllContributeRankModel, QVAudienceBaseModel)
public:
    std::shared_ptr<base::Array> rank;  // QVLiveHouseAllContributeRankItem
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> desc;

    void setRank(const std::shared_ptr<base::Array>& items);  // copies
    // From a board reply's data, "rank" made into items; null for a non-dictionary.
    static std::shared_ptr<QVLiveHouseAllContributeRankModel> withData(const base::ObjectPtr& data);
};

class QVLiveHouseCurrentContributeRankItem : public QVAudienceBaseModel {
    QV_CLASS(QVLiveHouseCurrentContributeRankItem, QVAudienceBaseModel)
public:
    std::shared_ptr<base::String> userId;
    std::shared_ptr<base::String> nickName;
    std::shared_ptr<base::String> faceUrl;
    std::shared_ptr<base::String> level;
    std::int64_t sendCoins = 0;
};

class QVLiveHouseCurrentContributeRankModel : public QVAudienceBaseModel {
    QV_CLASS(QVLiveHouseCurrentContributeRankModel, QVAudienceBaseModel)
public:
    std::shared_ptr<base::Array> rank;  // QVLiveHouseCurrentContributeRankItem
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> desc;
};

class QVNormalAllContributeRankModel : public QVAudienceBaseModel {
    QV_CLASS(QVNormalAllContributeRankModel, QVAudienceBaseModel)
public:
    std::int64_t userId = 0;
    std::shared_ptr<base::String> nickName;
    std::int32_t gm = 0;
    std::int32_t am = 0;
    std::shared_ptr<base::String> faceUrl;
    std::int32_t guizuL = 0;
    std::int64_t consumeCoin = 0;
    std::int32_t gender = 0;

    // One model per dictionary of the list; `screen` also reads "userLevel",
    // "gender" and "coins" (the current show's board). Empty for a non-list.
    static std::shared_ptr<base::MutableArray> listWithData(const base::ObjectPtr& data, bool screen);
};

class QVNormalCurrentContributeRankModel : public QVAudienceBaseModel {
    QV_CLASS(QVNormalCurrentContributeRankModel, QVAudienceBaseModel)
public:
    std::shared_ptr<base::String> userId;
    std::shared_ptr<base::String> nickName;
    std::shared_ptr<base::String> gender;
    std::shared_ptr<base::String> faceUrl;
    std::shared_ptr<base::String> userLevel;
    std::int64_t coins = 0;
};
