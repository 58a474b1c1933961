#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// One row of an anchor's fans-community ranking (consume or active), built by
// the model mapper from the rank reply; the request marks which ranking.
class QVCommunityMedalRankObject : public base::Object {
    QV_CLASS(QVCommunityMedalRankObject, base::Object)
public:
    enum MedalType : std::uint64_t { ConsumeRank = 1, ActiveRank = 2 };

    std::shared_ptr<base::String> userName;    // "un"
    std::int64_t level = 0;                    // "le"
    std::int64_t experience = 0;               // "exp": coins spent or active points
    std::int64_t rank = 0;                     // from 1
    std::shared_ptr<base::String> userId;
    std::shared_ptr<base::String> medalId;     // "medal": "-1" for none
    std::shared_ptr<base::String> activeStage; // "as"
    std::uint64_t medalType = 0;

    // The amount shortened for display: "…星币" for the consume ranking,
    // "…活跃值" otherwise.
    std::string rightDesc() const;
    // The medal's image address from the medal manager; none for "-1".
    std::shared_ptr<base::String> url() const;

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};
