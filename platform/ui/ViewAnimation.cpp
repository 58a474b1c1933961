// The view animation blocks, layer animation management and transactions.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/AnimationTracker.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimationRecorder.h"

namespace ui {
namespace {

struct KeyframeSegment {
    double start;
    double end;
    AnimationValue value;
};

struct KeyframeTrack {
    std::weak_ptr<View> view;
    std::string keyPath;
    AnimationValue initial;
    std::vector<KeyframeSegment> segments;
};

struct BlockContext {
    enum class Kind { Curve, Spring, Keyframes, Disabled };
    Kind kind = Kind::Curve;
    double duration = 0;
    double delay = 0;
    AnimationOptions options = AnimationOptions::None;
    double dampingRatio = 1;
    double initialVelocity = 0;
    std::shared_ptr<AnimationTracker> tracker;
    // Keyframe blocks: the relative span of the addKeyframe block running now.
    double keyframeStart = 0;
    double keyframeDuration = 1;
    std::vector<KeyframeTrack> tracks;
};

struct TransactionFrame {
    bool disableActions = false;
    double duration = Animation::kDefaultDuration;
    TimingFunctionPtr timing;
    std::shared_ptr<AnimationTracker> tracker;
};

thread_local std::vector<BlockContext> blocks;
thread_local std::vector<TransactionFrame> transactions;

TimingFunctionPtr curveFor(AnimationOptions options) {
    switch (curveField(options)) {
    case 1: return TimingFunction::named(TimingFunction::Name::EaseIn);
    case 2: return TimingFunction::named(TimingFunction::Name::EaseOut);
    case 3: return TimingFunction::named(TimingFunction::Name::Linear);
    // The keyboard's own curve: quick to start, a long soft landing.
    case 7: return TimingFunction::withControlPoints(0.38, 0.7, 0.125, 1.0);
    default: return TimingFunction::named(TimingFunction::Name::EaseInEaseOut);
    }
}

void applyBlockTiming(Animation& animation, const BlockContext& block) {
    animation.duration = block.duration > 0 ? block.duration : Animation::kDefaultDuration;
    if (block.delay > 0) {
        animation.beginTime = currentMediaTime() + block.delay;
        animation.fillMode = FillMode::Backwards;  // hold the old value while waiting
    }
    if (hasOption(block.options, AnimationOptions::Repeat)) animation.repeatCount = Animation::kForever;
    animation.autoreverses = hasOption(block.options, AnimationOptions::Autoreverse);
}

CalculationMode calculationModeFor(AnimationOptions options) {
    switch (calculationModeField(options)) {
    case 1: return CalculationMode::Discrete;
    case 2: return CalculationMode::Paced;
    case 3: return CalculationMode::Cubic;
    case 4: return CalculationMode::CubicPaced;
    default: return CalculationMode::Linear;
    }
}

void attach(View& view, const Animation& animation, const std::string& key, std::shared_ptr<AnimationTracker> tracker);

// Turns the keyframes collected for one property into one keyframe animation.
void finishKeyframes(BlockContext& block) {
    for (auto& track : block.tracks) {
        auto view = track.view.lock();
        if (!view) continue;
        std::stable_sort(track.segments.begin(), track.segments.end(),
                         [](const auto& a, const auto& b) { return a.start < b.start; });
        auto animation = KeyframeAnimation::create(track.keyPath);
        AnimationValue current = track.initial;
        animation->values.push_back(current);
        animation->keyTimes.push_back(0);
        for (const auto& segment : track.segments) {
            if (segment.start > animation->keyTimes.back()) {
                animation->values.push_back(current);
                animation->keyTimes.push_back(segment.start);
            }
            animation->values.push_back(segment.value);
            animation->keyTimes.push_back(std::max(segment.end, animation->keyTimes.back()));
            current = segment.value;
        }
        if (animation->keyTimes.back() < 1) {
            animation->values.push_back(current);
            animation->keyTimes.push_back(1);
        }
        animation->calculationMode = calculationModeFor(block.options);
        applyBlockTiming(*animation, block);
        attach(*view, *animation, track.keyPath, block.tracker);
    }
}

std::shared_ptr<AnimationTracker> openTransactionTracker() {
    return transactions.empty() ? nullptr : transactions.back().tracker;
}

void attach(View& view, const Animation& animation, const std::string& key, std::shared_ptr<AnimationTracker> tracker) {
    view.removeAnimationForKey(key);
    AttachedAnimation attached;
    attached.key = key;
    attached.animation = animation.copy();
    attached.begin = attached.animation->beginTime > 0 ? attached.animation->beginTime : currentMediaTime();
    if (tracker) {
        tracker->join();
        attached.tracker = std::move(tracker);
    }
    if (auto transaction = openTransactionTracker()) {
        transaction->join();
        attached.transactionTracker = std::move(transaction);
    }
    if (dynamic_cast<const Transition*>(attached.animation.get())) attached.transitionSnapshot = view.snapshot(false);
    view.attachedAnimations().push_back(std::move(attached));
    AnimationEngine::shared().track(view);
    view.invalidateExtent();
}

// Runs a block with a context on the stack, then seals its tracker.
void runBlock(BlockContext context, const std::function<void()>& animations) {
    auto tracker = context.tracker;
    blocks.push_back(std::move(context));
    if (animations) animations();
    BlockContext done = std::move(blocks.back());
    blocks.pop_back();
    if (done.kind == BlockContext::Kind::Keyframes) finishKeyframes(done);
    if (tracker) tracker->seal();
}

} // namespace

// ---- Recording

void ViewAnimationRecorder::recordChange(View& view, std::string_view keyPath, const AnimationValue& from,
                                         const AnimationValue& to, bool implicitAnimations) {
    if (!blocks.empty()) {
        BlockContext& block = blocks.back();
        switch (block.kind) {
        case BlockContext::Kind::Disabled: return;
        case BlockContext::Kind::Keyframes: {
            auto shared = std::static_pointer_cast<View>(view.self());
            auto track = std::find_if(block.tracks.begin(), block.tracks.end(), [&](const KeyframeTrack& t) {
                return t.view.lock() == shared && t.keyPath == keyPath;
            });
            if (track == block.tracks.end()) {
                block.tracks.push_back({shared, std::string(keyPath), from, {}});
                track = block.tracks.end() - 1;
            }
            track->segments.push_back(
                {block.keyframeStart, block.keyframeStart + block.keyframeDuration, to});
            return;
        }
        case BlockContext::Kind::Curve:
        case BlockContext::Kind::Spring: {
            AnimationValue start = hasOption(block.options, AnimationOptions::BeginFromCurrentState)
                                       ? view.presentationValue(keyPath)
                                       : from;
            std::shared_ptr<BasicAnimation> animation;
            if (block.kind == BlockContext::Kind::Spring)
                animation = SpringAnimation::withDampingRatio(std::string(keyPath), block.dampingRatio,
                                                              block.duration, block.initialVelocity);
            else
                animation = BasicAnimation::create(std::string(keyPath));
            animation->fromValue = start;
            animation->toValue = to;
            applyBlockTiming(*animation, block);
            if (block.kind == BlockContext::Kind::Curve) animation->timingFunction = curveFor(block.options);
            attach(view, *animation, std::string(keyPath), block.tracker);
            return;
        }
        }
    }
    if (!implicitAnimations || Transaction::disableActions()) return;
    auto animation = BasicAnimation::create(std::string(keyPath));
    animation->fromValue = view.presentationValue(keyPath);
    animation->toValue = to;
    animation->duration = Transaction::animationDuration();
    animation->timingFunction = Transaction::animationTimingFunction();
    attach(view, *animation, std::string(keyPath), nullptr);
}

// ---- Blocks

void View::animate(double duration, double delay, AnimationOptions options, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    BlockContext context;
    context.duration = duration;
    context.delay = delay;
    context.options = options;
    context.tracker = std::make_shared<AnimationTracker>(std::move(completion));
    if (duration <= 0 && delay <= 0) context.kind = BlockContext::Kind::Disabled;
    runBlock(std::move(context), animations);
}

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
    animate(duration, 0, AnimationOptions::None, animations, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                             AnimationOptions options, const std::function<void()>& animations,
                             std::function<void(bool)> completion) {
    BlockContext context;
    context.kind = BlockContext::Kind::Spring;
    context.duration = duration;
    context.delay = delay;
    context.options = options;
    context.dampingRatio = dampingRatio;
    context.initialVelocity = initialVelocity;
    context.tracker = std::make_shared<AnimationTracker>(std::move(completion));
    runBlock(std::move(context), animations);
}

void View::animateKeyframes(double duration, double delay, AnimationOptions options,
                            const std::function<void()>& animations, std::function<void(bool)> completion) {
    BlockContext context;
    context.kind = BlockContext::Kind::Keyframes;
    context.duration = duration;
    context.delay = delay;
    context.options = options;
    context.tracker = std::make_shared<AnimationTracker>(std::move(completion));
    runBlock(std::move(context), animations);
}

void View::addKeyframe(double relativeStartTime, double relativeDuration, const std::function<void()>& animations) {
    if (blocks.empty() || blocks.back().kind != BlockContext::Kind::Keyframes) {
        if (animations) animations();  // outside a keyframe block the changes simply happen
        return;
    }
    BlockContext& block = blocks.back();
    double savedStart = block.keyframeStart, savedDuration = block.keyframeDuration;
    block.keyframeStart = std::clamp(relativeStartTime, 0.0, 1.0);
    block.keyframeDuration = std::clamp(relativeDuration, 0.0, 1.0 - block.keyframeStart);
    if (animations) animations();
    // The block may have grown the stack; find ours again.
    blocks.back().keyframeStart = savedStart;
    blocks.back().keyframeDuration = savedDuration;
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    BlockContext context;
    context.kind = BlockContext::Kind::Disabled;
    runBlock(std::move(context), changes);
}

bool View::areAnimationsEnabledHere() {
    return !blocks.empty() && blocks.back().kind != BlockContext::Kind::Disabled;
}

namespace {

std::optional<Transition::Type> transitionTypeFor(AnimationOptions options, Transition::Subtype& subtype) {
    switch (transitionField(options)) {
    case 1: subtype = Transition::Subtype::FromLeft; return Transition::Type::Flip;
    case 2: subtype = Transition::Subtype::FromRight; return Transition::Type::Flip;
    case 6: subtype = Transition::Subtype::FromTop; return Transition::Type::Flip;
    case 7: subtype = Transition::Subtype::FromBottom; return Transition::Type::Flip;
    case 3: subtype = Transition::Subtype::FromBottom; return Transition::Type::Push;  // curls become pushes
    case 4: subtype = Transition::Subtype::FromTop; return Transition::Type::Push;
    case 5: return Transition::Type::Fade;
    default: return std::nullopt;
    }
}

} // namespace

void View::transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                      const std::function<void()>& animations, std::function<void(bool)> completion) {
    auto tracker = std::make_shared<AnimationTracker>(std::move(completion));
    Transition::Subtype subtype = Transition::Subtype::FromLeft;
    auto type = transitionTypeFor(options, subtype);
    if (view && type) {
        // The old look is taken now, before the changes.
        auto transition = Transition::create(*type, subtype);
        transition->duration = duration;
        transition->timingFunction = curveFor(options);
        attach(*view, *transition, "transition", tracker);
    }
    BlockContext context;
    context.duration = duration;
    context.options = options;
    context.tracker = tracker;
    // Property changes inside a transition block animate only with AllowAnimatedContent.
    if (!hasOption(options, AnimationOptions::AllowAnimatedContent)) context.kind = BlockContext::Kind::Disabled;
    runBlock(std::move(context), animations);
}

