#include "app/Emoticons/QVRichTextRunDelegate.h"

#include "platform/base/MutableDictionary.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/RunDelegate.h"
#include "platform/ui/View.h"

QVRichTextRunDelegate::QVRichTextRunDelegate() : userInfo_(base::MutableDictionary::make()) {}

std::shared_ptr<QVRichTextRunDelegate> QVRichTextRunDelegate::delegateWithImage(std::shared_ptr<gfx::Image> image) {
    auto delegate = std::make_shared<QVRichTextRunDelegate>();
    if (image) {
        delegate->width_ = image->size().width;
        delegate->ascent_ = image->size().height;
    }
    delegate->object_ = std::move(image);
    return delegate;
}

std::shared_ptr<QVRichTextRunDelegate> QVRichTextRunDelegate::delegateWithView(std::shared_ptr<ui::View> view) {
    auto delegate = std::make_shared<QVRichTextRunDelegate>();
    if (view) {
        delegate->width_ = view->frame().width();
        delegate->ascent_ = view->frame().height();
    }
    delegate->object_ = std::move(view);
    return delegate;
}

std::shared_ptr<QVRichTextRunDelegate> QVRichTextRunDelegate::delegateWithLayer(std::shared_ptr<ui::View> layer) {
    return delegateWithView(std::move(layer));
}

std::shared_ptr<typeset::RunDelegate> QVRichTextRunDelegate::CTRunDelegate() const {
    typeset::RunDelegate::Callbacks callbacks;
    callbacks.ascent = [](const base::Object* payload) {
        return static_cast<const QVRichTextRunDelegate*>(payload)->ascent_;
    };
    callbacks.descent = [](const base::Object* payload) {
        return static_cast<const QVRichTextRunDelegate*>(payload)->descent_;
    };
    callbacks.width = [](const base::Object* payload) {
        return static_cast<const QVRichTextRunDelegate*>(payload)->width_;
    };
    auto owner = std::const_pointer_cast<base::Object>(self());
    return typeset::RunDelegate::make(std::move(callbacks), std::move(owner));
}

std::shared_ptr<typeset::AttributedString> QVRichTextRunDelegate::attrString() const {
    typeset::TextAttributes attributes;
    attributes.set(typeset::attr::kRunDelegate, CTRunDelegate());
    return typeset::AttributedString::make(std::u16string_view(u"\uFFFC"), std::move(attributes));
}
