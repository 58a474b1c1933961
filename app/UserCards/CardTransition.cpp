#include "app/UserCards/CardTransition.h"

#include "platform/ui/ViewController.h"

namespace usercards {
namespace {

std::shared_ptr<ui::View> presenterView(const ui::TransitionContext& context) {
    auto presenter = context.isPresenting() ? context.fromViewController() : context.toViewController();
    return presenter ? presenter->view() : nullptr;
}

std::function<void(bool)> completion(const std::shared_ptr<ui::TransitionContext>& context) {
    return [context](bool) { context->completeTransition(!context->transitionWasCancelled()); };
}

} // namespace

void presentCardFromBelow(const std::shared_ptr<ui::TransitionContext>& context, const std::shared_ptr<ui::View>& root,
                          const std::shared_ptr<ui::View>& card, double duration,
                          const std::function<void()>& layout) {
    const auto& container = context->containerView();
    root->setFrame(container->bounds());
    container->addSubview(root);
    if (layout) layout();
    if (auto dimmed = presenterView(*context)) dimmed->setTintAdjustmentMode(ui::View::TintAdjustmentMode::Dimmed);
    auto done = completion(context);
    if (!card) {
        done(true);
        return;
    }
    const gfx::Rect home = card->frame();
    card->setFrame(home.offsetBy(0, root->bounds().height() - home.minY()));
    ui::View::animateWithSpring(duration, 0, 0.75, 0.5, ui::AnimationOptions::None,
                                [card, home] { card->setFrame(home); }, std::move(done));
}

void dismissCard(const std::shared_ptr<ui::TransitionContext>& context, double duration,
                 std::function<void()> animations) {
    ui::View::animate(duration, 0, ui::AnimationOptions::None,
                      [animations = std::move(animations), presenter = presenterView(*context)] {
                          if (animations) animations();
                          if (presenter) presenter->setTintAdjustmentMode(ui::View::TintAdjustmentMode::Automatic);
                      },
                      completion(context));
}

} // namespace usercards
