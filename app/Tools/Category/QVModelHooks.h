#pragma once

// The selectors of the hooks a model class may register, and how the mapper
// calls them.

#include <memory>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class Class;
class Dictionary;
class MutableDictionary;
} // namespace base

inline constexpr std::string_view kQVModelCustomPropertyMapper = "modelCustomPropertyMapper";
inline constexpr std::string_view kQVModelContainerPropertyGenericClass = "modelContainerPropertyGenericClass";
inline constexpr std::string_view kQVModelCustomClassForDictionary = "modelCustomClassForDictionary:";
inline constexpr std::string_view kQVModelPropertyBlacklist = "modelPropertyBlacklist";
inline constexpr std::string_view kQVModelPropertyWhitelist = "modelPropertyWhitelist";
inline constexpr std::string_view kQVModelCustomTransformFromDictionary = "modelCustomTransformFromDictionary:";
inline constexpr std::string_view kQVModelCustomTransformToDictionary = "modelCustomTransformToDictionary:";

// A class hook without arguments; null when it fails or gives nothing.
base::ObjectPtr callClassHook(const base::Class& cls, std::string_view selector);
// modelCustomClassForDictionary: of `cls`; null when it names no class.
const base::Class* callCustomClassForDictionary(const base::Class& cls,
                                                const std::shared_ptr<base::Dictionary>& dictionary);
// An instance hook taking a dictionary and answering a boolean; false when
// the call fails.
bool callTransformHook(base::Object& model, std::string_view selector, const base::ObjectPtr& dictionary);
