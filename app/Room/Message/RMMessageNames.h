#pragma once

// Names of the room messages the bus posts (each message goes out under
// kRMMessageName first, then under its own name).

#include <string_view>

inline constexpr std::string_view kRMMessageName = "kRMMessageName";
inline constexpr std::string_view kRMMessageRoomInfoChanged = "kRMMessageRoomInfoChanged";
inline constexpr std::string_view kRMMessageIMEnterRoom = "kRMMessageIMEnterRoom";
inline constexpr std::string_view kRMMessageUserCountChanged = "kRMMessageUserCountChanged";
inline constexpr std::string_view kRMMessageUVChanged = "kRMMessageUVChanged";
inline constexpr std::string_view kRMMessageRoomHotChanged = "kRMMessageRoomHotChanged";
inline constexpr std::string_view kRMMessageRoomPopularChanged = "kRMMessageRoomPopularChanged";
inline constexpr std::string_view kRMMessagePatronusListChanged = "kRMMessagePatronusListChanged";
inline constexpr std::string_view kRMMessageRoomUserListUpdate = "kRMMessageRoomUserListUpdate";
inline constexpr std::string_view kRMMessageGiftReset = "kRMMessageGiftReset";
inline constexpr std::string_view kRMMessageForceStop = "kRMMessageForceStop";
inline constexpr std::string_view kRMMessageForceWarning = "kRMMessageForceWarning";
inline constexpr std::string_view kRMMessageGiftDrop = "kRMMessageGiftDrop";

inline constexpr std::string_view kRMMessageChat = "kRMMessageChat";
inline constexpr std::string_view kRMMessageHorn = "kRMMessageHorn";
inline constexpr std::string_view kRMMessageSendGift = "kRMMessageSendGift";
inline constexpr std::string_view kRMMessageSendBigGift = "kRMMessageSendBigGift";
inline constexpr std::string_view kRMMessageSendStar = "kRMMessageSendStar";
inline constexpr std::string_view kRMMessageSendLike = "kRMMessageSendLike";
inline constexpr std::string_view kRMMessageAttention = "kRMMessageAttention";
inline constexpr std::string_view kRMMessageAttentionUser = "kRMMessageAttentionUser";
inline constexpr std::string_view kRMMessageFlashInfo = "kRMMessageFlashInfo";
inline constexpr std::string_view kRMMessageLevel = "kRMMessageLevel";
inline constexpr std::string_view kRMMessageRoomShare = "kRMMessageRoomShare";
inline constexpr std::string_view kRMMessageUserEnter = "kRMMessageUserEnter";
inline constexpr std::string_view kRMMessagePatronus = "kRMMessagePatronus";
inline constexpr std::string_view kRMMessageRoomPromote = "kRMMessageRoomPromote";
inline constexpr std::string_view kRMMessageRoomDegrade = "kRMMessageRoomDegrade";
inline constexpr std::string_view kRMMessageRoomKickOut = "kRMMessageRoomKickOut";
inline constexpr std::string_view kRMMessageSiteKickOut = "kRMMessageSiteKickOut";
inline constexpr std::string_view kRMMessageUserBan = "kRMMessageUserBan";
inline constexpr std::string_view kRMMessageTeamTaskState = "kRMMessageTeamTaskState";
inline constexpr std::string_view kRMMessageGrabedRedpack = "kRMMessageGrabedRedpack";
inline constexpr std::string_view kRMMessagePLUGrabedRedpack = "kRMMessagePLUGrabedRedpack";
inline constexpr std::string_view KRMMessagePLUPickedup = "KRMMessagePLUPickedup";
inline constexpr std::string_view kRMMessageCommingPLURedpack = "kRMMessageCommingPLURedpack";
inline constexpr std::string_view kRMMessageCommingPeopleLiveRedpack = "kRMMessageCommingPeopleLiveRedpack";
inline constexpr std::string_view kRMMessageRedpackPickedUp = "kRMMessageRedpackPickedUp";
inline constexpr std::string_view kRMMessageRedpackOverDue = "kRMMessageRedpackOverDue";
