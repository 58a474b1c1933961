#pragma once

// Keys of the user information that the room chat's highlights carry: the
// row's message, the user id a name stands for, and the red-envelope picture
// (a true number). Written by the row layouts, read by their cells.

#include <string_view>

#include "platform/gfx/Color.h"

inline constexpr std::string_view kRMChatMessageAttributeName = "kRMChatMessageAttributeName";
inline constexpr std::string_view kRMChatUserIDAttributeName = "kRMChatUserIDAttributeName";
inline constexpr std::string_view kRMChatRedEnvelopeName = "kRMChatRedEnvelopeName";

// Sender names of the single-anchor room: the anchor's (and a row without a
// user's) violet, everyone else's yellow.
inline constexpr gfx::Color kRMChatAnchorNameColor = gfx::Color::fromRgb(0x9F8AFB);
inline constexpr gfx::Color kRMChatUserNameColor = gfx::Color::fromRgb(0xFFD862);
