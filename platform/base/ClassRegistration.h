#pragma once

// Registration of runtime classes. A class declares itself with QV_CLASS in
// its header (ClassDeclaration.h) and lists its members once, in its .cpp:
//
//   QV_REGISTER_CLASS(RoomObject,
//       QV_PROPERTY(roomId),                          // T q,N,V_roomId
//       QV_PROPERTY(title, base::attr::copy),         // T@"NSString",C,N,V_title
//       QV_PROPERTY(isLiving, base::attr::getter("isLiving")),
//       QV_PROPERTY(owner),                           // std::weak_ptr -> W
//       QV_METHOD(reload),                            // "reload"
//       QV_METHOD_AS(moveTo, "moveToX:y:"),
//       QV_CLASS_METHOD(modelCustomPropertyMapper))   // a static member function
//
// Properties are the class's own data members, in declaration order; their
// encodings and attributes come from the member types. The class's name is
// registered at load; its record is built on first use (superclasses first).

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/Argument.h"
#include "platform/base/Block.h"
#include "platform/base/Class.h"
#include "platform/base/Error.h"
#include "platform/base/Method.h"
#include "platform/base/Number.h"
#include "platform/base/Property.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/Result.h"
#include "platform/base/String.h"
#include "platform/base/TypeEncoding.h"
#include "platform/base/Value.h"

