#pragma once

#include <cstdint>

// What a free-star manager reports to the screen that shows the stars. Every
// call is optional: the manager asks `respondsTo` before each one.
class QVStarDelegate {
public:
    enum class Call { SetStarSendBtnEnabled, FreePresendProgress, UpdateStarPresentCount };

    virtual ~QVStarDelegate() = default;
    virtual bool respondsTo(Call) const { return true; }
    virtual void setStarSendBtnEnabled(bool /*enabled*/) {}
    // Progress toward the next star now (0 to 1), seconds until it, seconds
    // between stars; (0, 0, 0) when no further star is coming.
    virtual void onFreePresendProgress(double /*progress*/, double /*duration*/, double /*gap*/) {}
    virtual void onUpdateStarPresentCount(std::int64_t /*count*/) {}
};
