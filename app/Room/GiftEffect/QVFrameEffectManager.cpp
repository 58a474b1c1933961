#include "app/Room/GiftEffect/QVFrameEffectManager.h"

#include <spdlog/spdlog.h>

QVFrameEffectManager& QVFrameEffectManager::sharedManager() {
    static QVFrameEffectManager manager;
    return manager;
}

void QVFrameEffectManager::startBackgroundUpdate() {
    ++backgroundUpdates_;
    spdlog::info("frame effects: no packs to update");
}
