#include "app/UserCards/UserCardsText.h"

#include "platform/base/Bundle.h"

std::string userCardsLocalized(std::string_view text) {
    if (auto bundle = base::Bundle::main()) return bundle->localizedString(text, "", "QuenVar");
    return std::string(text);
}

std::string userCardsSubstitute(std::string_view pattern, std::string_view value) {
    std::string text(pattern);
    auto at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}
