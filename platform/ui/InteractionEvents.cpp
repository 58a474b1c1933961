#include "platform/ui/InteractionEvents.h"

#include <spdlog/spdlog.h>

namespace ui {
namespace {

int ignoringDepth = 0;

} // namespace

void beginIgnoringInteractionEvents() { ++ignoringDepth; }

void endIgnoringInteractionEvents() {
    if (ignoringDepth == 0) {
        spdlog::warn("endIgnoringInteractionEvents without a matching begin");
        return;
    }
    --ignoringDepth;
}

bool isIgnoringInteractionEvents() { return ignoringDepth > 0; }

} // namespace ui
