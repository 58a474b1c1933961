#include "app/Tools/Category/LocaleDescription.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/base/Array.h"
#include "platform/base/Describe.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

// A value that describes itself with a text made in advance.
class DescribedAs final : public base::Object {
public:
    explicit DescribedAs(std::string text) : text_(std::move(text)) {}
    std::string description() const override { return text_; }

private:
    std::string text_;
};

std::optional<std::string> decimalSeparator(const base::ObjectPtr& locale) {
    auto identifier = base::as<base::String>(locale);
    if (!identifier || identifier->utf8().empty()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icu::Locale(identifier->utf8().c_str()), status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string separator;
    symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
    if (separator.empty() || separator == ".") return std::nullopt;
    return separator;
}

// The same tree with fractional numbers replaced by their localized text.
base::ObjectPtr localized(const base::ObjectPtr& value, const std::string& separator, int depth) {
    if (!value || depth > 64) return value;
    if (auto number = base::as<base::Number>(value)) {
        if (!number->isFloatingPoint()) return value;
        std::string out;
        for (char c : number->description()) {
            if (c == '.') out += separator;
            else out += c;
        }
        return std::make_shared<DescribedAs>(std::move(out));
    }
    if (auto array = base::as<base::Array>(value)) {
        std::vector<base::ObjectPtr> items = array->objects();
        for (base::ObjectPtr& item : items) item = localized(item, separator, depth + 1);
        return base::Array::make(std::move(items));
    }
    if (auto dictionary = base::as<base::Dictionary>(value)) {
        std::vector<base::Dictionary::Entry> entries = dictionary->entries();
        for (auto& entry : entries) entry.second = localized(entry.second, separator, depth + 1);
        return base::Dictionary::make(std::move(entries));
    }
    return value;
}

} // namespace

std::string describeWithLocale(const base::Object& collection, const base::ObjectPtr& locale, std::size_t level) {
    const int depth = int(std::min<std::size_t>(level, 64));
    std::string out;
    std::optional<std::string> separator = decimalSeparator(locale);
    base::ObjectPtr self = collection.self();
    if (!separator || !self) {
        base::detail::describeInto(out, &collection, depth);
        return out;
    }
    base::ObjectPtr mirror = localized(self, *separator, 0);
    base::detail::describeInto(out, mirror.get(), depth);
    return out;
}
