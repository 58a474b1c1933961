#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class MutableDictionary;
class String;
} // namespace base

// The community's group colours by id and the current one, which colours
// the team task success animation. Built by the model mapper from the
// "GroupColorInit" reply body.
class QVCommunityGroupColorObject : public base::Object {
    QV_CLASS(QVCommunityGroupColorObject, base::Object)
public:
    std::shared_ptr<base::MutableDictionary> colorDic; // id text -> colour text
    std::int64_t currentId = 0;                        // "cur"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    static std::shared_ptr<base::Array> modelPropertyBlacklist();
    // Fills colorDic from "color"; entries without id or colour are skipped.
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
    // The colour text of currentId, or null.
    std::shared_ptr<base::String> getCurrentColor() const;
};
