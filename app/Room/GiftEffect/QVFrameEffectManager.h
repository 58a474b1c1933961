#pragma once

// The gift frame-effect resources. The background update is started 8 s
// after launch; until the effect packs are served it only logs and returns.

class QVFrameEffectManager {
public:
    static QVFrameEffectManager& sharedManager();
    void startBackgroundUpdate();
    int backgroundUpdates() const { return backgroundUpdates_; }

private:
    int backgroundUpdates_ = 0;
};
