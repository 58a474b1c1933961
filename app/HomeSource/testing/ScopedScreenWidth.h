#pragma once

// Lays the feed out for another phone for the life of the object.

#include "platform/base/DeviceSettings.h"

namespace home_testing {

class ScopedScreenWidth {
public:
    explicit ScopedScreenWidth(double width)
        : oldWidth_(base::DeviceSettings::shared().screenWidth()),
          oldHeight_(base::DeviceSettings::shared().screenHeight()) {
        base::DeviceSettings::shared().setScreenSize(width, 667);
    }
    ~ScopedScreenWidth() { base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_); }
    ScopedScreenWidth(const ScopedScreenWidth&) = delete;
    ScopedScreenWidth& operator=(const ScopedScreenWidth&) = delete;

private:
    double oldWidth_;
    double oldHeight_;
};

} // namespace home_testing
