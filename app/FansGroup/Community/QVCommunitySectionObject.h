#pragma once

#include <cstdint>
#include <memory>

#include "app/BaseUI/BaseTableViewSectionObject.h"

// One section of the community table: 0 notice, 1 sign-in prompt,
// 2 "我的信息", 3 tasks, 4 "社团信息".
class QVCommunitySectionObject : public BaseTableViewSectionObject {
    QV_CLASS(QVCommunitySectionObject, BaseTableViewSectionObject)
public:
    std::uint64_t communitySectionType = 0;

    static std::shared_ptr<QVCommunitySectionObject> initWithSectionType(std::uint64_t type);
};
