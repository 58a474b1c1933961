#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/TextInput.h"

namespace ui {

class Event;
class Touch;
class View;
class Window;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

// Something that can handle touches. What a responder does not handle goes on
// to the next one (a view's superview, up to the window).
class Responder : public base::Object {
public:
    ~Responder() override;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    // The defaults pass the touches on to nextResponder().
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // ---- The first responder (FirstResponder.cpp): one per window, it gets the
    // keyboard's text and editing keys. A responder that takes text answers
    // textInputTraits(), and the keyboard comes while it is first.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Makes this the first responder of its window (the previous one resigns
    // first); false when it cannot be or has no window.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The window a responder becomes first in; views answer theirs.
    virtual std::shared_ptr<Window> responderWindow() const { return nullptr; }
    // Shown instead of the keyboard's keys, and on top of the keyboard, while first.
    virtual std::shared_ptr<View> inputView() const { return nullptr; }
    virtual std::shared_ptr<View> inputAccessoryView() const { return nullptr; }
    // After changing the input or accessory view (or the keyboard's type) while first.
    void reloadInputViews();
    // Non-null for responders that take text: how the keyboard should look.
    virtual const TextInputTraits* textInputTraits() const { return nullptr; }
    // Text typed (or committed by an input method); false when not taken.
    virtual bool insertText(std::string_view) { return false; }
    // An input method's text still being composed (empty ends it without
    // committing); `selected` is a UTF-16 range inside it.
    virtual void setMarkedText(std::string_view, base::Range /*selected*/) {}
    // Commits the text being composed as it stands.
    virtual void unmarkText() {}
    virtual bool handleEditingKey(EditingKey, KeyModifiers) { return false; }
    // The shared edit menu's actions: offered when answered yes, then sent here.
    virtual bool canPerformEditAction(EditAction) const { return false; }
    virtual void performEditAction(EditAction) {}
    // The menu's custom items (EditMenu::setMenuItems), by their action name.
    virtual bool canPerformMenuAction(std::string_view /*action*/) const { return false; }
    virtual void performMenuAction(std::string_view /*action*/) {}
    // A motion of the device (a shake from F7 or a script); false passes it on.
    virtual bool motionEnded(MotionEvent) { return false; }

protected:
    friend class Window;
    // Told after this responder became or stopped being first.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
};

} // namespace ui
