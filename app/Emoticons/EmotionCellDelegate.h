#pragma once

#include <string>

// What the emoticon keyboard hands to its input bar; a host overrides only
// what it handles.
class EmotionCellDelegate {
public:
    virtual ~EmotionCellDelegate() = default;
    virtual void didSelectedEmotion(const std::string& code) { (void)code; }
    virtual void deleteBack() {}
    virtual void sentEmotion() {}
};