namespace base {

// Options of a property declaration.
namespace attr {
enum class Flag : unsigned { ReadOnly = 1, Copy = 2, Assign = 4, Atomic = 8, Dynamic = 16, NoIvar = 32, Strong = 64 };
struct FlagOption {
    Flag flag;
};
inline constexpr FlagOption readonly{Flag::ReadOnly};
inline constexpr FlagOption copy{Flag::Copy};
inline constexpr FlagOption assign{Flag::Assign};   // an object property without "&"
inline constexpr FlagOption strong{Flag::Strong};   // "&" on a read-only object property
inline constexpr FlagOption atomic{Flag::Atomic};   // no "N"
inline constexpr FlagOption dynamic{Flag::Dynamic}; // "D"
inline constexpr FlagOption noIvar{Flag::NoIvar};   // no "V"
struct getter {
    constexpr explicit getter(std::string_view text) : name(text) {}
    std::string_view name;
};
struct setter {
    constexpr explicit setter(std::string_view text) : name(text) {}
    std::string_view name;
};
struct ivar {
    constexpr explicit ivar(std::string_view text) : name(text) {}
    std::string_view name;
};
// An object property typed by a protocol: @"<Name>" (or @"Class<Name>").
struct protocol {
    constexpr explicit protocol(std::string_view text) : name(text) {}
    std::string_view name;
};
} // namespace attr

namespace detail {

struct PropertyOptions {
    unsigned flags = 0;
    std::string getter, setter, ivar, protocol;
    bool has(attr::Flag flag) const { return (flags & static_cast<unsigned>(flag)) != 0; }
};
inline void applyOption(PropertyOptions& options, attr::FlagOption option) {
    options.flags |= static_cast<unsigned>(option.flag);
}
inline void applyOption(PropertyOptions& options, attr::getter option) { options.getter = option.name; }
inline void applyOption(PropertyOptions& options, attr::setter option) { options.setter = option.name; }
inline void applyOption(PropertyOptions& options, attr::ivar option) { options.ivar = option.name; }
inline void applyOption(PropertyOptions& options, attr::protocol option) { options.protocol = option.name; }

enum class MemberShape { Scalar, Object, WeakObject, Function, Struct, ClassPointer, Selector, Pointer, CString, Array };

struct PropertyDeclaration {
    std::string name;
    std::string typeEncoding;
    MemberShape shape;
    std::int64_t offset;
    std::size_t size;
    PropertyOptions options;
    std::unique_ptr<PropertyAccessor> accessor;
    const Class& (*valueClass)() = nullptr;
};

struct MethodDeclaration {
    std::string selector;
    bool classMethod;
    std::string returnType;
    std::vector<std::string> argumentTypes; // without the receiver and the selector
    std::vector<std::size_t> argumentSizes;
    std::size_t returnSize;
    std::shared_ptr<const MethodImplementation> implementation;
};

// Errors of the runtime's checked paths.
Error typeMismatch(std::string_view what, std::string_view key);
Error nilForScalar(std::string_view key);
Error argumentMismatch(std::string_view selector, std::size_t index);
Error argumentCountMismatch(std::string_view selector, std::size_t expected, std::size_t given);
Error notAClassReceiver(std::string_view selector);

// The property observer hook of the write paths; out of line so the
// templates stay small.
void notifyWillSet(Object& object, const PropertyAccessor& accessor, const ObjectPtr& oldValue);
void notifyDidSet(Object& object, const PropertyAccessor& accessor, const ObjectPtr& oldValue);
inline bool observed(const Object& object) { return object.sideTableIfExists() != nullptr && hasPropertyObserver(object); }

const Class* classFromObject(const ObjectPtr& object);
// An argument as an object: scalars boxed as Numbers, classes as class
// objects, structs as their Value; null for nothing and for raw pointers.
ObjectPtr boxArgument(const Argument& argument);
ObjectPtr objectFromClass(const Class* cls);

// ---- scalar conversion -------------------------------------------------

template <class T, bool = std::is_enum_v<T>>
struct ScalarStorage {
    using Type = T;
};
template <class T>
struct ScalarStorage<T, true> {
    using Type = std::underlying_type_t<T>;
};

template <class T>
T numberAs(const Number& number) {
    using U = typename ScalarStorage<T>::Type;
    U value;
    if constexpr (std::is_same_v<U, bool>) value = number.boolValue();
    else if constexpr (std::is_floating_point_v<U>) {
        if constexpr (std::is_same_v<U, float>) value = number.floatValue();
        else value = static_cast<U>(number.doubleValue());
    } else if constexpr (std::is_signed_v<U>) {
        if constexpr (sizeof(U) == 1) value = static_cast<U>(number.charValue());
        else if constexpr (sizeof(U) == 2) value = static_cast<U>(number.shortValue());
        else if constexpr (sizeof(U) == 4) value = static_cast<U>(number.intValue());
        else value = static_cast<U>(number.longLongValue());
    } else {
        if constexpr (sizeof(U) == 1) value = static_cast<U>(number.unsignedCharValue());
        else if constexpr (sizeof(U) == 2) value = static_cast<U>(number.unsignedShortValue());
        else if constexpr (sizeof(U) == 4) value = static_cast<U>(number.unsignedIntValue());
        else value = static_cast<U>(number.unsignedLongLongValue());
    }
    return static_cast<T>(value);
}

template <class T>
ObjectPtr boxScalar(T value) {
    if constexpr (std::is_enum_v<T>) {
        return boxScalar(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, char>) {
        return Number::make(static_cast<signed char>(value));
    } else if constexpr (std::is_same_v<T, long double>) {
        return Number::make(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> ||
                         std::is_same_v<T, wchar_t>) {
        return Number::make(static_cast<std::make_unsigned_t<T>>(value));
    } else {
        return Number::make(value);
    }
}

// C conversion between scalars (enums through their underlying type).
template <class To, class From>
To scalarCast(From value) {
    if constexpr (std::is_enum_v<To>) {
        return static_cast<To>(scalarCast<std::underlying_type_t<To>>(value));
    } else if constexpr (std::is_enum_v<From>) {
        return scalarCast<To>(static_cast<std::underlying_type_t<From>>(value));
    } else if constexpr (std::is_integral_v<To> && !std::is_same_v<To, bool> && std::is_floating_point_v<From>) {
        // Out-of-range floating values saturate instead of being undefined.
        return numberAs<To>(Number(NumberKind::Double, static_cast<double>(value)));
    } else {
        return static_cast<To>(value);
    }
}

template <class T>
constexpr bool isScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// ---- conversion of one boxed object into a member or argument type ------

// The object as an E, or null when it is none. The exact class is the
// common case and needs no search of the hierarchy.
template <class E>
std::shared_ptr<E> castObject(const ObjectPtr& value) {
    if constexpr (std::is_same_v<E, Object>) {
        return value;
    } else {
        if (!value) return nullptr;
        const Object& object = *value;
        if (typeid(object) == typeid(E)) return std::static_pointer_cast<E>(value);
        return std::dynamic_pointer_cast<E>(value);
    }
}

template <class T>
std::optional<T> fromObject(const ObjectPtr& value) {
    using U = std::remove_cv_t<T>;
    if constexpr (isScalar<U>) {
        auto number = std::dynamic_pointer_cast<Number>(value);
        if (!number) return std::nullopt;
        return numberAs<U>(*number);
    } else if constexpr (IsSharedPtr<U>::value) {
        if (!value) return U();
        auto cast = castObject<typename IsSharedPtr<U>::Element>(value);
        if (!cast) return std::nullopt;
        return cast;
    } else if constexpr (IsWeakPtr<U>::value) {
        auto strong = fromObject<std::shared_ptr<typename IsWeakPtr<U>::Element>>(value);
        if (!strong) return std::nullopt;
        return U(*strong);
    } else if constexpr (IsFunction<U>::value) {
        if (!value) return U();
        auto block = std::dynamic_pointer_cast<Block>(value);
        if (!block) return std::nullopt;
        auto function = block->function<typename IsFunction<U>::Signature>();
        if (!function) return std::nullopt;
        return *function;
    } else if constexpr (std::is_same_v<U, const Class*> || std::is_same_v<U, Class*>) {
        if (!value) return U(nullptr);
        const Class* cls = classFromObject(value);
        if (!cls) return std::nullopt;
        return const_cast<U>(cls);
    } else if constexpr (std::is_same_v<U, Selector>) {
        if (!value) return Selector();
        auto text = std::dynamic_pointer_cast<String>(value);
        if (!text) return std::nullopt;
        return Selector::named(text->view());
    } else if constexpr (std::is_same_v<U, std::string>) {
        auto text = std::dynamic_pointer_cast<String>(value);
        if (!text) return std::nullopt;
        return text->utf8();
    } else if constexpr (std::is_same_v<U, std::string_view>) {
        auto text = std::dynamic_pointer_cast<String>(value);
        if (!text) return std::nullopt;
        return text->view(); // the argument keeps the text alive during the call
    } else if constexpr (EncodedStruct<U> || std::is_pointer_v<U> || std::is_array_v<U>) {
        auto boxed = std::dynamic_pointer_cast<Value>(value);
        if (!boxed || boxed->typeEncoding() != TypeEncoding<U>::encoding()) return std::nullopt;
        if constexpr (std::is_array_v<U>) {
            return std::nullopt; // arrays are not passed by value
        } else {
            U result{};
            if (!boxed->getValue(&result, sizeof result)) return std::nullopt;
            return result;
        }
    } else {
        return std::nullopt;
    }
}

template <class T>
ObjectPtr toObject(const T& value) {
    using U = std::remove_cv_t<T>;
    if constexpr (isScalar<U>) {
        return boxScalar(value);
    } else if constexpr (IsSharedPtr<U>::value) {
        return value;
    } else if constexpr (IsWeakPtr<U>::value) {
        return value.lock();
    } else if constexpr (IsFunction<U>::value) {
        if (!value) return nullptr;
        return Block::make(value);
    } else if constexpr (std::is_same_v<U, const Class*> || std::is_same_v<U, Class*>) {
        return objectFromClass(value);
    } else if constexpr (std::is_same_v<U, Selector>) {
        if (value.isNull()) return nullptr;
        return String::make(value.name());
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        return String::make(value);
    } else if constexpr (std::is_array_v<U>) {
        return Value::withBytes(&value, sizeof value, TypeEncoding<U>::encoding());
    } else if constexpr (std::is_pointer_v<U>) {
        return Value::withBytes(&value, sizeof value, TypeEncoding<U>::encoding());
    } else if constexpr (EncodedStruct<U>) {
        return Value::make(value);
    } else {
        static_assert(sizeof(U) == 0, "this type cannot be boxed");
        return nullptr;
    }
}

// Bytes an argument takes in a call frame: objects travel as one pointer.
template <class T>
constexpr std::size_t frameSize() {
    using U = std::remove_cvref_t<T>;
    if constexpr (IsSharedPtr<U>::value || IsWeakPtr<U>::value || IsFunction<U>::value ||
                  std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        return sizeof(void*);
    } else {
        return sizeof(U);
    }
}

template <class T>
constexpr MemberShape shapeOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (isScalar<U>) return MemberShape::Scalar;
    else if constexpr (IsSharedPtr<U>::value) return MemberShape::Object;
    else if constexpr (IsWeakPtr<U>::value) return MemberShape::WeakObject;
    else if constexpr (IsFunction<U>::value) return MemberShape::Function;
    else if constexpr (std::is_same_v<U, const Class*> || std::is_same_v<U, Class*>) return MemberShape::ClassPointer;
    else if constexpr (std::is_same_v<U, Selector>) return MemberShape::Selector;
    else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) return MemberShape::CString;
    else if constexpr (std::is_pointer_v<U>) return MemberShape::Pointer;
    else if constexpr (std::is_array_v<U>) return MemberShape::Array;
    else return MemberShape::Struct;
}

// ---- the accessor of one data member -----------------------------------

template <auto Member>
struct MemberPointerTraits;
template <class C, class T, T C::*Member>
struct MemberPointerTraits<Member> {
    using Owner = C;
    using Type = T;
};

// The data member itself; the only part that differs per property.
template <auto Member>
typename MemberPointerTraits<Member>::Type& memberOf(Object& object) {
    return static_cast<typename MemberPointerTraits<Member>::Owner&>(object).*Member;
}

// One accessor class per member type, not per member: every property of a
// type shares its conversions, which keeps QV_REGISTER_CLASS cheap to compile.
template <class T>
class MemberAccessor final : public PropertyAccessor {
public:
    using MemberFunction = T& (*)(Object&);