void View::transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                              AnimationOptions options, std::function<void(bool)> completion) {
    auto container = from ? from->superview() : nullptr;
    if (!container || !to) {
        if (completion) base::RunLoop::main().post([completion = std::move(completion)] { completion(true); });
        return;
    }
    bool showHide = hasOption(options, AnimationOptions::ShowHideTransitionViews);
    transition(container, duration, options, [&] {
        if (showHide) {
            from->setHidden(true);
            to->setHidden(false);
        } else {
            container->insertSubviewAbove(to, from);
            from->removeFromSuperview();
        }
    }, std::move(completion));
}

// ---- Layer animations

void View::addAnimation(const Animation& animation, std::string key) {
    static std::uint64_t counter = 0;
    if (key.empty()) key = "animation-" + std::to_string(++counter);
    attach(*this, animation, key, nullptr);
}

std::shared_ptr<const Animation> View::animationForKey(const std::string& key) const {
    for (const auto& a : animations_)
        if (a.key == key) return a.animation;
    return nullptr;
}

std::vector<std::string> View::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& a : animations_) keys.push_back(a.key);
    return keys;
}

void View::removeAnimationForKey(const std::string& key) {
    auto found = std::find_if(animations_.begin(), animations_.end(), [&](const auto& a) { return a.key == key; });
    if (found == animations_.end()) return;
    invalidatePresented();
    AttachedAnimation removed = std::move(*found);
    animations_.erase(found);
    invalidatePresented();
    AnimationEngine::finish(removed, false);
}

