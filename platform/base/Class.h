#pragma once

#include <functional>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"

namespace base {

class Ivar;
class Method;
class Property;

// A class of the object runtime: its name, superclass, separate metaclass
// record, and the properties, methods and instance variables it declares
// itself, in declaration order. Classes register once, at load, through
// QV_REGISTER_CLASS (ClassRegistration.h), and live for the whole process;
// a class is itself an object (held by the registry), so it can sit in a
// dictionary or travel as an argument.
//
// Class methods are the instance methods of the metaclass: a class object's
// objectClass() is its metaclass, so respondsToSelector() and invoke() on a
// class object reach its class methods, inherited ones included. Hooks that
// other layers look up on a class (the model mapper's, the object store's)
// are class methods registered with QV_CLASS_METHOD.
class Class final : public Object {
public:
    using Factory = ObjectPtr (*)();

    // The class registered under `name`; null when there is none. Safe from
    // any thread.
    static const Class* named(std::string_view name);
    static std::vector<const Class*> allClasses();

    const std::string& name() const { return name_; }
    const Class* superclass() const { return superclass_; }
    bool isMetaClass() const { return isMeta_; }
    // For a class, its metaclass; for a metaclass, the root's metaclass.
    const Class* metaClass() const { return meta_; }
    // For a metaclass, the class it describes; for a class, itself.
    const Class& instanceClass() const { return isMeta_ ? *instanceClass_ : *this; }
    // True for this class and every class derived from it.
    bool isSubclassOfClass(const Class& other) const;

    // Members the class declares itself (never inherited ones).
    const std::vector<const Property*>& properties() const { return propertyList_; }
    const std::vector<const Ivar*>& ivars() const { return ivarList_; }
    // A snapshot: methods can be added at run time.
    std::vector<const Method*> methods() const;

    // Lookups through the superclass chain (nearest declaration wins).
    const Property* propertyNamed(std::string_view name) const;
    const Ivar* ivarNamed(std::string_view name) const;
    const Method* instanceMethod(Selector selector) const;
    const Method* instanceMethod(std::string_view selector) const { return instanceMethod(Selector::named(selector)); }
    const Method* classMethod(std::string_view selector) const;
    // Only what this class declares itself.
    const Property* ownPropertyNamed(std::string_view name) const;
    const Method* ownMethod(Selector selector) const;

    bool instancesRespondToSelector(std::string_view selector) const { return instanceMethod(selector) != nullptr; }
    // Class side: its class methods and those of its ancestors.
    bool classRespondsToSelector(std::string_view selector) const { return classMethod(selector) != nullptr; }

    // A new instance through the default constructor; null for a class
    // without one (abstract classes, classes that need arguments).
    bool canCreateInstance() const { return factory_ != nullptr; }
    ObjectPtr createInstance() const { return factory_ ? factory_() : nullptr; }

    // Adds a method to this class's own table; false when the class already
    // declares one with that selector (which is kept).
    bool addMethod(std::shared_ptr<const Method> method) const;
    // Exchanges the implementations of two instance methods of this class.
    // False when either is missing (inherited methods count); otherwise a
    // method only inherited first gets an entry of its own here, so the
    // ancestor keeps its implementation.
    bool exchangeInstanceMethods(std::string_view first, std::string_view second) const;
    // The same for two class methods, exchanged where they are found.
    bool exchangeClassMethods(std::string_view first, std::string_view second) const;

    const Class& objectClass() const override;
    std::string description() const override { return name_; }

    // Made by the registration; see ClassRegistration.h.
    struct Key {
    private:
        Key() = default;
        friend class ClassBuilderBase;
        friend class Class;
    };
    Class(Key, std::string name, const Class* superclass, bool isMeta);
    ~Class() override;

private:
    friend class ClassBuilderBase;

    std::string name_;
    const Class* superclass_;
    bool isMeta_;
    const Class* meta_ = nullptr;
    const Class* instanceClass_ = nullptr;
    Factory factory_ = nullptr;

    std::vector<std::unique_ptr<Property>> propertyStorage_;
    std::vector<const Property*> propertyList_;
    std::unordered_map<std::string_view, const Property*> propertyIndex_;
    std::vector<std::unique_ptr<Ivar>> ivarStorage_;
    std::vector<const Ivar*> ivarList_;

    mutable std::shared_mutex methodsMutex_;
    mutable std::vector<std::shared_ptr<const Method>> methodList_;
    mutable std::unordered_map<Selector, const Method*> methodIndex_;
};

// The class's name, or "(null)".
inline std::string_view classNameOf(const Class* cls) { return cls ? std::string_view(cls->name()) : "(null)"; }

} // namespace base
