#include "platform/ui/KeyboardKeysView.h"

#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace ui {
namespace {

enum KeyKind { kKeyText = 0, kKeyShift, kKeyLayer, kKeyBackspace, kKeyReturn, kKeySpace, kKeyBlank };

constexpr gfx::Color kKeyboardKeysBackground = gfx::Color::fromRgb(0xD1D5DB);
constexpr gfx::Color kKeyboardKeyFace = gfx::Color::whiteColor();
constexpr gfx::Color kKeyboardFunctionKeyFace = gfx::Color::fromRgb(0xADB3BC);
constexpr double kKeyboardKeyGap = 6;
constexpr double kKeyboardPadGap = 1;

bool isPad(KeyboardType type) { return keyboardTakesOnlyDigits(type); }

} // namespace

KeyboardKeysView::KeyboardKeysView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(kKeyboardKeysBackground);
}

KeyboardKeysView::~KeyboardKeysView() = default;

void KeyboardKeysView::setKeyboard(KeyboardType type, ReturnKeyType returnKey) {
    if (type == type_ && returnKey == returnKey_ && !keys_.empty()) return;
    type_ = type;
    returnKey_ = returnKey;
    layer_ = Layer::Letters;
    rebuild();
}

std::vector<std::vector<KeyboardKeysView::KeyDefinition>> KeyboardKeysView::rows() const {
    auto textKeys = [](std::string_view characters) {
        std::vector<KeyDefinition> row;
        for (char c : characters) row.push_back({std::string(1, c), 1, kKeyText});
        return row;
    };
    if (isPad(type_)) {
        return {textKeys("123"), textKeys("456"), textKeys("789"),
                {{"", 1, kKeyBlank}, {"0", 1, kKeyText}, {"⌫", 1, kKeyBackspace}}};
    }
    std::string returnTitle(returnKeyTitle(returnKey_));
    std::vector<std::vector<KeyDefinition>> result;
    if (layer_ == Layer::Digits) {
        result = {textKeys("1234567890"), textKeys("-/:;()$&@\""), textKeys(".,?!'")};
        result[2].insert(result[2].begin(), {"ABC", 1.5, kKeyLayer});
    } else {
        bool upper = layer_ == Layer::Shifted;
        auto letters = [&](std::string_view row) {
            std::string text(row);
            if (upper)
                for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
            return textKeys(text);
        };
        result = {letters("qwertyuiop"), letters("asdfghjkl"), letters("zxcvbnm")};
        result[2].insert(result[2].begin(), {"⇧", 1.5, kKeyShift});
    }
    result[2].push_back({"⌫", 1.5, kKeyBackspace});
    result.push_back({{layer_ == Layer::Digits ? "ABC" : "123", 2.5, kKeyLayer},
                      {"空格", 5, kKeySpace},
                      {returnTitle, 2.5, kKeyReturn}});
    if (layer_ == Layer::Digits) result[2].erase(result[2].begin());  // "ABC" lives on the bottom row
    return result;
}

void KeyboardKeysView::rebuild() {
    // A key may be the one whose tap asked for this: it lives on until the next rebuild.
    for (const auto& key : keys_) key->removeFromSuperview();
    retired_ = std::move(keys_);
    keys_.clear();
    rows_ = rows();
    auto font = typeset::Font::systemFont(isPad(type_) ? 24 : 18);
    for (const auto& row : rows_) {
        for (const auto& layout : row) {
            auto key = Button::create(ButtonType::Custom);
            bool function = layout.kind != kKeyText && layout.kind != kKeySpace;
            key->setTitle(layout.title);
            key->setTitleColor(gfx::Color::blackColor());
            key->titleLabel()->setFont(layout.kind == kKeySpace || layout.kind == kKeyReturn
                                           ? typeset::Font::systemFont(15)
                                           : font);
            if (layout.kind != kKeyBlank) {
                key->setBackgroundColor(function && !isPad(type_) ? kKeyboardFunctionKeyFace : kKeyboardKeyFace);
                key->setCornerRadius(isPad(type_) ? 0 : 5);
                key->setShadowColor(gfx::Color::fromWhite(0, 0.35));
                key->setShadowOffset({0, 1});
                key->setShadowRadius(0);
                key->setShadowOpacity(1);
            } else {
                key->setUserInteractionEnabled(false);
            }
            KeyDefinition copy = layout;
            key->addHandler(ControlEvent::TouchUpInside, [this, copy](Control&) { pressed(copy); });
            addSubview(key);
            keys_.push_back(key);
        }
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void KeyboardKeysView::pressed(const KeyDefinition& layout) {
    switch (layout.kind) {
    case kKeyText:
        sendTextToFirstResponder(layout.title);
        if (layer_ == Layer::Shifted) {
            layer_ = Layer::Letters;
            rebuild();
        }
        break;
    case kKeySpace: sendTextToFirstResponder(" "); break;
    case kKeyBackspace: sendEditingKeyToFirstResponder(EditingKey::Backspace); break;
    case kKeyReturn: sendEditingKeyToFirstResponder(EditingKey::Return); break;
    case kKeyShift:
        layer_ = layer_ == Layer::Shifted ? Layer::Letters : Layer::Shifted;
        rebuild();
        break;
    case kKeyLayer:
        layer_ = layer_ == Layer::Digits ? Layer::Letters : Layer::Digits;
        rebuild();
        break;
    default: break;
    }
}

std::shared_ptr<Button> KeyboardKeysView::keyWithTitle(std::string_view title) const {
    for (const auto& key : keys_)
        if (key->displayedText() == title) return key;
    return nullptr;
}

void KeyboardKeysView::layoutSubviews() {
    gfx::Size size = bounds().size;
    if (rows_.empty()) return;
    double rowHeight = size.height / static_cast<double>(rows_.size());
    bool pad = isPad(type_);
    double gap = pad ? kKeyboardPadGap : kKeyboardKeyGap;
    // Letter keys are as wide as ten of them across the top row allow.
    double unit = pad ? (size.width - 2 * gap) / 3 : (size.width - 11 * gap) / 10;
    std::size_t index = 0;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const auto& row = rows_[r];
        double units = 0;
        for (const auto& layout : row) units += layout.widthUnits;
        double rowWidth = units * unit + gap * static_cast<double>(row.size() - 1);
        double x = (size.width - rowWidth) / 2;
        double y = static_cast<double>(r) * rowHeight;
        for (const auto& layout : row) {
            double width = layout.widthUnits * unit;
            gfx::Rect keyFrame = pad ? gfx::Rect{x, y + gap, width, rowHeight - gap}
                                     : gfx::Rect{x, y + gap + 4, width, rowHeight - gap - 8};
            keys_[index++]->setFrame(keyFrame);
            x += width + gap;
        }
    }
}

} // namespace ui
