#pragma once

// The device's accelerometer, in g. A desktop has none: readings exist only
// while a source is set (tests set one; the SDL window sets the keyboard's,
// where the arrow keys tilt the device by 0.3 g while held). Thread-safe.

#include <functional>
#include <optional>

namespace ui {

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
};

class Motion {
public:
    using Source = std::function<Acceleration()>;

    static bool accelerometerAvailable();
    // The reading now; nothing without a source.
    static std::optional<Acceleration> current();
    // Null removes it.
    static void setSource(Source source);
    // Makes the keyboard the source (the SDL window does) and sets its tilt.
    static void useKeyboard();
    static void setKeyboardTilt(double x, double y);
    static constexpr double kKeyboardTilt = 0.3;
};

} // namespace ui
