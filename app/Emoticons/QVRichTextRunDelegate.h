#pragma once

// Describes an inline object (an image, a view or a layer) of the feed text to
// the typesetter: a placeholder character of the delegate's width, ascent and
// descent, read when the text is laid out.

#include <memory>

#include "platform/base/Object.h"

namespace base {
class MutableDictionary;
}
namespace gfx {
class Image;
}
namespace typeset {
class AttributedString;
class RunDelegate;
}
namespace ui {
class View;
}

class QVRichTextRunDelegate : public base::Object {
public:
    QVRichTextRunDelegate();

    static std::shared_ptr<QVRichTextRunDelegate> delegateWithImage(std::shared_ptr<gfx::Image> image);
    static std::shared_ptr<QVRichTextRunDelegate> delegateWithView(std::shared_ptr<ui::View> view);
    // Layers are views here: a layer is placed as its view is.
    static std::shared_ptr<QVRichTextRunDelegate> delegateWithLayer(std::shared_ptr<ui::View> layer);

    const std::shared_ptr<base::MutableDictionary>& userInfo() const { return userInfo_; }
    const base::ObjectPtr& object() const { return object_; }
    void setObject(base::ObjectPtr object) { object_ = std::move(object); }
    double ascent() const { return ascent_; }
    void setAscent(double ascent) { ascent_ = ascent; }
    double descent() const { return descent_; }
    void setDescent(double descent) { descent_ = descent; }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }

    // A typesetter delegate that reports this one's metrics and keeps it alive.
    std::shared_ptr<typeset::RunDelegate> CTRunDelegate() const;
    // One U+FFFC carrying CTRunDelegate().
    std::shared_ptr<typeset::AttributedString> attrString() const;

private:
    std::shared_ptr<base::MutableDictionary> userInfo_;
    base::ObjectPtr object_;
    double ascent_ = 0;
    double descent_ = 0;
    double width_ = 0;
};
