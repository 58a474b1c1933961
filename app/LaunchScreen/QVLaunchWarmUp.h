#pragma once

// What the first frame needs and can be made before the screens exist: the
// launch cover's picture, the interface fonts, the screen's canvas and the
// HTTP library for the first requests. Started on the shared
// threads while the main thread builds the screens; whatever is not ready
// when a screen asks is made there as before.
class QVLaunchWarmUp {
public:
    static void start();
};
