#pragma once

#include "app/AppDelegate/LaunchOptions.h"

// `quenvar --open-url URL`: hands the link to the quenvar running on the same
// data root, as another app opening it would. Exit 0 when it was handed
// over; 3 (with "no running quenvar uses DIR") when nothing runs there; 4
// (with "... did not take the link in time") when the app there has not
// taken it within the link socket's send time-out (it will then never act
// on it); 5 (with "... refused the link: <why>") when the app there refused it.
int forwardOpenUrl(const LaunchOptions& options);

inline constexpr int kOpenUrlNoListenerExitCode = 3;
inline constexpr int kOpenUrlTimedOutExitCode = 4;
inline constexpr int kOpenUrlRefusedExitCode = 5;
