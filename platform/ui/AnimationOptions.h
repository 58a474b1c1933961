#pragma once

#include <cstdint>

namespace ui {

// Options of the view animation blocks, as a bit set with the phone's values.
enum class AnimationOptions : std::uint32_t {
    None = 0,
    LayoutSubviews = 1u << 0,
    AllowUserInteraction = 1u << 1,
    BeginFromCurrentState = 1u << 2,
    Repeat = 1u << 3,
    Autoreverse = 1u << 4,
    OverrideInheritedDuration = 1u << 5,
    OverrideInheritedCurve = 1u << 6,
    AllowAnimatedContent = 1u << 7,
    ShowHideTransitionViews = 1u << 8,

    CurveEaseInOut = 0u << 16,
    CurveEaseIn = 1u << 16,
    CurveEaseOut = 2u << 16,
    CurveLinear = 3u << 16,

    TransitionNone = 0u << 20,
    TransitionFlipFromLeft = 1u << 20,
    TransitionFlipFromRight = 2u << 20,
    TransitionCurlUp = 3u << 20,
    TransitionCurlDown = 4u << 20,
    TransitionCrossDissolve = 5u << 20,
    TransitionFlipFromTop = 6u << 20,
    TransitionFlipFromBottom = 7u << 20,

    // Keyframe blocks: how values between keyframes are computed.
    CalculationModeLinear = 0u << 10,
    CalculationModeDiscrete = 1u << 10,
    CalculationModePaced = 2u << 10,
    CalculationModeCubic = 3u << 10,
    CalculationModeCubicPaced = 4u << 10,
};

constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
    return static_cast<AnimationOptions>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr AnimationOptions operator&(AnimationOptions a, AnimationOptions b) {
    return static_cast<AnimationOptions>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool hasOption(AnimationOptions set, AnimationOptions option) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(option)) != 0;
}
// The curve, transition and calculation-mode fields hold small numbers, not bits.
constexpr std::uint32_t curveField(AnimationOptions set) { return (static_cast<std::uint32_t>(set) >> 16) & 0xf; }
constexpr std::uint32_t transitionField(AnimationOptions set) { return (static_cast<std::uint32_t>(set) >> 20) & 0xf; }
constexpr std::uint32_t calculationModeField(AnimationOptions set) {
    return (static_cast<std::uint32_t>(set) >> 10) & 0x7;
}

} // namespace ui
