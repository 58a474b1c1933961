#pragma once

#include <memory>
#include <string>

#include "platform/base/Result.h"
#include "platform/ui/Host.h"

union SDL_Event;

namespace ui {

// A host that shows the window on the desktop through SDL2. The SDL window is
// the screen's size in points and shows the compositor's frame (in pixels)
// scaled into it. While the host lives, the main run loop waits on SDL events:
// mouse input becomes touches, focus and minimising become application
// life-cycle events, and closing the window ends the run loop.
class SdlHost : public Host {
public:
    // Whether the environment names a display to open a window on.
    static bool displayAvailable();

    // Starts SDL's video; an error when there is no display or SDL cannot use it.
    static base::Result<std::shared_ptr<SdlHost>> create(std::string title);

    ~SdlHost() override;

    // Opens (or resizes) the SDL window for `window` and hooks the main run loop's wait.
    void setWindow(std::shared_ptr<Window> window) override;

    // What the run loop's wait does with each SDL event it takes.
    void handleEvent(const SDL_Event& event);

    struct Impl;
    struct Key {  // made through create()
    private:
        Key() = default;
        friend class SdlHost;
    };
    SdlHost(Key, std::unique_ptr<Impl> impl);

protected:
    void present(const gfx::Bitmap& frame, const gfx::Rect& damage) override;

private:
    void showFrame();

    std::unique_ptr<Impl> impl_;
};

} // namespace ui
