#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace gfx {
class Image;
}
namespace typeset {
class AttributedString;
}

// The community's own level: honour value and the upgrade condition, from
// the "CommunityLevelGet" reply and "community_exp_update" pushes. Main thread.
class QVCommunityLevelObject : public base::Object {
    QV_CLASS(QVCommunityLevelObject, base::Object)
public:
    std::uint64_t levelNumber = 0;           // "l"
    double currentExperience = 0;            // "exp"
    double nextExperience = 0;               // "nexp"
    double upgradePal = 0;                   // "pal"
    std::uint64_t pami = 0;                  // "pami"
    std::uint64_t currentNumberOfPeople = 0; // "p"
    std::uint64_t numberNeededOfPeople = 0;  // "np"

    // The reply's data; its non-empty "body" sets every field (missing keys 0).
    void updataWithInitDictionary(const base::ObjectPtr& data);
    // A push body: the honour value only.
    void updataWithDictionary(const base::ObjectPtr& body);

    std::shared_ptr<typeset::AttributedString> honorAttributedText() const;
    std::shared_ptr<typeset::AttributedString> upgradeAttributedText() const;
    std::string levelText() const;
    std::shared_ptr<gfx::Image> levelIcon() const;
};
