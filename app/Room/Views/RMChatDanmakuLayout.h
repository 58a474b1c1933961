#pragma once

#include <memory>

#include "platform/base/Object.h"

class QVTextLayout;
class RMMessage;

// The one-line text of a paid horn in the show room's band: the sender's
// name (violet for the anchor, else yellow), a space and the line with its
// emoticons, all shadowed; laid out once when the horn arrives.
class RMChatDanmakuLayout : public base::Object {
public:
    std::shared_ptr<RMMessage> msg;
    std::shared_ptr<const QVTextLayout> textLayout;
    double width = 0;

    // Null unless the message carries a sender name and a line.
    static std::shared_ptr<RMChatDanmakuLayout> layoutWithMsg(const std::shared_ptr<RMMessage>& msg);
};
