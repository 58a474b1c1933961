#pragma once

#include <cstdint>

namespace ui {

// A bit set of the events a control reports, with the phone's values.
using ControlEvents = std::uint64_t;

struct ControlEvent {
    static constexpr ControlEvents TouchDown = 1u << 0;
    static constexpr ControlEvents TouchDownRepeat = 1u << 1;  // second and later taps of a multi-tap
    static constexpr ControlEvents TouchDragInside = 1u << 2;
    static constexpr ControlEvents TouchDragOutside = 1u << 3;
    static constexpr ControlEvents TouchDragEnter = 1u << 4;
    static constexpr ControlEvents TouchDragExit = 1u << 5;
    static constexpr ControlEvents TouchUpInside = 1u << 6;
    static constexpr ControlEvents TouchUpOutside = 1u << 7;
    static constexpr ControlEvents TouchCancel = 1u << 8;
    static constexpr ControlEvents ValueChanged = 1u << 12;
    static constexpr ControlEvents PrimaryActionTriggered = 1u << 13;
    static constexpr ControlEvents EditingDidBegin = 1u << 16;
    static constexpr ControlEvents EditingChanged = 1u << 17;
    static constexpr ControlEvents EditingDidEnd = 1u << 18;
    static constexpr ControlEvents EditingDidEndOnExit = 1u << 19;
    static constexpr ControlEvents AllTouchEvents = 0x00000FFFu;
    static constexpr ControlEvents AllEditingEvents = 0x000F0000u;
    static constexpr ControlEvents ApplicationReserved = 0x0F000000u;
    static constexpr ControlEvents SystemReserved = 0xF0000000u;
    static constexpr ControlEvents AllEvents = 0xFFFFFFFFu;
};

// A bit set of a control's state; Normal is the empty set.
using ControlStates = unsigned;

struct ControlState {
    static constexpr ControlStates Normal = 0;
    static constexpr ControlStates Highlighted = 1u << 0;
    static constexpr ControlStates Disabled = 1u << 1;
    static constexpr ControlStates Selected = 1u << 2;
};

} // namespace ui
