#pragma once

// The fans-group HTTP API, one class operation per request; replies and
// errors come back on the main thread.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/base/Error.h"

class BaseRequest;
class QVFGEnterInfo;

class QVFansGroupRequestManager {
public:
    QVFansGroupRequestManager() = delete;

    // GET "v1/fw/enter" with "aid": the record (null when the data is not a dictionary).
    static std::shared_ptr<BaseRequest> getEnterInfo(std::string_view userId,
                                                     std::function<void(const std::shared_ptr<QVFGEnterInfo>&)> completion,
                                                     std::function<void(const base::Error&)> failed);
};
