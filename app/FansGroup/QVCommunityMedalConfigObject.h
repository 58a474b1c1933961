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

// One medal of the platform's medal configuration: what a medal id looks
// like. Built by the model mapper; the whole table is archived in the
// preference store.
class QVCommunityMedalConfigObject : public base::Object, public base::Coding {
    QV_CLASS(QVCommunityMedalConfigObject, base::Object)
public:
    // Display kinds derived from the platform's raw type.
    enum Kind : std::uint64_t { KindNone = 0, KindPicture = 1, KindActiveLevel = 2, KindPictureAlt = 4 };

    std::shared_ptr<base::String> medalId;
    std::shared_ptr<base::String> url;  // the medal's image
    std::uint64_t type = KindNone;      // derived from "type"
    std::int64_t metaType = 0;          // the raw "type"

    // Raw 7, 8, 9 -> active level (stage = raw - 6); 10 -> 1; 4 -> 4; else 0.
    static std::uint64_t kindForRawType(std::int64_t rawType);

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);

    // What the stored medal table may be decoded into, beside the plain values.
    static const std::vector<std::string>& archivedTableClasses();

    static bool supportsSecureCoding() { return true; }
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};
