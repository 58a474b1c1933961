#include "platform/ui/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace ui {
namespace {

using namespace std::chrono_literals;

SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event motion(Uint32 buttons, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

TEST(SdlEventsTest, LeftButtonBecomesPointerEvents) {
    const base::TimePoint now(5s);
    const struct {
        const char* name;
        SDL_Event event;
        std::optional<PointerEvent::Kind> kind;
        gfx::Point location;
    } cases[] = {
        {"left down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), PointerEvent::Kind::Down, {10, 20}},
        {"left up", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21), PointerEvent::Kind::Up, {11, 21}},
        {"drag", motion(SDL_BUTTON_LMASK, 30, 40), PointerEvent::Kind::Move, {30, 40}},
        {"hover", motion(0, 30, 40), std::nullopt, {}},
        {"right-button drag", motion(SDL_BUTTON_RMASK, 30, 40), std::nullopt, {}},
        {"right down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), std::nullopt, {}},
        {"window event", windowEvent(SDL_WINDOWEVENT_EXPOSED), std::nullopt, {}},
    };
    for (const auto& c : cases) {
        auto pointer = pointerEventFromSdl(c.event, now);
        ASSERT_EQ(pointer.has_value(), c.kind.has_value()) << c.name;
        if (!pointer) continue;
        EXPECT_EQ(pointer->kind, *c.kind) << c.name;
        EXPECT_EQ(pointer->location, c.location) << c.name;
        EXPECT_EQ(pointer->timestamp, now) << c.name;
    }
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST(SdlEventsTest, FingersBecomePointersOfTheirOwnInWindowPoints) {
    const base::TimePoint now(5s);
    const gfx::Size window{200, 400};
    const struct {
        const char* name;
        SDL_Event event;
        std::optional<PointerEvent::Kind> kind;
        gfx::Point location;
    } cases[] = {
        {"down", finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f), PointerEvent::Kind::Down, {100, 100}},
        {"motion", finger(SDL_FINGERMOTION, 3, 0.25f, 0.5f), PointerEvent::Kind::Move, {50, 200}},
        {"up", finger(SDL_FINGERUP, 3, 1.0f, 1.0f), PointerEvent::Kind::Up, {200, 400}},
    };
    for (const auto& c : cases) {
        auto pointer = pointerEventFromSdl(c.event, now, window);
        ASSERT_TRUE(pointer.has_value()) << c.name;
        EXPECT_EQ(pointer->kind, *c.kind) << c.name;
        EXPECT_EQ(pointer->location, c.location) << c.name;
        EXPECT_NE(pointer->pointerId, PointerEvent::kMouse) << c.name;
    }
    auto first = pointerEventFromSdl(finger(SDL_FINGERDOWN, 3, 0, 0), now, window);
    auto second = pointerEventFromSdl(finger(SDL_FINGERDOWN, 4, 0, 0), now, window);
    EXPECT_NE(first->pointerId, second->pointerId);
    // Without the window's size a finger cannot be placed.
    EXPECT_EQ(pointerEventFromSdl(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), now), std::nullopt);

    // The mouse events SDL makes up from a finger would touch a second time.
    SDL_Event twin = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    twin.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(pointerEventFromSdl(twin, now, window), std::nullopt);
    SDL_Event mouse = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    EXPECT_EQ(pointerEventFromSdl(mouse, now, window)->pointerId, PointerEvent::kMouse);
}

TEST(SdlEventsTest, WindowStateBecomesLifecycleEvents) {
    const struct {
        Uint8 windowEvent;
        std::optional<base::AppEvent> expected;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, base::AppEvent::DidBecomeActive},
        {SDL_WINDOWEVENT_FOCUS_LOST, base::AppEvent::WillResignActive},
        {SDL_WINDOWEVENT_MINIMIZED, base::AppEvent::DidEnterBackground},
        {SDL_WINDOWEVENT_RESTORED, base::AppEvent::WillEnterForeground},
        {SDL_WINDOWEVENT_MOVED, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(lifecycleEventFromSdl(windowEvent(c.windowEvent)), c.expected);
    EXPECT_EQ(lifecycleEventFromSdl(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0)), std::nullopt);
}

} // namespace
} // namespace ui
