#include "platform/ui/SdlHost.h"

#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <spdlog/spdlog.h>

#include "platform/base/Application.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Motion.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/SdlEvents.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

constexpr std::string_view kUiErrorDomain = "ui.HostErrorDomain";
enum HostErrorCode { NoDisplay = 1, VideoUnavailable = 2 };
// A debug key that makes the application receive a memory warning, as a phone low on memory would.
constexpr SDL_Keycode kMemoryWarningKey = SDLK_F5;
constexpr SDL_Keycode kTurnDeviceKey = SDLK_F6;

bool hasValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The main run loop's wait, done by SDL so that window events wake it.
class SdlWaiter : public base::RunLoop::Waiter {
public:
    SdlWaiter(std::weak_ptr<SdlHost> host, Uint32 wakeEventType) : host_(std::move(host)), wakeType_(wakeEventType) {}

    void wait(std::optional<std::chrono::nanoseconds> timeout) override {
        SDL_Event event;
        int got = 0;
        if (!timeout) {
            got = SDL_WaitEvent(&event);
        } else if (*timeout <= std::chrono::nanoseconds::zero()) {
            got = SDL_PollEvent(&event);
        } else {
            // Round up: waking a little late is fine, waking early only spins.
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
            got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(ms, INT_MAX)));
        }
        if (!got) return;
        dispatch(event);
        while (SDL_PollEvent(&event)) dispatch(event);
    }

    void wake() override {
        SDL_Event event{};
        event.type = wakeType_;
        SDL_PushEvent(&event);
    }

private:
    void dispatch(const SDL_Event& event) {
        if (event.type == wakeType_) return;
        if (auto host = host_.lock()) host->handleEvent(event);
    }

    std::weak_ptr<SdlHost> host_;
    Uint32 wakeType_;
};

} // namespace

struct SdlHost::Impl {
    std::string title;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    Uint32 wakeEventType = 0;
    std::shared_ptr<SdlWaiter> waiter;
    gfx::Rect caretRect;

    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

bool SdlHost::displayAvailable() { return hasValue("DISPLAY") || hasValue("WAYLAND_DISPLAY"); }

base::Result<std::shared_ptr<SdlHost>> SdlHost::create(std::string title) {
    if (!displayAvailable())
        return base::Error(std::string(kUiErrorDomain), NoDisplay, "no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    // Signals belong to the application's own handlers, which end the run loop cleanly.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return base::Error(std::string(kUiErrorDomain), VideoUnavailable,
                           std::string("cannot start SDL video: ") + SDL_GetError());
    // When the display cannot be reached SDL quietly falls back to a driver that
    // shows nothing; only a desktop counts, unless the user chose a driver.
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland" && !hasValue("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return base::Error(std::string(kUiErrorDomain), NoDisplay,
                           "cannot reach the display (SDL offers only its '" + std::string(driver) + "' driver)");
    }
    auto impl = std::make_unique<Impl>();
    impl->title = std::move(title);
    impl->wakeEventType = SDL_RegisterEvents(1);
    return std::make_shared<SdlHost>(Key{}, std::move(impl));
}

