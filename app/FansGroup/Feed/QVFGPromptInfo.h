#pragma once

// The facts the wall's first-visit guide shows, from "v1/fw/prompt_info".

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

class QVFGPromptInfo {
public:
    // Null when `data` is not a dictionary.
    static std::shared_ptr<QVFGPromptInfo> initWithDic(const base::ObjectPtr& data);

    std::int64_t enterRank = 0;     // the viewer's place in the order of arrival
    std::int64_t scanNum = 0;       // how often the anchor's shows were watched
    std::int64_t firstShowTime = 0; // "firstShow", milliseconds; 0 before a first show
};
