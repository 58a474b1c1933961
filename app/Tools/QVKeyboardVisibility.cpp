#include "app/Tools/QVKeyboardVisibility.h"

#include <utility>

#include "platform/ui/Keyboard.h"

namespace {

std::function<bool()>& qvKeyboardVisibilityProvider() {
    static std::function<bool()> provider;
    return provider;
}

} // namespace

bool QVKeyboardVisibility::isVisible() {
    const auto& provider = qvKeyboardVisibilityProvider();
    return provider ? provider() : ui::Keyboard::shared().isVisible();
}

void QVKeyboardVisibility::setVisibilityProvider(std::function<bool()> provider) {
    qvKeyboardVisibilityProvider() = std::move(provider);
}