SdlHost::SdlHost(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { Motion::useKeyboard(); }

SdlHost::~SdlHost() {
    if (impl_->waiter) base::RunLoop::main().setWaiter(nullptr);
    if (impl_->window) Pasteboard::general().setSystemClipboard(std::nullopt);
}

void SdlHost::setWindow(std::shared_ptr<Window> window) {
    Host::setWindow(window);
    if (!window) return;
    gfx::Size points = window->bounds().size;
    int width = std::max(1, static_cast<int>(points.width));
    int height = std::max(1, static_cast<int>(points.height));
    if (!impl_->window) {
        impl_->window = SDL_CreateWindow(impl_->title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                         height, SDL_WINDOW_ALLOW_HIGHDPI);
        if (!impl_->window) {
            spdlog::error("cannot open a window: {}", SDL_GetError());
            return;
        }
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
        if (!impl_->renderer) spdlog::error("cannot draw into the window: {}", SDL_GetError());
        // While the window is open, copied text goes to (and comes from) the desktop.
        Pasteboard::general().setSystemClipboard(Pasteboard::SystemClipboard{
            [] () -> std::optional<std::string> {
                if (!SDL_HasClipboardText()) return std::nullopt;
                char* text = SDL_GetClipboardText();
                if (!text) return std::nullopt;
                std::string copy = text;
                SDL_free(text);
                return copy;
            },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
        SDL_StartTextInput();
    } else {
        SDL_SetWindowSize(impl_->window, width, height);
    }
    if (!impl_->waiter) {
        impl_->waiter = std::make_shared<SdlWaiter>(std::static_pointer_cast<SdlHost>(shared_from_this()),
                                                    impl_->wakeEventType);
        base::RunLoop::main().setWaiter(impl_->waiter);
    }
}

namespace {
// The arrow keys tilt the device while held (they still reach text editing).
void trackTilt(const SDL_Event& event) {
    static int left = 0, right = 0, up = 0, down = 0;
    const int held = event.type == SDL_KEYDOWN ? 1 : 0;
    switch (event.key.keysym.sym) {
    case SDLK_LEFT: left = held; break;
    case SDLK_RIGHT: right = held; break;
    case SDLK_UP: up = held; break;
    case SDLK_DOWN: down = held; break;
    default: return;
    }
    Motion::setKeyboardTilt(Motion::kKeyboardTilt * (right - left), Motion::kKeyboardTilt * (up - down));
}
} // namespace

void SdlHost::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        spdlog::info("window closed");
        base::Application::shared().raise(base::AppEvent::WillTerminate);
        base::RunLoop::main().stop();
        return;
    }
    if (auto lifecycle = lifecycleEventFromSdl(event)) base::Application::shared().raise(*lifecycle);
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == kMemoryWarningKey && !event.key.repeat) {
        spdlog::info("memory warning raised from the keyboard");
        base::Application::shared().raise(base::AppEvent::DidReceiveMemoryWarning);
        return;
    }
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && !event.key.repeat) trackTilt(event);
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == kTurnDeviceKey && !event.key.repeat) {
        // Turns the device a quarter to the right; windows follow where they may.
        bool portrait = !isLandscape(Window::deviceOrientation());
        Window::setDeviceOrientation(portrait ? InterfaceOrientation::LandscapeRight : InterfaceOrientation::Portrait);
        return;
    }
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        showFrame();
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // A press in progress cannot finish once another window takes the mouse.
        cancelPointers();
        return;
    }
    if (deliverTextInputFromSdl(event)) return;
    gfx::Size points = this->window() ? this->window()->bounds().size : gfx::Size{};
    if (auto pointer = pointerEventFromSdl(event, base::Clock::now(), points)) handlePointerEvent(*pointer);
}

void SdlHost::present(const gfx::Bitmap& frame, const gfx::Rect& damage) {
    if (!impl_->renderer || frame.isEmpty()) return;
    if (!impl_->texture || impl_->textureWidth != frame.width() || impl_->textureHeight != frame.height()) {
        if (impl_->texture) SDL_DestroyTexture(impl_->texture);
        impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           frame.width(), frame.height());
        if (!impl_->texture) {
            spdlog::error("cannot make a texture: {}", SDL_GetError());
            return;
        }
        impl_->textureWidth = frame.width();
        impl_->textureHeight = frame.height();
        SDL_UpdateTexture(impl_->texture, nullptr, frame.data(), frame.stride());
    } else {
        // Cairo's ARGB32 is SDL's ARGB8888; only the changed rows and columns go up.
        SDL_Rect rect{static_cast<int>(damage.origin.x), static_cast<int>(damage.origin.y),
                      static_cast<int>(damage.size.width), static_cast<int>(damage.size.height)};
        const std::uint8_t* first = frame.data() + static_cast<std::ptrdiff_t>(rect.y) * frame.stride() + rect.x * 4;
        SDL_UpdateTexture(impl_->texture, &rect, first, frame.stride());
    }
    showFrame();
}

void SdlHost::showFrame() {
    if (!impl_->renderer || !impl_->texture) return;
    // The input method's candidates follow the caret.
    if (auto caret = textInputCaretRect(); caret && *caret != impl_->caretRect) {
        impl_->caretRect = *caret;
        SDL_Rect rect{static_cast<int>(caret->minX()), static_cast<int>(caret->minY()),
                      std::max(1, static_cast<int>(caret->width())), std::max(1, static_cast<int>(caret->height()))};
        SDL_SetTextInputRect(&rect);
    }
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

} // namespace ui
