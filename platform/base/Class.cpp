#include "platform/base/Class.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "platform/base/ClassRegistration.h"
#include "platform/base/Ivar.h"
#include "platform/base/Method.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Property.h"

namespace base {
namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Every class and metaclass ever made, kept for the life of the process.
struct ClassRegistry {
    std::shared_mutex mutex;
    std::unordered_map<std::string, const Class*, TextHash, std::equal_to<>> byName;
    std::vector<std::shared_ptr<Class>> all;
};

ClassRegistry& registry() {
    static NoDestructor<ClassRegistry> instance;
    return *instance;
}

// The registrations recorded at load, in load order, and an index by name
// of those seen so far (the first of a name wins, as in the registry).
struct PendingClasses {
    std::mutex mutex;
    detail::ClassRecord* first = nullptr;
    detail::ClassRecord** last = &first;
    detail::ClassRecord* indexedUpTo = nullptr;  // the last record in byName
    std::unordered_map<std::string_view, const detail::ClassRecord*>* byName = nullptr;
};

// Filled by static initialisers of other files: constant-initialised, so it
// is ready before the first of them runs.
constinit PendingClasses gPending;

const detail::ClassRecord* pendingRecordNamed(std::string_view name) {
    std::lock_guard lock(gPending.mutex);
    if (!gPending.byName) {
        static NoDestructor<std::unordered_map<std::string_view, const detail::ClassRecord*>> index;
        gPending.byName = index.get();
    }
    detail::ClassRecord* record = gPending.indexedUpTo ? gPending.indexedUpTo->next : gPending.first;
    for (; record; record = record->next) {
        gPending.byName->emplace(record->name, record);
        gPending.indexedUpTo = record;
    }
    auto found = gPending.byName->find(name);
    return found == gPending.byName->end() ? nullptr : found->second;
}

const Class* builtClassNamed(std::string_view name) {
    ClassRegistry& classes = registry();
    std::shared_lock lock(classes.mutex);
    auto found = classes.byName.find(name);
    return found == classes.byName.end() ? nullptr : found->second;
}

} // namespace

namespace detail {
ClassRecord::ClassRecord(std::string_view className, const Class& (*builder)()) : name(className), build(builder) {
    std::lock_guard lock(gPending.mutex);
    *gPending.last = this;
    gPending.last = &next;
}
} // namespace detail

Class::Class(Key, std::string name, const Class* superclass, bool isMeta)
    : name_(std::move(name)), superclass_(superclass), isMeta_(isMeta) {}

Class::~Class() = default;

const Class* Class::named(std::string_view name) {
    if (const Class* built = builtClassNamed(name)) return built;
    const detail::ClassRecord* record = pendingRecordNamed(name);
    if (!record) return nullptr;
    // Built outside every lock: building takes the registry's and builds the superclasses first.
    record->build();
    return builtClassNamed(name);
}

std::vector<const Class*> Class::allClasses() {
    std::vector<const Class& (*)()> builders;
    {
        std::lock_guard lock(gPending.mutex);
        for (const detail::ClassRecord* record = gPending.first; record; record = record->next)
            builders.push_back(record->build);
    }
    for (auto build : builders) build();
    ClassRegistry& classes = registry();
    std::shared_lock lock(classes.mutex);
    std::vector<const Class*> result;
    result.reserve(classes.byName.size());
    for (const auto& entry : classes.byName) result.push_back(entry.second);
    return result;
}

bool Class::isSubclassOfClass(const Class& other) const {
    for (const Class* cls = this; cls; cls = cls->superclass_) {
        if (cls == &other) return true;
    }
    return false;
}

std::vector<const Method*> Class::methods() const {
    std::shared_lock lock(methodsMutex_);
    std::vector<const Method*> result;
    result.reserve(methodList_.size());
    for (const auto& method : methodList_) result.push_back(method.get());
    return result;
}

const Property* Class::ownPropertyNamed(std::string_view name) const {
    auto found = propertyIndex_.find(name);
    return found == propertyIndex_.end() ? nullptr : found->second;
}

const Property* Class::propertyNamed(std::string_view name) const {
    for (const Class* cls = this; cls; cls = cls->superclass_) {
        if (const Property* property = cls->ownPropertyNamed(name)) return property;
    }
    return nullptr;
}

const Ivar* Class::ivarNamed(std::string_view name) const {
    for (const Class* cls = this; cls; cls = cls->superclass_) {
        for (const Ivar* ivar : cls->ivarList_) {
            if (ivar->name() == name) return ivar;
        }
    }
    return nullptr;
}

const Method* Class::ownMethod(Selector selector) const {
    std::shared_lock lock(methodsMutex_);
    auto found = methodIndex_.find(selector);
    return found == methodIndex_.end() ? nullptr : found->second;
}

