// The first responder of each window and the text input routed to it.
#include <array>
#include <utility>

#include "platform/ui/Keyboard.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// While one responder hands over to another the keyboard stays up.
int gFirstResponderHandover = 0;

void keyboardFollowsFirstResponder() {
    if (gFirstResponderHandover == 0) Keyboard::shared().update();
}

std::shared_ptr<Responder> keyFirstResponder() {
    auto window = Window::keyWindow();
    return window ? window->firstResponder() : nullptr;
}

} // namespace

bool Responder::becomeFirstResponder() {
    auto window = responderWindow();
    if (!window || !canBecomeFirstResponder()) return false;
    auto current = window->firstResponder_.lock();
    if (current.get() == this) return true;
    auto self = std::static_pointer_cast<Responder>(this->self());
    if (current) {
        ++gFirstResponderHandover;
        bool resigned = current->resignFirstResponder();
        --gFirstResponderHandover;
        if (!resigned) return false;
    }
    window->firstResponder_ = self;
    didBecomeFirstResponder();
    keyboardFollowsFirstResponder();
    return true;
}

bool Responder::resignFirstResponder() {
    auto window = responderWindow();
    if (!window || window->firstResponder_.lock().get() != this) return true;
    if (!canResignFirstResponder()) return false;
    window->firstResponder_.reset();
    didResignFirstResponder();
    keyboardFollowsFirstResponder();
    return true;
}

void Responder::reloadInputViews() {
    if (isFirstResponder()) keyboardFollowsFirstResponder();
}

bool Responder::isFirstResponder() const {
    auto window = responderWindow();
    return window && window->firstResponder_.lock().get() == this;
}

std::shared_ptr<Responder> Window::firstResponder() const { return firstResponder_.lock(); }

void Window::dropFirstResponder() {
    auto current = firstResponder_.lock();
    if (!current) return;
    firstResponder_.reset();
    current->didResignFirstResponder();
    keyboardFollowsFirstResponder();
}

void Window::keyWindowChanged() { keyboardFollowsFirstResponder(); }

void Window::firstResponderWindowGone() {
    if (firstResponder_.expired()) return;
    firstResponder_.reset();
    keyboardFollowsFirstResponder();
}

void Window::resignFirstResponderInside(const View& view) {
    auto current = std::dynamic_pointer_cast<View>(firstResponder_.lock());
    if (current && (current.get() == &view || current->isDescendantOfView(&view))) dropFirstResponder();
}

bool View::endEditing(bool force) {
    auto window = this->window();
    if (!window) return true;
    auto current = std::dynamic_pointer_cast<View>(window->firstResponder());
    if (!current || !(current.get() == this || current->isDescendantOfView(this))) return true;
    if (current->resignFirstResponder()) return true;
    if (!force) return false;
    window->dropFirstResponder();
    return true;
}

bool sendTextToFirstResponder(std::string_view text) {
    auto responder = keyFirstResponder();
    return responder && responder->insertText(text);
}

bool sendMarkedTextToFirstResponder(std::string_view text, base::Range selected) {
    auto responder = keyFirstResponder();
    if (!responder || !responder->textInputTraits()) return false;
    responder->setMarkedText(text, selected);
    return true;
}

bool sendEditingKeyToFirstResponder(EditingKey key, KeyModifiers modifiers) {
    auto responder = keyFirstResponder();
    return responder && responder->handleEditingKey(key, modifiers);
}

namespace {
std::optional<gfx::Rect> gTextInputCaretRect;
} // namespace

void setTextInputCaretRect(std::optional<gfx::Rect> rect) { gTextInputCaretRect = rect; }

std::optional<gfx::Rect> textInputCaretRect() { return gTextInputCaretRect; }

bool sendMotionToFirstResponder(MotionEvent motion) {
    for (auto responder = keyFirstResponder(); responder; responder = responder->nextResponder())
        if (responder->motionEnded(motion)) return true;
    return false;
}

std::string_view returnKeyTitle(ReturnKeyType type) {
    switch (type) {
    case ReturnKeyType::Go: return "前往";
    case ReturnKeyType::Google:
    case ReturnKeyType::Yahoo:
    case ReturnKeyType::Search: return "搜索";
    case ReturnKeyType::Join: return "加入";
    case ReturnKeyType::Next: return "下一项";
    case ReturnKeyType::Route: return "路线";
    case ReturnKeyType::Send: return "发送";
    case ReturnKeyType::Done: return "完成";
    case ReturnKeyType::EmergencyCall: return "紧急呼叫";
    case ReturnKeyType::Continue: return "继续";
    case ReturnKeyType::Default: break;
    }
    return "换行";
}

bool keyboardTakesOnlyDigits(KeyboardType type) {
    return type == KeyboardType::NumberPad || type == KeyboardType::PhonePad;
}

std::optional<EditingKey> editingKeyNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, EditingKey>, 16> kEditingKeyNames{{
        {"backspace", EditingKey::Backspace},
        {"delete", EditingKey::Delete},
        {"left", EditingKey::Left},
        {"right", EditingKey::Right},
        {"up", EditingKey::Up},
        {"down", EditingKey::Down},
        {"home", EditingKey::Home},
        {"end", EditingKey::End},
        {"return", EditingKey::Return},
        {"enter", EditingKey::Return},
        {"tab", EditingKey::Tab},
        {"escape", EditingKey::Escape},
        {"select-all", EditingKey::SelectAll},
        {"cut", EditingKey::Cut},
        {"copy", EditingKey::Copy},
        {"paste", EditingKey::Paste},
    }};
    for (const auto& [known, key] : kEditingKeyNames)
        if (known == name) return key;
    return std::nullopt;
}

} // namespace ui
