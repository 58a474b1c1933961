#pragma once

namespace ui {

// Which way up the interface is, with the phone's values.
enum class InterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

// Bit sets of orientations.
using InterfaceOrientationMask = unsigned;
struct OrientationMask {
    static constexpr InterfaceOrientationMask Portrait = 1u << 1;
    static constexpr InterfaceOrientationMask PortraitUpsideDown = 1u << 2;
    static constexpr InterfaceOrientationMask LandscapeRight = 1u << 3;
    static constexpr InterfaceOrientationMask LandscapeLeft = 1u << 4;
    static constexpr InterfaceOrientationMask Landscape = LandscapeLeft | LandscapeRight;
    static constexpr InterfaceOrientationMask AllButUpsideDown = Portrait | Landscape;
    static constexpr InterfaceOrientationMask All = AllButUpsideDown | PortraitUpsideDown;
};

constexpr InterfaceOrientationMask maskOf(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::Unknown ? 0u : 1u << unsigned(orientation);
}
constexpr bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::LandscapeLeft || orientation == InterfaceOrientation::LandscapeRight;
}

enum class StatusBarStyle { Default, LightContent };
enum class StatusBarAnimation { None, Fade, Slide };

} // namespace ui
