#pragma once

#include <memory>

#include "platform/base/Set.h"

namespace base {

// An editable set. The primitives are those of Set plus addObject() and
// removeObject(); the conveniences are built on them.
class MutableSet : public Set {
    QV_CLASS_NAMED(MutableSet, "NSMutableSet", Set)

    static std::shared_ptr<MutableSet> make(std::vector<ObjectPtr> objects = {});
    static std::shared_ptr<MutableSet> make(std::initializer_list<ObjectPtr> objects);

    using Set::Set;

    // Primitives. Adding an object already present keeps the stored one.
    virtual void addObject(ObjectPtr object);
    virtual void removeObject(const Object& object);

    void addObjectsFromArray(const Array& array);
    void unionSet(const Set& other);
    void minusSet(const Set& other);
    void intersectSet(const Set& other);
    void removeAllObjects();
    void setSet(const Set& other);

    ObjectPtr copy() const override;
};

using MutableSetPtr = std::shared_ptr<MutableSet>;

} // namespace base
