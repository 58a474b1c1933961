#include "app/FansGroup/Community/QVCommunityNoticeObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityNoticeObject, QV_PROPERTY(content, base::attr::copy), QV_PROPERTY(isEdit))

void QVCommunityNoticeObject::updateByDic(const base::ObjectPtr& data) {
    auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(data), "body");
    if (!body) return;
    const ModelValueDictionary values(body);
    auto text = stringForKey(values, "m");
    content = text ? text : base::String::make("");
    if (body->objectForKey("rs")) isEdit = boolForKey(ModelValueDictionary(body->objectForKey("rs")), "ise", false);
}

std::shared_ptr<QVCommunityNoticeObject> QVCommunityNoticeObject::initWithDic(const base::ObjectPtr& data) {
    auto notice = std::make_shared<QVCommunityNoticeObject>();
    notice->updateByDic(data);
    return notice;
}
