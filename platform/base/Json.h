#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/Result.h"

namespace base {

struct JsonReadingOptions {
    bool allowFragments = false;    // accept a scalar at the top level
    bool mutableContainers = false; // arrays and objects become MutableArray/MutableDictionary
    bool mutableLeaves = false;     // strings become MutableString
    std::size_t maxDepth = 512;     // deeper nesting is an error
};

struct JsonWritingOptions {
    bool prettyPrinted = false; // line breaks and two-space indentation
    bool sortedKeys = false;    // object keys in UTF-16 code unit order
    bool fragmentsAllowed = false;
    bool escapeSlashes = true;  // "/" as "\/", as the phone platform writes it
};

// JSON text to and from values: objects become Dictionary (keys String),
// arrays Array, strings String, numbers Number (integers that fit int64 keep
// that kind, larger ones up to 2^64-1 become uint64, the rest double),
// true/false bool Numbers, null the Null singleton.
class Json {
public:
    static constexpr std::string_view kErrorDomain = "base.json";
    enum ErrorCode : std::int64_t {
        kSyntaxError = 1,
        kInvalidUtf8 = 2,
        kTooDeep = 3,
        kFragmentRefused = 4,
        kInvalidObject = 10, // writing: not a JSON kind, non-string key, non-finite number
    };

    static Result<ObjectPtr> parse(std::string_view text, JsonReadingOptions options = {});
    static Result<std::string> write(const ObjectPtr& object, JsonWritingOptions options = {});
    // True for an Array or Dictionary made only of JSON kinds, with string
    // keys and finite numbers.
    static bool isValidJSONObject(const ObjectPtr& object);
};

} // namespace base
