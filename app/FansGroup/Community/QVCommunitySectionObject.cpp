#include "app/FansGroup/Community/QVCommunitySectionObject.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVCommunitySectionObject, QV_PROPERTY(communitySectionType))

std::shared_ptr<QVCommunitySectionObject> QVCommunitySectionObject::initWithSectionType(std::uint64_t type) {
    auto section = std::make_shared<QVCommunitySectionObject>();
    section->communitySectionType = type;
    return section;
}
