#pragma once
// One section of the audience page: its kind and what its rows show.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

class QVAudienceGroup : public base::Object {
    QV_CLASS(QVAudienceGroup, base::Object)
public:
    std::int64_t type = 0;
    base::ObjectPtr models;  // as a rule a list

    explicit QVAudienceGroup(std::int64_t kind = 0) : type(kind) {}
    static std::shared_ptr<QVAudienceGroup> initWithType(std::int64_t kind) {
        return std::make_shared<QVAudienceGroup>(kind);
    }
};
