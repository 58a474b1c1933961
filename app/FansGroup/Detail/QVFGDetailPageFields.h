#pragma once

// What the three pages of the post detail read alike.

#include <cstdint>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
}

struct QVFGDetailPageFields {
    bool hasNext = false;
    std::uint64_t pageNo = 0;
    std::int64_t timestamp = 0;

    static QVFGDetailPageFields read(const base::Dictionary& dic);
};

// A server count as an unsigned number: negative or missing is 0.
std::uint64_t qvDetailCount(const base::Dictionary& dic, const char* key);
