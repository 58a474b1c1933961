#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/Rect.h"
#include "platform/ui/TextInput.h"

namespace ui {

class KeyboardKeysView;
class View;
class Window;

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
// User-info keys: frames (boxed rectangles, screen coordinates), the
// duration in seconds and the animation curve.
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// The stand-in for the phone's keyboard. It follows the key window's first
// responder: while that takes text the keyboard shows at the bottom of the
// screen, in its own window in front of the app's, sliding in and out in
// 0.25 s with curve 7 and posting the keyboard notifications on the default
// centre. Its keys can be tapped; a responder's input view replaces the keys
// and its accessory view sits on top, and the frame covers both.
//
// The host view is the moving part: its frame (window = screen coordinates)
// is the keyboard's frame and is observable through the key-value hook.
class Keyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    static Keyboard& shared();

    // Made on first use; the window stays hidden while the keyboard is down.
    const std::shared_ptr<Window>& window();
    const std::shared_ptr<View>& hostView();
    // The keys the stand-in draws (hidden while an input view replaces them).
    std::shared_ptr<KeyboardKeysView> keysView();

    // Shown, or on its way in.
    bool isVisible() const { return shown_; }
    // Where the keyboard is or is going (screen coordinates); off the bottom edge when down.
    gfx::Rect frame() const { return frame_; }
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }

    // Looks at the key window's first responder and shows, changes or hides the keyboard.
    void update();
    // Ends the editing that holds the keyboard up (a scroll view dragged with
    // the on-drag dismiss mode).
    void dismiss();

    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

private:
    Keyboard();
    ~Keyboard();
    void build();
    void moveTo(const gfx::Rect& end, bool showing, bool wasShown);
    void placeContent(const std::shared_ptr<View>& input, const std::shared_ptr<View>& accessory);
    gfx::Rect frameFor(double height, bool shown) const;

    std::shared_ptr<Window> window_;
    std::shared_ptr<View> host_;
    std::shared_ptr<KeyboardKeysView> keys_;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> accessoryView_;
    TextInputTraits traits_;
    gfx::Rect frame_;
    bool shown_ = false;
    std::uint64_t generation_ = 0;
};

} // namespace ui