void View::removeAllAnimations() {
    if (animations_.empty()) return;
    invalidatePresented();
    auto removed = std::move(animations_);
    animations_.clear();
    invalidatePresented();
    for (auto& a : removed) AnimationEngine::finish(a, false);
}

// ---- Transactions

void Transaction::begin() {
    TransactionFrame frame;
    if (!transactions.empty()) {
        frame.disableActions = transactions.back().disableActions;
        frame.duration = transactions.back().duration;
        frame.timing = transactions.back().timing;
    }
    frame.tracker = std::make_shared<AnimationTracker>(nullptr);
    transactions.push_back(std::move(frame));
}

void Transaction::commit() {
    if (transactions.empty()) return;
    auto tracker = transactions.back().tracker;
    transactions.pop_back();
    tracker->seal();
}

void Transaction::setDisableActions(bool disable) {
    if (!transactions.empty()) transactions.back().disableActions = disable;
}
bool Transaction::disableActions() { return !transactions.empty() && transactions.back().disableActions; }

void Transaction::setAnimationDuration(double seconds) {
    if (!transactions.empty()) transactions.back().duration = seconds;
}
double Transaction::animationDuration() {
    return transactions.empty() ? Animation::kDefaultDuration : transactions.back().duration;
}

void Transaction::setAnimationTimingFunction(TimingFunctionPtr function) {
    if (!transactions.empty()) transactions.back().timing = std::move(function);
}
TimingFunctionPtr Transaction::animationTimingFunction() {
    if (!transactions.empty() && transactions.back().timing) return transactions.back().timing;
    return TimingFunction::named(TimingFunction::Name::Default);
}

void Transaction::setCompletionBlock(std::function<void()> completion) {
    if (transactions.empty()) return;
    auto& frame = transactions.back();
    // Animations already joined keep counting; the new block replaces the old one.
    auto replacement = std::make_shared<AnimationTracker>(
        completion ? std::function<void(bool)>([completion = std::move(completion)](bool) { completion(); })
                   : std::function<void(bool)>());
    frame.tracker = replacement;
}

} // namespace ui
