#pragma once

#include <memory>

#include "platform/ui/Host.h"

namespace ui {

// A host without a screen: frames stay in the compositor's bitmap, for tests
// and headless runs.
class OffscreenHost : public Host {
public:
    static std::shared_ptr<OffscreenHost> create();

    std::uint64_t framesPresented() const { return framesPresented_; }

protected:
    void present(const gfx::Bitmap& frame, const gfx::Rect& damage) override;

private:
    std::uint64_t framesPresented_ = 0;
};

} // namespace ui
