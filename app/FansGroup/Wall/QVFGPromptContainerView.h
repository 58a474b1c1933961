#pragma once

// The contents of the wall guide's three cards, each a new view of the given
// width whose height fits its content. Holds no state.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace typeset {
class AttributedString;
}
class QVFGPromptInfo;

class QVFGPromptContainerView : public ui::View {
public:
    // "你是第N个来到这个动态墙的人", the number in FFD625 at 16.
    static std::shared_ptr<ui::View> getContainerViewByFirst(const QVFGPromptInfo& info, gfx::Size size);
    // The anchor's first show and audience, or the not-yet-broadcast sentence
    // (no first show, or 4 views or fewer).
    static std::shared_ptr<ui::View> getContainerViewBySecond(const QVFGPromptInfo& info, gfx::Size size);
    // The anchor's avatar in its frame and the "我要签到" button running `block`.
    static std::shared_ptr<ui::View> getContainerViewByThird(const QVFGPromptInfo& info, gfx::Size size,
                                                             std::function<void()> block, const std::string& url);

    // A sentence with one highlighted value in place of "%@".
    static std::shared_ptr<typeset::AttributedString> sentence(const std::string& format, const std::string& value,
                                                               const gfx::Color& baseColor, double baseSize,
                                                               const gfx::Color& valueColor, double valueSize);
};
