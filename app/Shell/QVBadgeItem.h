#pragma once

#include <cstdint>

// A remind type and its count.
class QVBadgeItem {
public:
    QVBadgeItem(std::uint64_t remindType, std::int64_t badgeCount) : remindType(remindType), badgeCount(badgeCount) {}

    std::uint64_t remindType = 0;
    std::int64_t badgeCount = 0;
};
