#pragma once

#include <memory>

namespace ui {
class Window;
}
class SignInRootHost;

// Until the app shell's navigator installs the root: restores the cached
// token and profile, then lets the sign-in host choose the window's root (the
// login entry screen when signed out). The host lives as long as the result.
std::shared_ptr<SignInRootHost> installSignInRoot(const std::shared_ptr<ui::Window>& window);
