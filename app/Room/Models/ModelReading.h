#pragma once

// The value kinds the room models read with the typed getters: ids as
// decimal texts of 64-bit integers, texts defaulting to "", flags as any
// non-zero integer. Missing or mistyped values give the defaults.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/String.h"

namespace room_models {

inline std::shared_ptr<base::String> idText(const ModelValueDictionary& d, std::string_view key) {
    return base::String::make(std::to_string(longLongForKey(d, key, 0)));
}

inline std::shared_ptr<base::String> text(const ModelValueDictionary& d, std::string_view key,
                                          std::string_view fallback = {}) {
    return stringForKey(d, key, base::String::make(fallback));
}

inline bool flag(const ModelValueDictionary& d, std::string_view key) { return longLongForKey(d, key, 0) != 0; }

template <class T>
std::shared_ptr<T> raw(const ModelValueDictionary& d, std::string_view key) {
    return qv_objectForKey<T>(d, key);
}

} // namespace room_models
