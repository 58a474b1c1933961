#include "platform/ui/Keyboard.h"

#include <utility>

#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/ui/KeyboardKeysView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// A screen-sized window that only takes the touches of what it shows, so the
// app's windows behind it keep theirs.
class KeyboardWindow : public Window {
public:
    using Window::Window;
    std::shared_ptr<View> hitTest(gfx::Point point, const Event* event) override {
        auto hit = Window::hitTest(point, event);
        return hit.get() == this ? nullptr : hit;
    }
    std::string dumpClassName() const override { return "KeyboardWindow"; }
};

class KeyboardHostView : public View {
public:
    using View::View;
    std::string dumpClassName() const override { return "KeyboardHostView"; }
};

void postKeyboardNotification(const char* name, const gfx::Rect& begin, const gfx::Rect& end) {
    auto info = base::Dictionary::make({
        {kKeyboardFrameBeginUserInfoKey, base::Value::make(begin)},
        {kKeyboardFrameEndUserInfoKey, base::Value::make(end)},
        {kKeyboardAnimationDurationUserInfoKey, base::Number::make(Keyboard::kAnimationDuration)},
        {kKeyboardAnimationCurveUserInfoKey, base::Number::make(Keyboard::kAnimationCurve)},
    });
    base::NotificationCenter::defaultCenter().post(name, nullptr, info);
}

std::shared_ptr<Responder> keyWindowFirstResponder() {
    auto window = Window::keyWindow();
    return window ? window->firstResponder() : nullptr;
}

} // namespace

Keyboard& Keyboard::shared() {
    static Keyboard* keyboard = new Keyboard;  // lives as long as the windows it shows
    return *keyboard;
}

Keyboard::Keyboard() {
    auto& hooks = ScrollView::keyboardHooks();
    hooks.dismiss = [](ScrollView&) { Keyboard::shared().dismiss(); };
    // The interactive mode: a finger dragged down into the keyboard takes it away.
    hooks.trackTouch = [](ScrollView& view, gfx::Point point) {
        auto& keyboard = Keyboard::shared();
        auto window = view.window();
        if (!keyboard.isVisible() || !window) return;
        gfx::Point onScreen{point.x + window->frame().origin.x, point.y + window->frame().origin.y};
        if (onScreen.y >= keyboard.frame().origin.y) keyboard.dismiss();
    };
}

Keyboard::~Keyboard() = default;

void Keyboard::build() {
    if (window_) return;
    gfx::Rect screen = Screen::main().bounds();
    window_ = std::make_shared<KeyboardWindow>(screen);
    window_->setWindowLevel(Window::kLevelKeyboard);
    window_->setServesKeyboard(true);  // not one of the application's windows
    window_->setHidden(true);
    frame_ = frameFor(kHeight, false);
    host_ = std::make_shared<KeyboardHostView>(frame_);
    host_->setClipsToBounds(true);
    keys_ = std::make_shared<KeyboardKeysView>(gfx::Rect{0, 0, frame_.width(), kHeight});
    host_->addSubview(keys_);
    window_->addSubview(host_);
}

const std::shared_ptr<Window>& Keyboard::window() {
    build();
    return window_;
}

const std::shared_ptr<View>& Keyboard::hostView() {
    build();
    return host_;
}

std::shared_ptr<KeyboardKeysView> Keyboard::keysView() {
    build();
    return keys_;
}

gfx::Rect Keyboard::frameFor(double height, bool shown) const {
    gfx::Rect screen = Screen::main().bounds();
    return {0, shown ? screen.height() - height : screen.height(), screen.width(), height};
}

void Keyboard::placeContent(const std::shared_ptr<View>& input, const std::shared_ptr<View>& accessory) {
    if (inputView_ && inputView_ != input && inputView_->superview() == host_) inputView_->removeFromSuperview();
    if (accessoryView_ && accessoryView_ != accessory && accessoryView_->superview() == host_)
        accessoryView_->removeFromSuperview();
    inputView_ = input;
    accessoryView_ = accessory;
    double width = frame_.width();
    double top = 0;
    if (accessory) {
        accessory->setFrame({0, 0, width, accessory->frame().height()});
        host_->addSubview(accessory);
        top = accessory->frame().height();
    }
    if (input) {
        double height = input->frame().height() > 0 ? input->frame().height() : kHeight;
        input->setFrame({0, top, width, height});
        host_->addSubview(input);
    }
    keys_->setHidden(input != nullptr);
    keys_->setFrame({0, top, width, kHeight});
}

void Keyboard::update() {
    auto responder = keyWindowFirstResponder();
    const TextInputTraits* traits = responder ? responder->textInputTraits() : nullptr;
    std::shared_ptr<View> input = responder ? responder->inputView() : nullptr;
    if (!traits && !input) {
        if (!shown_) return;
        build();
        bool wasShown = shown_;
        shown_ = false;
        moveTo(frameFor(frame_.height(), false), false, wasShown);
        return;
    }
    build();
    if (traits) traits_ = *traits;
    keys_->setKeyboard(traits_.keyboardType, traits_.returnKeyType);
    std::shared_ptr<View> accessory = responder->inputAccessoryView();
    placeContent(input, accessory);
    double height = (accessory ? accessory->frame().height() : 0) +
                    (input ? input->frame().height() : kHeight);
    gfx::Rect end = frameFor(height, true);
    bool wasShown = shown_;
    if (wasShown && end == frame_) return;
    shown_ = true;
    window_->makeVisible();
    moveTo(end, true, wasShown);
}

void Keyboard::moveTo(const gfx::Rect& end, bool showing, bool wasShown) {
    gfx::Rect begin = frame_;
    if (showing && !wasShown) {
        // Comes up from below the screen, at its new height.
        begin = frameFor(end.height(), false);
        View::performWithoutAnimation([&] { host_->setFrame(begin); });
    }
    frame_ = end;
    postKeyboardNotification(kKeyboardWillChangeFrameNotification, begin, end);
    postKeyboardNotification(showing ? kKeyboardWillShowNotification : kKeyboardWillHideNotification, begin, end);
    std::uint64_t generation = ++generation_;
    auto options = static_cast<AnimationOptions>(static_cast<std::uint32_t>(kAnimationCurve) << 16) |
                   AnimationOptions::BeginFromCurrentState;
    View::animate(
        kAnimationDuration, 0, options, [&] { host_->setFrame(end); },
        [this, generation, showing, begin, end](bool) {
            postKeyboardNotification(kKeyboardDidChangeFrameNotification, begin, end);
            postKeyboardNotification(showing ? kKeyboardDidShowNotification : kKeyboardDidHideNotification, begin,
                                     end);
            if (showing || generation != generation_) return;
            window_->setHidden(true);
            placeContent(nullptr, nullptr);
        });
}

void Keyboard::dismiss() {
    if (!shown_) return;
    if (auto window = Window::keyWindow()) window->endEditing(true);
    // A first responder in no view tree (or a refusing one) still loses the keyboard.
    if (shown_) {
        shown_ = false;
        moveTo(frameFor(frame_.height(), false), false, true);
    }
}

} // namespace ui
