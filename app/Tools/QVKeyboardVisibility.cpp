#include "app/Tools/QVKeyboardVisibility.h"

#include <utility>

#include "app/Tools/Text/QVTextKeyboardManager.h"

namespace {

std::function<bool()>& qvKeyboardVisibilityProvider() {
    static std::function<bool()> provider;
    return provider;
}

} // namespace

bool QVKeyboardVisibility::isVisible() {
    const auto& provider = qvKeyboardVisibilityProvider();
    return provider ? provider() : QVTextKeyboardManager::defaultManager().isKeyboardVisible();
}

void QVKeyboardVisibility::setVisibilityProvider(std::function<bool()> provider) {
    qvKeyboardVisibilityProvider() = std::move(provider);
}
