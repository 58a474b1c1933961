#include "app/AppBox/QVSystemDiagnosis/QVNetTimer.h"

#include <chrono>

#include "platform/base/Clock.h"

std::int64_t QVNetTimer::getMicroSeconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(base::Clock::now().time_since_epoch()).count();
}

std::int64_t QVNetTimer::computeDurationSince(std::int64_t stamp) {
    const std::int64_t now = getMicroSeconds();
    return now > stamp ? now - stamp : 0;
}