    MemberAccessor(MemberFunction member, bool copies) : member_(member), copies_(copies) {}

    T& member(Object& object) const { return member_(object); }
    // Only read through: the object stays unchanged.
    const T& member(const Object& object) const { return member_(const_cast<Object&>(object)); }

    ObjectPtr get(const Object& object) const override { return toObject(member(object)); }

    Result<void> set(Object& object, const ObjectPtr& value) const override {
        if constexpr (isScalar<T> || EncodedStruct<T> || std::is_array_v<T>) {
            if (!value) return nilForScalar(propertyName());
        }
        if constexpr (std::is_array_v<T>) {
            auto boxed = std::dynamic_pointer_cast<Value>(value);
            if (!boxed || boxed->typeEncoding() != TypeEncoding<T>::encoding()) {
                return typeMismatch(TypeEncoding<T>::encoding(), propertyName());
            }
            ObjectPtr old = observed(object) ? get(object) : nullptr;
            if (old) notifyWillSet(object, *this, old);
            boxed->getValue(&member(object), sizeof(T));
            if (old) notifyDidSet(object, *this, old);
            return {};
        } else {
            std::optional<T> converted = fromObject<T>(copies_ && value ? copyOf(value) : value);
            if (!converted && copies_ && value) converted = fromObject<T>(value);
            if (!converted) return typeMismatch(TypeEncoding<T>::encoding(), propertyName());
            assign(object, std::move(*converted));
            return {};
        }
    }