const Method* Class::instanceMethod(Selector selector) const {
    if (selector.isNull()) return nullptr;
    for (const Class* cls = this; cls; cls = cls->superclass_) {
        if (const Method* method = cls->ownMethod(selector)) return method;
    }
    return nullptr;
}

const Method* Class::classMethod(std::string_view selector) const {
    const Class& instances = instanceClass();
    return instances.meta_ ? instances.meta_->instanceMethod(selector) : nullptr;
}

bool Class::addMethod(std::shared_ptr<const Method> method) const {
    std::unique_lock lock(methodsMutex_);
    if (methodIndex_.count(method->selector()) != 0) return false;
    methodIndex_.emplace(method->selector(), method.get());
    methodList_.push_back(std::move(method));
    return true;
}

namespace {
// A copy of `method` owned by `owner`, with its current implementation.
std::shared_ptr<const Method> copyMethodInto(const Class& owner, const Method& method) {
    std::vector<std::string> arguments(method.argumentTypeEncodings().begin(), method.argumentTypeEncodings().end());
    return std::make_shared<Method>(owner, method.selector(), method.returnTypeEncoding(), std::move(arguments),
                                    method.typeEncoding(), method.implementation());
}
} // namespace

bool Class::exchangeInstanceMethods(std::string_view first, std::string_view second) const {
    Selector firstSelector = Selector::named(first);
    Selector secondSelector = Selector::named(second);
    const Method* firstMethod = instanceMethod(firstSelector);
    const Method* secondMethod = instanceMethod(secondSelector);
    if (!firstMethod || !secondMethod) return false;
    // Inherited methods get entries of their own, so the ancestors keep theirs.
    addMethod(copyMethodInto(*this, *firstMethod));
    addMethod(copyMethodInto(*this, *secondMethod));
    Method::exchangeImplementations(*ownMethod(firstSelector), *ownMethod(secondSelector));
    return true;
}

bool Class::exchangeClassMethods(std::string_view first, std::string_view second) const {
    const Method* firstMethod = classMethod(first);
    const Method* secondMethod = classMethod(second);
    if (!firstMethod || !secondMethod) return false;
    Method::exchangeImplementations(*firstMethod, *secondMethod);
    return true;
}

const Class& Class::objectClass() const { return *meta_; }

// ---- building --------------------------------------------------------------

ClassBuilderBase::ClassBuilderBase(std::string_view name, const Class* superclass, Class::Factory factory) {
    class_ = std::make_shared<Class>(Class::Key(), std::string(name), superclass, false);
    // The root's metaclass derives from the root class itself.
    const Class* metaSuperclass = superclass ? superclass->meta_ : class_.get();
    meta_ = std::make_shared<Class>(Class::Key(), std::string(name), metaSuperclass, true);
    class_->meta_ = meta_.get();
    class_->factory_ = factory;
    meta_->instanceClass_ = class_.get();
    const Class* root = superclass;
    while (root && root->superclass_) root = root->superclass_;
    meta_->meta_ = root ? root->meta_ : meta_.get();
}

namespace {

std::string withProtocol(const std::string& encoding, const std::string& protocol) {
    if (protocol.empty() || encoding.empty() || encoding[0] != '@' || encoding == "@?") return encoding;
    if (encoding == "@") return "@\"<" + protocol + ">\"";
    return encoding.substr(0, encoding.size() - 1) + "<" + protocol + ">\"";
}

// "v24@0:8@16": return type, frame size, then each argument with its offset.
std::string signature(const std::string& returnType, const std::vector<std::string>& arguments,
                      const std::vector<std::size_t>& sizes) {
    std::string body = "@0:8";
    std::size_t offset = 16;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        body += arguments[i] + std::to_string(offset);
        offset += (sizes[i] + 7) / 8 * 8;
    }
    return returnType + std::to_string(offset) + body;
}

std::string methodEncodingOf(const std::string& propertyEncoding) {
    if (propertyEncoding.size() > 1 && propertyEncoding[0] == '@' && propertyEncoding != "@?") return "@";
    return propertyEncoding;
}

} // namespace

