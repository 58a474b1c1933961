#pragma once

// Names of the notifications the room connection and its message processors
// post on the main thread.

#include <string_view>

inline constexpr std::string_view kSocketIONewMessageNotification = "SocketIONewMessageNotification";
inline constexpr std::string_view kSocketIONewCommunityMessageNotification = "SocketIONewCommunityMessageNotification";
inline constexpr std::string_view kSocketIOResponseMessageNotification = "SocketIOResponseMessageNotification";
inline constexpr std::string_view kSocketIOEnterRoomNotification = "SocketIOEnterRoomNotification";
inline constexpr std::string_view kSocketIONewUserCountNotification = "SocketIONewUserCountNotification";
inline constexpr std::string_view kSocketIOUVNotification = "SocketIOUVNotification";
inline constexpr std::string_view kSocketIOPOPULARNotification = "SocketIOPOPULARNotification";
inline constexpr std::string_view kSocketIORoomHotNumNotification = "SocketIORoomHotNumNotification";
inline constexpr std::string_view kSocketIOGiftResetNotification = "SocketIOGiftResetNotification";
inline constexpr std::string_view kSocketIOPatronListUpdateNotification = "SocketIOPatronListUpdateNotification";
inline constexpr std::string_view kSocketIOAppUserListUpdateNotification = "SocketIOAppUserListUpdateNotification";
inline constexpr std::string_view kSocketIOPraiseWinningNotification = "SocketIOPraiseWinningNotification";
inline constexpr std::string_view kSocketIOForceStopNotification = "SocketIOForceStopNotification";
inline constexpr std::string_view kSocketIOForceWarningNotification = "SocketIOForceWarningNotification";
inline constexpr std::string_view kSocketIODidDisconnectNotification = "SocketIODidDisconnectNotification";
inline constexpr std::string_view kSocketIOExitRoomNotification = "SocketIOExitRoomNotification";

// Observed by the connection.
inline constexpr std::string_view kSocketIONetworkReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";
inline constexpr std::string_view kSocketIOSignOutNotification = "com.korvu.quenvar.QVLoginSignOutCompletionNotification";
