#pragma once

// What the gift effect layers share: a display link that steps the layer
// while it is in a window (and is gone otherwise), frame effects asked of a
// provider (the frame-effect manager unless a test sets another), and the
// ageing of running tasks. Touches pass through. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace base {
class DisplayLink;
}
class QVFrameEffect;

class EffectLayerView : public ui::View {
public:
    static constexpr double kEffectTimeout = 5;

    using EffectFinish = std::function<void(const std::shared_ptr<QVFrameEffect>&)>;
    // (gift id, time limit, finish): the frame-effect manager's getEffect.
    using EffectProvider = std::function<void(const std::string&, double, EffectFinish)>;

    ~EffectLayerView() override;

    bool hasLink() const { return link_ != nullptr; }
    void setEffectProvider(EffectProvider provider) { effectProvider_ = std::move(provider); }

    void didMoveToWindow() override;
    void didMoveToSuperview() override;

protected:
    explicit EffectLayerView(const gfx::Rect& frame);

    virtual void linkStep(base::DisplayLink& link) = 0;
    // Asks for the gift's frame effect numbered `count`; `ready` runs on the
    // main queue with the effect, and only while this layer lives.
    void requestFrameEffect(const std::string& giftID, std::uint64_t count,
                            std::function<void(EffectLayerView&, const std::shared_ptr<QVFrameEffect>&)> ready);

    // Adds `seconds` to each running task: one past its play and dismiss
    // times is taken off, one past its play time begins to fade once
    // (`fade`). Whether any was taken off.
    template <class Task, class Fade>
    static bool ageTasks(std::vector<std::shared_ptr<Task>>& tasks, double seconds, Fade fade) {
        bool ended = false;
        for (auto it = tasks.begin(); it != tasks.end();) {
            auto& task = *it;
            task->curDuration += seconds;
            if (task->curDuration > task->playDuration + task->dismissDuration) {
                if (task->effectView) task->effectView->removeFromSuperview();
                it = tasks.erase(it);
                ended = true;
                continue;
            }
            if (task->curDuration > task->playDuration && !task->hasBeganFade) {
                fade(*task);
                task->hasBeganFade = true;
            }
            ++it;
        }
        return ended;
    }

private:
    void didMove();

    std::shared_ptr<base::DisplayLink> link_;
    EffectProvider effectProvider_;
};
