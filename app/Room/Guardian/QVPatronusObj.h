#pragma once
// The older guardian list record: the guardians under "items", with the
// reply's time stamp and price.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Object.h"

class LoyalFansInfoObject;

class QVPatronusObj : public base::Object {
    QV_CLASS(QVPatronusObj, base::Object)
public:
    std::vector<std::shared_ptr<LoyalFansInfoObject>> patronusArray;
    std::int64_t timeStamp = 0; // "timestamp"
    std::int64_t price = 0;     // "price"

    // Entries of "items" that are no dictionary are skipped.
    static std::shared_ptr<QVPatronusObj> initWithDic(const base::ObjectPtr& dictionary);
};
