#include "app/Tools/Text/QVTextRunDelegate.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/typeset/RunDelegate.h"

QV_REGISTER_CLASS(QVTextRunDelegate)

namespace {

const QVTextRunDelegate* qvRunDelegatePayload(const base::Object* payload) {
    return dynamic_cast<const QVTextRunDelegate*>(payload);
}

} // namespace

std::shared_ptr<typeset::RunDelegate> QVTextRunDelegate::CTRunDelegate() const {
    typeset::RunDelegate::Callbacks callbacks;
    callbacks.ascent = [](const base::Object* p) { return qvRunDelegatePayload(p) ? qvRunDelegatePayload(p)->ascent : 0; };
    callbacks.descent = [](const base::Object* p) { return qvRunDelegatePayload(p) ? qvRunDelegatePayload(p)->descent : 0; };
    callbacks.width = [](const base::Object* p) { return qvRunDelegatePayload(p) ? qvRunDelegatePayload(p)->width : 0; };
    return typeset::RunDelegate::make(std::move(callbacks), copy());
}

base::ObjectPtr QVTextRunDelegate::copy() const {
    auto delegate = std::make_shared<QVTextRunDelegate>();
    delegate->userInfo = userInfo;
    delegate->ascent = ascent;
    delegate->descent = descent;
    delegate->width = width;
    return delegate;
}

void QVTextRunDelegate::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeDouble(ascent, "ascent");
    coder.encodeDouble(descent, "descent");
    coder.encodeDouble(width, "width");
    if (userInfo) coder.encodeObject(userInfo, "userInfo");
}

bool QVTextRunDelegate::initWithCoder(base::KeyedUnarchiver& coder) {
    ascent = coder.decodeFloat("ascent");
    descent = coder.decodeFloat("descent");
    width = coder.decodeFloat("width");
    userInfo = coder.decodeObjectOfClass<base::Dictionary>("userInfo");
    return !coder.hasFailed();
}
