#pragma once

// The Me tab's road to the API. Each call takes the caller's parameters as
// they are, returns the started request (to keep and cancel), and runs
// exactly one of its callbacks once, on the main thread; either may be empty.

#include <functional>
#include <memory>

#include "platform/base/Error.h"

namespace base {
class Dictionary;
}

class BaseRequest;
class MeHomeModel;

class QVMeRequestManager {
public:
    QVMeRequestManager() = delete;

    using Failed = std::function<void(const base::Error&)>;
    using Parameters = std::shared_ptr<const base::Dictionary>;

    // GET "v2/mine/get_u": the reply's "info" refreshes the shared summary
    // (keys it lacks are cleared); success always gets the shared summary.
    static std::shared_ptr<BaseRequest> getMeParam(const Parameters& parameters,
                                                   std::function<void(const std::shared_ptr<MeHomeModel>&)> success,
                                                   Failed failed);
};
