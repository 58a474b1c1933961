#pragma once

#include "platform/base/TimePoint.h"

namespace media {

// The synthetic sources' shared clock: base-clock time since the first
// source of the process asked. Whole seconds of it mark the camera's white
// frames and the microphone's beeps, so the two can be matched downstream.
base::Duration patternTime();
base::Duration patternTimeAt(base::TimePoint moment);

}  // namespace media
