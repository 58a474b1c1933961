// The runtime classes of the root object and of the values, under the names
// the model layer's tables use.
#include "platform/base/Block.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/URL.h"
#include "platform/base/Values.h"

namespace base {
namespace {

class RootClassBuilder : public ClassBuilderBase {
public:
    static const Class& define() {
        RootClassBuilder builder;
        builder.add(detail::method<&Object::description>("description"));
        builder.add(detail::method<&Object::hash>("hash"));
        builder.add(detail::method<&Object::copy>("copy"));
        builder.add(detail::method<&Object::className>("className"));
        builder.add(isEqualMethod());
        return builder.finish();
    }

private:
    RootClassBuilder() : ClassBuilderBase(Object::kQvClassName, nullptr, [] { return std::make_shared<Object>(); }) {}

    // isEqual: takes an object pointer (null answers false, as on the phone
    // platform), unlike the C++ isEqual, so it is declared by hand.
    static detail::MethodDeclaration isEqualMethod() {
        detail::MethodDeclaration declaration;
        declaration.selector = "isEqual:";
        declaration.classMethod = false;
        declaration.returnType = "B";
        declaration.returnSize = sizeof(bool);
        declaration.argumentTypes = {"@"};
        declaration.argumentSizes = {sizeof(ObjectPtr)};
        auto invoker = [](Object& receiver, std::span<const Argument> arguments) -> Result<ObjectPtr> {
            if (arguments.size() != 1) return detail::argumentCountMismatch("isEqual:", 1, arguments.size());
            auto other = detail::fromArgument<ObjectPtr>(arguments[0]);
            if (!other) return detail::argumentMismatch("isEqual:", 2);
            return ObjectPtr(Number::make(*other && receiver.isEqual(**other)));
        };
        std::function<bool(Object&, const ObjectPtr&)> typed = [](Object& receiver, const ObjectPtr& other) {
            return other && receiver.isEqual(*other);
        };
        declaration.implementation = std::make_shared<MethodImplementation>(std::move(invoker), std::move(typed));
        return declaration;
    }
};

// compare: as the value classes answer it, for sorting by selector: -1, 0
// or 1 (ascending, same, descending). Another class of argument is an
// argument error, as comparing unlike values has no order.
template <class T>
detail::MethodDeclaration compareMethod() {
    detail::MethodDeclaration declaration;
    declaration.selector = "compare:";
    declaration.classMethod = false;
    declaration.returnType = "q";
    declaration.returnSize = sizeof(std::int64_t);
    declaration.argumentTypes = {"@"};
    declaration.argumentSizes = {sizeof(ObjectPtr)};
    auto invoker = [](Object& receiver, std::span<const Argument> arguments) -> Result<ObjectPtr> {
        if (arguments.size() != 1) return detail::argumentCountMismatch("compare:", 1, arguments.size());
        auto other = detail::fromArgument<ObjectPtr>(arguments[0]);
        auto typed = other ? std::dynamic_pointer_cast<T>(*other) : nullptr;
        if (!typed) return detail::argumentMismatch("compare:", 2);
        int order = static_cast<T&>(receiver).compare(*typed);
        return ObjectPtr(Number::make(std::int64_t(order < 0 ? -1 : order > 0 ? 1 : 0)));
    };
    std::function<std::int64_t(Object&, const ObjectPtr&)> typed = [](Object& receiver, const ObjectPtr& other) {
        auto value = std::dynamic_pointer_cast<T>(other);
        if (!value) return std::int64_t(0);
        int order = static_cast<T&>(receiver).compare(*value);
        return std::int64_t(order < 0 ? -1 : order > 0 ? 1 : 0);
    };
    declaration.implementation = std::make_shared<MethodImplementation>(std::move(invoker), std::move(typed));
    return declaration;
}

} // namespace

const Class& Object::classObject() {
    static const Class& cls = RootClassBuilder::define();
    return cls;
}

namespace {
[[maybe_unused]] detail::ClassRecord rootRecord{Object::kQvClassName, &Object::classObject};
}

QV_REGISTER_CLASS(Value)
QV_REGISTER_CLASS(Number, QV_METHOD(stringValue), QV_METHOD(doubleValue), QV_METHOD(longLongValue),
                  QV_METHOD(boolValue), compareMethod<Number>())
QV_REGISTER_CLASS(DecimalNumber)
QV_REGISTER_CLASS(String, QV_METHOD(length), QV_METHOD(intValue), QV_METHOD(doubleValue), compareMethod<String>())
QV_REGISTER_CLASS(MutableString)
QV_REGISTER_CLASS(Data, QV_METHOD(length))
QV_REGISTER_CLASS(MutableData)
QV_REGISTER_CLASS(Date, QV_METHOD(timeIntervalSince1970), compareMethod<Date>())
QV_REGISTER_CLASS(URL, QV_METHOD(absoluteString))
QV_REGISTER_CLASS(Array, QV_METHOD(count))
QV_REGISTER_CLASS(MutableArray)
QV_REGISTER_CLASS(Dictionary)
QV_REGISTER_CLASS(MutableDictionary)
QV_REGISTER_CLASS(Set)
QV_REGISTER_CLASS(MutableSet)
QV_REGISTER_CLASS(Null)
QV_REGISTER_CLASS(Block)

} // namespace base
