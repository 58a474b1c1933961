#include "app/Emoticons/EmotionTool.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"

std::shared_ptr<EmotionTool> EmotionTool::create(const gfx::Rect& frame) {
    auto tool = std::make_shared<EmotionTool>(frame);
    tool->build();
    return tool;
}

EmotionTool::EmotionTool(const gfx::Rect& frame) : ui::View(frame) {}

void EmotionTool::build() {
    setBackgroundColor(QVColorFromHex(0xF1F1F1));
    auto line = ui::View::create({0, 0, bounds().width(), 1});
    line->setBackgroundColor(QVColorFromHex(0xE6E6E6));
    addSubview(line);
    emotionBtn_ = ui::Button::create(ui::ButtonType::Custom, {12, 0, 44, 44});
    emotionBtn_->setImage(ImageResource::imageForKey("btn_emotion"));
    std::weak_ptr<EmotionTool> weakSelf = std::static_pointer_cast<EmotionTool>(sharedView());
    emotionBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto tool = weakSelf.lock()) tool->handleEmotionBtnClick();
    });
    addSubview(emotionBtn_);
}

void EmotionTool::setIsSelectEmotion(bool select) {
    isSelectEmotion_ = select;
    emotionBtn_->setImage(ImageResource::imageForKey(select ? "btn_ keyboard" : "btn_emotion"));
}

void EmotionTool::handleEmotionBtnClick() {
    if (!emotionBtnClick) return;
    setIsSelectEmotion(!isSelectEmotion_);
    auto block = emotionBtnClick;
    block(isSelectEmotion_);
}
