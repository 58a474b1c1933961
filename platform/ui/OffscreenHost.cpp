#include "platform/ui/OffscreenHost.h"

namespace ui {

std::shared_ptr<OffscreenHost> OffscreenHost::create() { return std::make_shared<OffscreenHost>(); }

void OffscreenHost::present(const gfx::Bitmap&, const gfx::Rect&) { ++framesPresented_; }

} // namespace ui