    bool setBool(Object& object, bool value) const override { return setScalar(object, value); }
    bool setInt64(Object& object, std::int64_t value) const override { return setScalar(object, value); }
    bool setUInt64(Object& object, std::uint64_t value) const override { return setScalar(object, value); }
    bool setDouble(Object& object, double value) const override { return setScalar(object, value); }

    bool boolValue(const Object& object) const override { return readScalar<bool>(object); }
    std::int64_t int64Value(const Object& object) const override { return readScalar<std::int64_t>(object); }
    std::uint64_t uint64Value(const Object& object) const override { return readScalar<std::uint64_t>(object); }
    double doubleValue(const Object& object) const override { return readScalar<double>(object); }

    ObjectPtr object(const Object& object) const override {
        if constexpr (IsSharedPtr<T>::value) return member(object);
        else if constexpr (IsWeakPtr<T>::value) return member(object).lock();
        else return nullptr;
    }

    bool setObject(Object& object, ObjectPtr value) const override {
        if constexpr (IsSharedPtr<T>::value) {
            using E = typename IsSharedPtr<T>::Element;
            if (copies_ && value) {
                ObjectPtr copied = copyOf(value);
                if (std::shared_ptr<E> typed = castObject<E>(copied)) {
                    assign(object, std::move(typed));
                    return true;
                }
            }
            std::shared_ptr<E> typed = castObject<E>(value);
            if (value && !typed) return false;
            assign(object, std::move(typed));
            return true;
        } else if constexpr (IsWeakPtr<T>::value) {
            auto converted = fromObject<T>(value);
            if (!converted) return false;
            assign(object, std::move(*converted));
            return true;
        } else {
            return false;
        }
    }

private:
    static ObjectPtr copyOf(const ObjectPtr& value) { return value->copy(); }

