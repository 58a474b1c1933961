#include "app/FansGroup/Community/QVCommunityCell.h"

#include <algorithm>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVCommunityCell)

double QVCommunityCell::screenWidth() {
    const auto size = DeviceQVAdd::screenSize();
    return std::min(size.width, size.height);
}
