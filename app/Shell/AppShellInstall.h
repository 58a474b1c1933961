#pragma once

#include <memory>

class AppDelegate;

// Puts the app shell in place: the navigator on the app object, the forced
// update prompt behind QVApp::requestForceUpdate, the windows' orientations
// as the delegate allows them, and the delegate as the application's. The
// caller keeps the delegate and then runs its launch sequence. Main thread.
std::shared_ptr<AppDelegate> installAppShell();
