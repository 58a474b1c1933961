#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// One named stage of a room's active level ("sgn", "sg"); a room's list of
// them is archived in the preference store under "<roomId>_MedalStageArray".
class QVCommunityActiveStageObject : public base::Object, public base::Coding {
    QV_CLASS(QVCommunityActiveStageObject, base::Object)
public:
    std::shared_ptr<base::String> stageName;
    std::int64_t stage = 0;

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    // What a stored stage list may be decoded into.
    static const std::vector<std::string>& archivedListClasses();

    static bool supportsSecureCoding() { return true; }
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};
