#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

namespace ui {

class Button;

// The keys of the stand-in keyboard, laid out for a keyboard type: letters
// (with shift and a layer of digits and punctuation), or a pad of digits for
// the number and phone pads. A tapped key goes to the key window's first
// responder as typed text or an editing key.
class KeyboardKeysView : public View {
public:
    explicit KeyboardKeysView(const gfx::Rect& frame = {});
    ~KeyboardKeysView() override;

    void setKeyboard(KeyboardType type, ReturnKeyType returnKey);
    KeyboardType keyboardType() const { return type_; }
    // The key showing `title` ("q", "1", "空格", "⌫", the return key's label), if any.
    std::shared_ptr<Button> keyWithTitle(std::string_view title) const;
    const std::vector<std::shared_ptr<Button>>& keys() const { return keys_; }

    void layoutSubviews() override;

private:
    enum class Layer { Letters, Shifted, Digits };
    struct KeyDefinition {
        std::string title;
        double widthUnits;  // of a letter key
        int kind;           // see KeyboardKeysView.cpp
    };
    void rebuild();
    std::vector<std::vector<KeyDefinition>> rows() const;
    void pressed(const KeyDefinition& layout);

    KeyboardType type_ = KeyboardType::Default;
    ReturnKeyType returnKey_ = ReturnKeyType::Default;
    Layer layer_ = Layer::Letters;
    std::vector<std::vector<KeyDefinition>> rows_;
    std::vector<std::shared_ptr<Button>> keys_;
    std::vector<std::shared_ptr<Button>> retired_;
};

} // namespace ui
