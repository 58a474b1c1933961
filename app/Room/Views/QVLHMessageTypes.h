#pragma once

#include <cstdint>

// The live-house message kinds, numbered from the socket messages' type names.
enum QVLHMessageType : std::uint64_t {
    kQVLHMessageUnknown = 0,
    kQVLHMessageChat = 1,                // "chatMessage"
    kQVLHMessageBigGift = 2,             // "sendBigGift"
    kQVLHMessageEnter = 3,               // "enterMessage"
    kQVLHMessageAttention = 4,           // "attention"
    kQVLHMessageHorn = 5,                // "hornMessage"
    kQVLHMessageLuckyGift = 6,           // "luckyGiftWinning"
    kQVLHMessageLevel = 7,               // "levelMsg"
    kQVLHMessageFlashInfo = 8,           // "flashinfo"
    kQVLHMessageTopNotice = 9,           // "topNoticeMessage"
    kQVLHMessageGift = 10,               // "sendGift"
    kQVLHMessageStar = 11,               // "sendStar"
    kQVLHMessageUserCount = 12,          // "usercount"
    kQVLHMessagePatronus = 13,           // "psNotice"
    kQVLHMessagePromoteManager = 14,     // "userRoomPromoteManagerV2"
    kQVLHMessageDegradeManager = 15,     // "userRoomDegradeManagerV2"
    kQVLHMessageKickoutV2 = 16,          // "userRoomKickoutV2"
    kQVLHMessageKickout = 17,            // "userRoomKickout"
    kQVLHMessageBanSpeak = 18,           // "userRoomBanpeakV2"
    kQVLHMessageGrabedRedpack = 19,      // "user_grabed_redpack"
    kQVLHMessageCommunityTask = 21,      // "community_collective_task_state_update"
    kQVLHMessageForceStop = 22,          // "forceStop"
};
