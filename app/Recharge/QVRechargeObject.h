#pragma once

// One coin package of the Alipay and WeChat Pay channel.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

class QVRechargeObject : public base::Object {
public:
    QVRechargeObject() = default;
    // From one object of the package list: "coins" (64-bit, default 0) and
    // "rmb" read as a float (default 0) widened to double.
    explicit QVRechargeObject(const base::ObjectPtr& dictionary) { initWidhDic(dictionary); }
    void initWidhDic(const base::ObjectPtr& dictionary);

    std::int64_t coins = 0;
    double price = 0;
};
