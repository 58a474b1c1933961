#include "app/Room/QVUserPackObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVUserPackObject,
                  QV_PROPERTY(gift),
                  QV_PROPERTY(pid),
                  QV_PROPERTY(gid),
                  QV_PROPERTY(name),
                  QV_PROPERTY(price),
                  QV_PROPERTY(count),
                  QV_PROPERTY(desc),
                  QV_PROPERTY(type),
                  QV_PROPERTY(isSelect))

std::shared_ptr<QVUserPackObject> QVUserPackObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto item = std::make_shared<QVUserPackObject>();
    item->pid = stringForKey(values, "id");
    item->gid = stringForKey(values, "gid");
    item->name = stringForKey(values, "n");
    item->price = static_cast<std::uint64_t>(longLongForKey(values, "price"));
    item->count = static_cast<std::uint64_t>(longLongForKey(values, "count"));
    item->desc = stringForKey(values, "desc");
    item->type = stringForKey(values, "type");
    return item;
}

namespace {

template <class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& value) {
    return value ? std::dynamic_pointer_cast<T>(value->copy()) : nullptr;
}

} // namespace

base::ObjectPtr QVUserPackObject::copy() const {
    auto other = std::make_shared<QVUserPackObject>();
    other->gift = copyOf(gift);
    other->pid = copyOf(pid);
    other->gid = copyOf(gid);
    other->name = copyOf(name);
    other->price = price;
    other->count = count;
    other->desc = copyOf(desc);
    other->type = copyOf(type);
    other->isSelect = isSelect;
    return other;
}
