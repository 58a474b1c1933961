#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Range.h"

namespace base {
class Dictionary;
}
namespace gfx {
class Image;
}
namespace typeset {
class AttributedString;
}
class QVRichTextLayout;
class QVLHChatViewLayout;

class QVLHChatViewLayoutDelegate {
public:
    virtual ~QVLHChatViewLayoutDelegate() = default;
    // The layout was made again (a medal picture arrived).
    virtual void didLayoutUpdate(QVLHChatViewLayout& layout) = 0;
};

// One row of the live-house chat: the sender's part (anchor and user level
// badges, community medals, nickname) and the message's part per type, laid
// out once when the message arrives (and once more when a missing medal
// picture arrives), with where the sender's and the receiver's nicknames
// stand. Main thread only.
class QVLHChatViewLayout : public base::Object {
public:
    static constexpr double kFontSize = 14;
    static constexpr double kMinimumHeight = 37;

    static bool canLayoutWithMessageType(std::uint64_t type);
    static std::shared_ptr<QVLHChatViewLayout> layoutWithMessage(const std::shared_ptr<const base::Dictionary>& message,
                                                                 std::uint64_t type, const std::string& roomId);
    // The width rows are laid out in: the screen's less 62.
    static double textWidth();

    void doLayout();
    // Puts the medals of `oms` at the start of `name`, in the list's order.
    void appendOms(typeset::AttributedString& name, const std::shared_ptr<const base::Object>& oms,
                   const std::string& roomId);
    // The medal picture when cached, else the placeholder (and the layout is
    // made again once the picture arrives).
    std::shared_ptr<gfx::Image> getOmsImage(const std::string& url);

    std::shared_ptr<const base::Dictionary> item;
    double height = 0;
    bool hasAvatar = false;
    std::string roomid;
    std::shared_ptr<QVRichTextLayout> richText;
    std::shared_ptr<typeset::AttributedString> nameStr;
    base::Range nameStrRange;
    base::Range targetNameStrRange;
    std::uint64_t layoutType = 0;
    std::weak_ptr<QVLHChatViewLayoutDelegate> layoutDelegate;

    // The row's whole text (for tests and hosts).
    std::shared_ptr<const typeset::AttributedString> text() const;

private:
    void appendMessage(typeset::AttributedString& text);
};
