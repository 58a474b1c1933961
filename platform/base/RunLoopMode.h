#pragma once

namespace base {

// Timers, display links and observers are scheduled in a mode; a run loop runs
// in one mode at a time. Common means both: a common-mode timer keeps firing
// while a scroll view runs the loop in the tracking mode, a default-mode one
// waits until tracking ends.
enum class RunLoopMode { Default, Tracking, Common };

// What a run loop is about to do, for observers (the values are bit flags).
enum class RunLoopActivity : unsigned {
    Entry = 1u << 0,
    BeforeTimers = 1u << 1,
    BeforeSources = 1u << 2,
    BeforeWaiting = 1u << 5,
    AfterWaiting = 1u << 6,
    Exit = 1u << 7,
};

} // namespace base
