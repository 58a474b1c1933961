#pragma once

#include <string_view>

namespace base {

// The application's life-cycle events, each posted on the main thread as the
// notification named below.
enum class AppEvent {
    DidFinishLaunching,
    DidBecomeActive,
    WillResignActive,
    DidEnterBackground,
    WillEnterForeground,
    WillTerminate,
    DidReceiveMemoryWarning,
};

inline constexpr const char* ApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
inline constexpr const char* ApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline constexpr const char* ApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline constexpr const char* ApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* ApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
inline constexpr const char* ApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";
inline constexpr const char* ApplicationDidReceiveMemoryWarningNotification =
    "ApplicationDidReceiveMemoryWarningNotification";

constexpr std::string_view notificationName(AppEvent event) {
    switch (event) {
    case AppEvent::DidFinishLaunching: return ApplicationDidFinishLaunchingNotification;
    case AppEvent::DidBecomeActive: return ApplicationDidBecomeActiveNotification;
    case AppEvent::WillResignActive: return ApplicationWillResignActiveNotification;
    case AppEvent::DidEnterBackground: return ApplicationDidEnterBackgroundNotification;
    case AppEvent::WillEnterForeground: return ApplicationWillEnterForegroundNotification;
    case AppEvent::WillTerminate: return ApplicationWillTerminateNotification;
    case AppEvent::DidReceiveMemoryWarning: return ApplicationDidReceiveMemoryWarningNotification;
    }
    return {};
}

} // namespace base