void ClassBuilderBase::add(detail::PropertyDeclaration&& declaration) {
    using detail::MemberShape;
    using attr::Flag;
    const detail::PropertyOptions& options = declaration.options;
    const bool readOnly = options.has(Flag::ReadOnly);
    const bool isObject = declaration.shape == MemberShape::Object;
    const bool isWeak = declaration.shape == MemberShape::WeakObject;
    const bool isFunction = declaration.shape == MemberShape::Function;

    std::vector<PropertyAttribute> attributes;
    const std::string encoding = withProtocol(declaration.typeEncoding, options.protocol);
    attributes.push_back({'T', encoding});
    if (readOnly) attributes.push_back({'R', ""});
    if (isWeak) {
        attributes.push_back({'W', ""});
    } else if (options.has(Flag::Copy) || (isFunction && !readOnly && !options.has(Flag::Assign))) {
        attributes.push_back({'C', ""});
    } else if ((isObject || isFunction) && !options.has(Flag::Assign) && (!readOnly || options.has(Flag::Strong))) {
        attributes.push_back({'&', ""});
    }
    if (options.has(Flag::Dynamic)) attributes.push_back({'D', ""});
    if (!options.has(Flag::Atomic)) attributes.push_back({'N', ""});
    if (!options.getter.empty()) attributes.push_back({'G', options.getter});
    if (!options.setter.empty()) attributes.push_back({'S', options.setter});
    std::string ivarName;
    if (!options.has(Flag::NoIvar)) {
        ivarName = options.ivar.empty() ? "_" + declaration.name : options.ivar;
        attributes.push_back({'V', ivarName});
    }

    PropertyAccessor* accessor = declaration.accessor.get();
    auto property = std::make_unique<Property>(*class_, declaration.name, std::move(attributes),
                                               std::move(declaration.accessor), declaration.valueClass);
    const Property* record = property.get();
    class_->propertyStorage_.push_back(std::move(property));
    class_->propertyList_.push_back(record);
    class_->propertyIndex_.emplace(record->name(), record);

    if (!ivarName.empty()) {
        auto ivar = std::make_unique<Ivar>(*class_, ivarName, declaration.offset, declaration.typeEncoding);
        class_->ivarList_.push_back(ivar.get());
        class_->ivarStorage_.push_back(std::move(ivar));
    }

    // The accessors as methods, so the class answers their selectors.
    const std::string valueType = methodEncodingOf(declaration.typeEncoding);
    {
        std::string selector = record->getterName();
        auto invoker = [accessor, selector](Object& receiver, std::span<const Argument> arguments) -> Result<ObjectPtr> {
            if (!arguments.empty()) return detail::argumentCountMismatch(selector, 0, arguments.size());
            return accessor->get(receiver);
        };
        auto implementation = std::make_shared<MethodImplementation>(std::move(invoker), std::any());
        class_->addMethod(std::make_shared<Method>(*class_, Selector::named(selector), valueType,
                                                   std::vector<std::string>{"@", ":"}, signature(valueType, {}, {}),
                                                   std::move(implementation)));
    }
    if (!readOnly) {
        std::string selector = record->setterName();
        auto invoker = [accessor, selector](Object& receiver, std::span<const Argument> arguments) -> Result<ObjectPtr> {
            if (arguments.size() != 1) return detail::argumentCountMismatch(selector, 1, arguments.size());
            ObjectPtr value = detail::boxArgument(arguments[0]);
            if (!value && !std::holds_alternative<std::monostate>(arguments[0]) &&
                !std::holds_alternative<ObjectPtr>(arguments[0])) {
                return detail::argumentMismatch(selector, 2);
            }
            Result<void> result = accessor->set(receiver, value);
            if (!result) return detail::argumentMismatch(selector, 2);
            return ObjectPtr();
        };
        auto implementation = std::make_shared<MethodImplementation>(std::move(invoker), std::any());
        class_->addMethod(std::make_shared<Method>(
            *class_, Selector::named(selector), "v", std::vector<std::string>{"@", ":", valueType},
            signature("v", {valueType}, {declaration.size}), std::move(implementation)));
    }
}

void ClassBuilderBase::add(detail::MethodDeclaration&& declaration) {
    Class& owner = declaration.classMethod ? *meta_ : *class_;
    std::vector<std::string> arguments{"@", ":"};
    arguments.insert(arguments.end(), declaration.argumentTypes.begin(), declaration.argumentTypes.end());
    std::string encoding = signature(declaration.returnType, declaration.argumentTypes, declaration.argumentSizes);
    auto method = std::make_shared<Method>(owner, Selector::named(declaration.selector), declaration.returnType,
                                           std::move(arguments), std::move(encoding),
                                           std::move(declaration.implementation));
    if (!owner.addMethod(method)) {
        // A selector listed twice: the first declaration stays, as an override would not.
        spdlog::warn("runtime: {} declares {} twice; the first is kept", owner.name(), declaration.selector);
    }
}

const Class& ClassBuilderBase::finish() {
    ClassRegistry& classes = registry();
    std::unique_lock lock(classes.mutex);
    classes.all.push_back(class_);
    classes.all.push_back(meta_);
    auto [position, inserted] = classes.byName.emplace(class_->name_, class_.get());
    if (!inserted) {
        lock.unlock();
        spdlog::error("runtime: two classes are named {}; lookups by name find the first", class_->name_);
    }
    return *class_;
}

} // namespace base
