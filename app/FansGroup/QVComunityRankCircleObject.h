#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// One community level circle of a viewer in a room: the consume circle
// (type 0, earned by spending) or the active circle (type 1, earned by
// tasks, with named stages). Only the stored fields and the user card's two
// initialisers live here; the circle's texts and colours belong to the
// community panel.
class QVComunityRankCircleObject : public base::Object {
    QV_CLASS(QVComunityRankCircleObject, base::Object)
public:
    std::shared_ptr<base::String> stageName; // "sn", active only
    std::int64_t level = 0;                  // "ul"
    std::int64_t rank = 0;                   // "rk", 0 when unranked
    std::int64_t currentExperience = 0;      // "ue"
    std::int64_t startExperience = 0;        // "se"
    std::int64_t endExperience = 0;          // "ee"
    std::shared_ptr<base::String> medalId;   // "mi", decimal; "0" for none
    bool isFans = false;                     // "isF", active only
    std::int64_t stage = 0;                  // "us", active only
    std::int64_t nextStage = 0;              // "ns", active only
    std::shared_ptr<base::String> roomId;
    std::uint64_t type = 0;                  // 0 consume, 1 active

    // The user card's records; a null or non-dictionary argument leaves the
    // record at its zero values (with its type set).
    static std::shared_ptr<QVComunityRankCircleObject> initWithUserCardsActiveDictionary(const base::ObjectPtr& dictionary);
    static std::shared_ptr<QVComunityRankCircleObject> initWithUserCardsConsumerDictionary(
        const base::ObjectPtr& dictionary);
};
