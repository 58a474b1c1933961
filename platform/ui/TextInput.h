#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/base/Range.h"
#include "platform/gfx/Rect.h"

namespace ui {

// The keyboard a text responder asks for, with the phone's values.
enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
    Twitter = 9,
    WebSearch = 10,
};

// What the keyboard's return key says, with the phone's values.
enum class ReturnKeyType {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10,
    Continue = 11,
};

// The return key's label on the stand-in keyboard.
std::string_view returnKeyTitle(ReturnKeyType type);
// Number and phone pads let only digits in.
bool keyboardTakesOnlyDigits(KeyboardType type);

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    bool secureTextEntry = false;
};

// The keys that edit text rather than type it.
enum class EditingKey {
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Return,
    Tab,
    Escape,
    SelectAll,
    Cut,
    Copy,
    Paste,
};

// What the shared edit menu offers, in its order.
enum class EditAction { Cut, Copy, Paste, Select, SelectAll };

// Device motions a responder may take.
enum class MotionEvent { Shake };

struct KeyModifiers {
    bool shift = false;
};

// A script's or a tester's name for a key ("backspace", "return", "left",
// "select-all", ...).
std::optional<EditingKey> editingKeyNamed(std::string_view name);

// What the keyboard and the window hand to the key window's first responder.
// True when a first responder took it.
bool sendTextToFirstResponder(std::string_view text);
bool sendMarkedTextToFirstResponder(std::string_view text, base::Range selected);
bool sendEditingKeyToFirstResponder(EditingKey key, KeyModifiers modifiers = {});
// A shake goes to the key window's first responder and up its chain until
// one takes it; true when one did.
bool sendMotionToFirstResponder(MotionEvent motion);
// The caret of the text being edited, in window points, so that an input
// method's candidate window follows it; nothing while no caret shows.
void setTextInputCaretRect(std::optional<gfx::Rect> rect);
std::optional<gfx::Rect> textInputCaretRect();

} // namespace ui
