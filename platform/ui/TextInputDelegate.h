#pragma once

namespace ui {

// Told by a text-input view before and after its selection or text changes,
// so an input method can keep its own state in step.
class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    virtual void selectionWillChange() {}
    virtual void selectionDidChange() {}
    virtual void textWillChange() {}
    virtual void textDidChange() {}
};

} // namespace ui
