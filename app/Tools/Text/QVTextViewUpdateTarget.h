#pragma once

#include <memory>

#include "app/Tools/Text/QVTextView.h"
#include "platform/base/ClassDeclaration.h"
#include "platform/base/Object.h"

// The transaction target of a view's deferred update: a registered object
// that forwards to the view while it lives.
class QVTextViewUpdateTarget : public base::Object {
    QV_CLASS(QVTextViewUpdateTarget, base::Object)
public:
    std::weak_ptr<QVTextView> view;
    void updateIfNeeded() {
        if (auto strong = view.lock()) strong->_updateIfNeeded();
    }
    void updatePlaceholderIfNeeded() {
        if (auto strong = view.lock()) strong->_updatePlaceholderIfNeeded();
    }
};
