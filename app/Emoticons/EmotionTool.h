#pragma once

// The small bar with the button that switches an input between the emoticon
// keyboard and the system keyboard.

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

class EmotionTool : public ui::View {
public:
    static std::shared_ptr<EmotionTool> create(const gfx::Rect& frame = {});
    explicit EmotionTool(const gfx::Rect& frame = {});

    const std::shared_ptr<ui::Button>& emotionBtn() const { return emotionBtn_; }
    std::function<void(bool selectEmotion)> emotionBtnClick;
    bool isSelectEmotion() const { return isSelectEmotion_; }
    // Shows the state's image without calling the block.
    void setIsSelectEmotion(bool select);
    void handleEmotionBtnClick();

private:
    void build();

    std::shared_ptr<ui::Button> emotionBtn_;
    bool isSelectEmotion_ = false;
};