    void assign(Object& object, T&& value) const {
        if (observed(object)) {
            ObjectPtr old = get(object);
            notifyWillSet(object, *this, old);
            member(object) = std::move(value);
            notifyDidSet(object, *this, old);
        } else {
            member(object) = std::move(value);
        }
    }

    template <class V>
    bool setScalar(Object& object, V value) const {
        if constexpr (isScalar<T>) {
            assign(object, scalarCast<T>(value));
            return true;
        } else {
            (void)object;
            (void)value;
            return false;
        }
    }

    template <class V>
    V readScalar(const Object& object) const {
        if constexpr (isScalar<T>) {
            return scalarCast<V>(member(object));
        } else {
            (void)object;
            return V{};
        }
    }

    MemberFunction member_;
    bool copies_;
};

using ClassFunction = const Class& (*)();

template <class E>
ClassFunction classFunctionOf() {
    if constexpr (std::is_same_v<typename E::QvSelf, E>) return &E::classObject;
    else return nullptr; // an unregistered class: found by name, if at all
}

template <class T>
ClassFunction valueClassFunction() {
    using U = std::remove_cv_t<T>;
    if constexpr (IsSharedPtr<U>::value) return classFunctionOf<typename IsSharedPtr<U>::Element>();
    else if constexpr (IsWeakPtr<U>::value) return classFunctionOf<typename IsWeakPtr<U>::Element>();
    else return nullptr;
}

template <auto Member, class... Options>
PropertyDeclaration property(std::string_view name, std::size_t offset, Options&&... options) {
    using T = typename MemberPointerTraits<Member>::Type;
    PropertyDeclaration declaration;
    declaration.name = name;
    (applyOption(declaration.options, std::forward<Options>(options)), ...);
    declaration.typeEncoding = TypeEncoding<T>::encoding();
    declaration.shape = shapeOf<T>();
    declaration.offset = static_cast<std::int64_t>(offset);
    declaration.size = frameSize<T>();
    declaration.accessor =
        std::make_unique<MemberAccessor<T>>(&memberOf<Member>, declaration.options.has(attr::Flag::Copy));
    declaration.valueClass = valueClassFunction<T>();
    return declaration;
}

// ---- methods -------------------------------------------------------------

template <class T>
std::optional<T> fromArgument(const Argument& argument) {
    using U = std::remove_cv_t<T>;
    if constexpr (isScalar<U>) {
        return std::visit(
            [](const auto& held) -> std::optional<U> {
                using H = std::decay_t<decltype(held)>;
                if constexpr (isScalar<H>) {
                    return scalarCast<U>(held);
                } else if constexpr (std::is_same_v<H, ObjectPtr>) {
                    return fromObject<U>(held);
                } else {
                    return std::nullopt;
                }
            },
            argument);
    } else if constexpr (std::is_same_v<U, const Class*> || std::is_same_v<U, Class*>) {
        if (auto cls = std::get_if<const Class*>(&argument)) return const_cast<U>(*cls);
        if (std::holds_alternative<std::monostate>(argument)) return U(nullptr);
        if (auto object = std::get_if<ObjectPtr>(&argument)) return fromObject<U>(*object);
        return std::nullopt;
    } else if constexpr (std::is_same_v<U, Selector>) {
        if (auto selector = std::get_if<Selector>(&argument)) return *selector;
        if (auto text = std::get_if<const char*>(&argument)) return Selector::named(*text ? *text : "");
        if (auto object = std::get_if<ObjectPtr>(&argument)) return fromObject<U>(*object);
        return std::nullopt;
    } else if constexpr (std::is_same_v<U, const char*>) {
        if (auto text = std::get_if<const char*>(&argument)) return *text;
        return std::nullopt;
    } else if constexpr (std::is_same_v<U, void*> || std::is_same_v<U, const void*>) {
        if (auto pointer = std::get_if<void*>(&argument)) return *pointer;
        if (std::holds_alternative<std::monostate>(argument)) return U(nullptr);
        if (auto value = std::get_if<std::shared_ptr<Value>>(&argument)) {
            return fromObject<U>(*value);
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        if (auto text = std::get_if<const char*>(&argument)) return U(*text ? *text : "");
        if (auto object = std::get_if<ObjectPtr>(&argument)) return fromObject<U>(*object);
        return std::nullopt;
    } else {
        if (std::holds_alternative<std::monostate>(argument)) return fromObject<U>(nullptr);
        if (auto object = std::get_if<ObjectPtr>(&argument)) return fromObject<U>(*object);
        if (auto value = std::get_if<std::shared_ptr<Value>>(&argument)) return fromObject<U>(*value);
        return std::nullopt;
    }
}

template <class Function>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Return = R;
    using Arguments = std::tuple<A...>;
    static constexpr bool takesClass =
        sizeof...(A) > 0 && std::is_same_v<std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A..., void>>>, Class>;
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> {
    using Return = R;
    using Owner = C;
    using Arguments = std::tuple<A...>;
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (C::*)(A...)> {};

template <class... A>
void describeArguments(MethodDeclaration& declaration) {
    (declaration.argumentTypes.push_back(methodTypeEncoding<A>()), ...);
    (declaration.argumentSizes.push_back(frameSize<A>()), ...);
}

template <class R>
void describeReturn(MethodDeclaration& declaration) {
    declaration.returnType = methodTypeEncoding<R>();
    if constexpr (std::is_void_v<R>) declaration.returnSize = 0;
    else declaration.returnSize = frameSize<R>();
}

// Converts the arguments and calls `call(values...)`, boxing its result, or
// reports the first argument that does not fit (counting the receiver and
// the selector, as signatures do).
template <class R, class... A, class Call, std::size_t... I>
Result<ObjectPtr> callConverted(std::string_view selector, std::span<const Argument> arguments, const Call& call,
                                std::index_sequence<I...>) {
    if (arguments.size() != sizeof...(A)) return argumentCountMismatch(selector, sizeof...(A), arguments.size());
    std::tuple<std::optional<std::remove_cvref_t<A>>...> converted{
        fromArgument<std::remove_cvref_t<A>>(arguments[I])...};
    std::size_t failed = sizeof...(A);
    ((failed == sizeof...(A) && !std::get<I>(converted).has_value() ? (void)(failed = I) : (void)0), ...);
    if (failed != sizeof...(A)) return argumentMismatch(selector, failed + 2);
    if constexpr (std::is_void_v<R>) {
        call(static_cast<A&&>(*std::get<I>(converted))...);
        return ObjectPtr();
    } else {
        return toObject(call(static_cast<A&&>(*std::get<I>(converted))...));
    }
}

inline std::string selectorFor(std::string_view name, std::size_t argumentCount) {
    std::string selector(name);
    if (selector.find(':') == std::string::npos) selector.append(argumentCount, ':');
    return selector;
}

template <auto Function, class Arguments = typename FunctionTraits<decltype(Function)>::Arguments>
struct InstanceMethodMaker;
template <auto Function, class... A>
struct InstanceMethodMaker<Function, std::tuple<A...>> {
    using C = typename FunctionTraits<decltype(Function)>::Owner;
    using R = typename FunctionTraits<decltype(Function)>::Return;

    static MethodDeclaration make(std::string_view name) {
        MethodDeclaration declaration;
        declaration.classMethod = false;
        declaration.selector = selectorFor(name, sizeof...(A));
        describeReturn<R>(declaration);
        describeArguments<A...>(declaration);
        auto invoker = [selector = declaration.selector](Object& receiver,
                                                         std::span<const Argument> arguments) -> Result<ObjectPtr> {
            C& self = static_cast<C&>(receiver);
            return callConverted<R, A...>(
                selector, arguments, [&self](A&&... values) -> R { return (self.*Function)(static_cast<A&&>(values)...); },
                std::index_sequence_for<A...>{});
        };
        std::function<R(Object&, A...)> typed = [](Object& receiver, A... values) -> R {
            return (static_cast<C&>(receiver).*Function)(static_cast<A&&>(values)...);
        };
        declaration.implementation = std::make_shared<MethodImplementation>(std::move(invoker), std::move(typed));
        return declaration;
    }
};

const Class* receiverClass(const Object& receiver);

template <auto Function, class Arguments = typename FunctionTraits<decltype(Function)>::Arguments>
struct ClassMethodMaker;
template <auto Function, class... A>
struct ClassMethodMaker<Function, std::tuple<A...>> {
    using R = typename FunctionTraits<decltype(Function)>::Return;

    static MethodDeclaration make(std::string_view name) {
        MethodDeclaration declaration;
        declaration.classMethod = true;
        declaration.selector = selectorFor(name, sizeof...(A));
        describeReturn<R>(declaration);
        describeArguments<A...>(declaration);
        auto invoker = [selector = declaration.selector](Object&,
                                                         std::span<const Argument> arguments) -> Result<ObjectPtr> {
            return callConverted<R, A...>(
                selector, arguments, [](A&&... values) -> R { return Function(static_cast<A&&>(values)...); },
                std::index_sequence_for<A...>{});
        };
        std::function<R(A...)> typed = Function;
        declaration.implementation = std::make_shared<MethodImplementation>(std::move(invoker), std::move(typed));
        return declaration;
    }
};

// A class method that takes its receiving class first: R(const Class&, A...).
template <auto Function, class Arguments = typename FunctionTraits<decltype(Function)>::Arguments>
struct ClassMethodWithClassMaker;
template <auto Function, class First, class... A>
struct ClassMethodWithClassMaker<Function, std::tuple<First, A...>> {
    using R = typename FunctionTraits<decltype(Function)>::Return;

    static MethodDeclaration make(std::string_view name) {
        MethodDeclaration declaration;
        declaration.classMethod = true;
        declaration.selector = selectorFor(name, sizeof...(A));
        describeReturn<R>(declaration);
        describeArguments<A...>(declaration);
        auto invoker = [selector = declaration.selector](Object& receiver,
                                                         std::span<const Argument> arguments) -> Result<ObjectPtr> {
            const Class* cls = receiverClass(receiver);
            if (!cls) return notAClassReceiver(selector);
            return callConverted<R, A...>(
                selector, arguments, [cls](A&&... values) -> R { return Function(*cls, static_cast<A&&>(values)...); },
                std::index_sequence_for<A...>{});
        };
        std::function<R(const Class&, A...)> typed = Function;
        declaration.implementation = std::make_shared<MethodImplementation>(std::move(invoker), std::move(typed));
        return declaration;
    }
};

template <auto Function>
MethodDeclaration method(std::string_view name) {
    static_assert(std::is_member_function_pointer_v<decltype(Function)>,
                  "QV_METHOD takes a member function; use QV_CLASS_METHOD for a static one");
    return InstanceMethodMaker<Function>::make(name);
}

template <auto Function>
MethodDeclaration classMethod(std::string_view name) {
    static_assert(!std::is_member_function_pointer_v<decltype(Function)>,
                  "QV_CLASS_METHOD takes a static member function or a free function");
    if constexpr (FunctionTraits<decltype(Function)>::takesClass) {
        return ClassMethodWithClassMaker<Function>::make(name);
    } else {
        return ClassMethodMaker<Function>::make(name);
    }
}

// ---- the class record ------------------------------------------------------

} // namespace detail

// Builds a class record from its declarations (see QV_REGISTER_CLASS).
class ClassBuilderBase {
protected:
    ClassBuilderBase(std::string_view name, const Class* superclass, Class::Factory factory);
    void add(detail::PropertyDeclaration&& declaration);
    void add(detail::MethodDeclaration&& declaration);
    const Class& finish();

private:
    std::shared_ptr<Class> class_;
    std::shared_ptr<Class> meta_;
};

template <class Self>
class ClassBuilder : public ClassBuilderBase {
public:
    static_assert(std::is_same_v<typename Self::QvSelf, Self>,
                  "the class needs QV_CLASS(Name, Superclass) in its declaration");

    template <class... Declarations>
    static const Class& define(Declarations&&... declarations) {
        ClassBuilder builder;
        (builder.add(std::forward<Declarations>(declarations)), ...);
        return builder.finish();
    }

private:
    ClassBuilder() : ClassBuilderBase(Self::kQvClassName, &Self::QvSuper::classObject(), factory()) {}

    static Class::Factory factory() {
        if constexpr (std::is_default_constructible_v<Self> && !std::is_abstract_v<Self>) {
            return []() -> ObjectPtr { return std::make_shared<Self>(); };
        } else {
            return nullptr;
        }
    }
};

namespace detail {
// What a registration records at load: the class's name and how to build
// its record. Building waits for the first use (classObject() or a lookup
// by name), so a start pays only for the classes it touches.
struct ClassRecord {
    ClassRecord(std::string_view className, const Class& (*builder)());
    ClassRecord(const ClassRecord&) = delete;
    ClassRecord& operator=(const ClassRecord&) = delete;

    std::string_view name;
    const Class& (*build)();
    ClassRecord* next = nullptr;  // in load order
};
} // namespace detail

} // namespace base

#define QV_RUNTIME_CONCAT_INNER(a, b) a##b
#define QV_RUNTIME_CONCAT(a, b) QV_RUNTIME_CONCAT_INNER(a, b)

// Defines Name::classObject() and Name::objectClass() and registers the
// class by name at load. The list holds QV_PROPERTY, QV_METHOD and
// QV_CLASS_METHOD items, in the order the class declares them.
#define QV_REGISTER_CLASS(Name, ...)                                                           \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")    \
    const ::base::Class& Name::classObject() {                                                 \
        using Self = Name;                                                                     \
        static const ::base::Class& cls = ::base::ClassBuilder<Self>::define(__VA_ARGS__);     \
        return cls;                                                                            \
    }                                                                                          \
    _Pragma("GCC diagnostic pop")                                                              \
    const ::base::Class& Name::objectClass() const { return classObject(); }                   \
    namespace {                                                                                \
    [[maybe_unused]] ::base::detail::ClassRecord QV_RUNTIME_CONCAT(qvClassRecord, __COUNTER__){ \
        Name::kQvClassName, &Name::classObject};                                               \
    }

// A data member as a property: QV_PROPERTY(title) or QV_PROPERTY(title,
// base::attr::copy, base::attr::getter("currentTitle")).
#define QV_PROPERTY(member, ...) \
    ::base::detail::property<&Self::member>(#member, offsetof(Self, member) __VA_OPT__(, ) __VA_ARGS__)

// A member function as an instance method; the selector is the name with
// one ":" per argument unless QV_METHOD_AS names it.
#define QV_METHOD(function) ::base::detail::method<&Self::function>(#function)
#define QV_METHOD_AS(function, selector) ::base::detail::method<&Self::function>(selector)

// A static member function as a class method (a hook other layers find with
// Class::classMethod / respondsToSelector on the class).
#define QV_CLASS_METHOD(function) ::base::detail::classMethod<&Self::function>(#function)
#define QV_CLASS_METHOD_AS(function, selector) ::base::detail::classMethod<&Self::function>(selector)
