#pragma once
// One entry of an honor roll board. Missing values fall back on the boards'
// other keys: "exp" for coins, "rank" for the index address, "un" for the
// nickname, "le" for the level.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/Object.h"

namespace base {
class String;
}

class HRUserInfoObject : public base::Object {
    QV_CLASS(HRUserInfoObject, base::Object)
public:
    std::shared_ptr<base::String> coins;       // "coins", else "exp"
    std::shared_ptr<base::String> faceUrl;     // "faceUrl"
    std::shared_ptr<base::String> indexUrl;    // "indexUrl", else "rank"
    std::shared_ptr<base::String> nickName;    // "nickName", else "un"
    std::shared_ptr<base::String> userId;      // "userId"
    std::shared_ptr<base::String> medal;       // "medal"
    std::int64_t userLevel = 0;                // "userLevel", else "le"
    std::shared_ptr<base::String> activeStage; // "as"
    std::optional<double> rank;                // "rank"; none sorts last

    // Null for anything but a dictionary.
    static std::shared_ptr<HRUserInfoObject> modelWithDictionary(const base::ObjectPtr& dictionary);
};
