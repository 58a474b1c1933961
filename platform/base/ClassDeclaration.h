#pragma once

#include <string_view>

// Declares a class of the object runtime inside its C++ class:
//
//   class RoomObject : public base::Object {
//       QV_CLASS(RoomObject, base::Object)
//   public:
//       std::int64_t roomId = 0;
//   };
//
// and QV_REGISTER_CLASS (ClassRegistration.h) in the .cpp lists its members.
// The macro leaves the access at public.
#define QV_CLASS(Name, Super) QV_CLASS_NAMED(Name, #Name, Super)

// The same with a runtime name that differs from the C++ name.
#define QV_CLASS_NAMED(Name, RuntimeName, Super)                      \
public:                                                               \
    static constexpr std::string_view kQvClassName = RuntimeName;     \
    using QvSelf = Name;                                              \
    using QvSuper = Super;                                            \
    static const ::base::Class& classObject();                        \
    const ::base::Class& objectClass() const override;
