#include "platform/base/JsonReader.h"

#include "platform/base/JsonCursor.h"

namespace base::detail {

// Builds values straight from the text: no intermediate tree. On the first
// error the cursor records what and where and the partial values are
// dropped, so the caller sees either a whole document or an error.
Result<ObjectPtr> readJson(std::string_view text, const JsonReadingOptions& options) {
    JsonCursor cursor(text, options);
    if (!cursor.start()) return cursor.error();
    if (!options.allowFragments && cursor.current() != '{' && cursor.current() != '[') {
        cursor.fail(Json::kFragmentRefused, "top-level value is not an array or object (fragments not allowed)");
        return cursor.error();
    }
    ObjectPtr value = cursor.readValue(0);
    if (!value || !cursor.finish()) return cursor.error();
    return value;
}

} // namespace base::detail
