#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

class EmotionLabel;
class MatchParser;
class QVCommenDanmukuInfo;

// One flying chat item: the line (a special one orange, after its sender's
// name) with emoticons, outlined, on one line as wide as it needs.
class QVDanmakuView : public ui::View {
public:
    static std::shared_ptr<QVDanmakuView> create(const gfx::Rect& frame, const gfx::Color& textColor);
    QVDanmakuView(const gfx::Rect& frame, const gfx::Color& textColor);

    void setDanmuKuInfo(const QVCommenDanmukuInfo& info);
    void setText(const std::string& text);

    const std::shared_ptr<EmotionLabel>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<MatchParser>& match() const { return match_; }
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::int64_t posIndex = 0;

private:
    std::shared_ptr<EmotionLabel> messageLabel_;
    std::shared_ptr<MatchParser> match_;
};
