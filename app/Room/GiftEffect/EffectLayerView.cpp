#include "app/Room/GiftEffect/EffectLayerView.h"

#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectManager.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/DisplayLink.h"

EffectLayerView::EffectLayerView(const gfx::Rect& frame) : ui::View(frame) {
    setUserInteractionEnabled(false);
    effectProvider_ = [](const std::string& giftID, double timeout, EffectFinish finish) {
        QVFrameEffectManager::sharedManager().getEffect(giftID, timeout, std::move(finish));
    };
}

EffectLayerView::~EffectLayerView() {
    if (link_) link_->invalidate();
}

void EffectLayerView::requestFrameEffect(
    const std::string& giftID, std::uint64_t count,
    std::function<void(EffectLayerView&, const std::shared_ptr<QVFrameEffect>&)> ready) {
    std::weak_ptr<EffectLayerView> weak = std::static_pointer_cast<EffectLayerView>(sharedView());
    effectProvider_(giftID, kEffectTimeout, [weak, count, ready](const std::shared_ptr<QVFrameEffect>& effect) {
        if (!effect) return;
        effect->setNum(count);
        base::DispatchQueue::main().async([weak, effect, ready] {
            if (auto self = weak.lock()) ready(*self, effect);
        });
    });
}

void EffectLayerView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    didMove();
}

void EffectLayerView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    didMove();
}

void EffectLayerView::didMove() {
    base::DisplayLink::runOnMainWhile(superview() && window(), link_,
                                      std::static_pointer_cast<EffectLayerView>(sharedView()), &EffectLayerView::linkStep);
}
