#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Path.h"
#include "platform/ui/AnimationValue.h"
#include "platform/ui/TimingFunction.h"

namespace ui {

class Animation;
struct LayerState;

// Seconds on the clock of platform/base (monotonic); the timeline `beginTime` is on.
double currentMediaTime();

// Told when an animation starts and stops; held weakly.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate();
    virtual void animationDidStart(Animation&) {}
    // `finished` is false when the animation was removed before its end.
    virtual void animationDidStop(Animation&, bool /*finished*/) {}
};

// What an animation shows outside its active time.
enum class FillMode { Removed, Forwards, Backwards, Both };

// An animation of a view's animatable properties over time. A view keeps its
// own copy of what is added to it, so changing an animation after adding it
// changes nothing on screen. Timing: `duration` seconds per repetition (0 means
// 0.25), starting at `beginTime` (media time; 0 means when added), repeated
// `repeatCount` times or for `repeatDuration` seconds (infinity repeats for
// ever), each repetition played back again when `autoreverses`.
class Animation {
public:
    static constexpr double kDefaultDuration = 0.25;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    virtual ~Animation();
    virtual std::shared_ptr<Animation> copy() const = 0;

    double duration = 0;
    double beginTime = 0;
    double timeOffset = 0;
    double speed = 1;
    double repeatCount = 0;
    double repeatDuration = 0;
    bool autoreverses = false;
    FillMode fillMode = FillMode::Removed;
    bool removedOnCompletion = true;
    TimingFunctionPtr timingFunction;  // none: linear
    std::weak_ptr<AnimationDelegate> delegate;
    // Called once when the animation stops, with the same flag as the delegate.
    std::function<void(bool finished)> completion;

    // The duration of one repetition, with 0 read as the default.
    double effectiveDuration() const;
    // Seconds from the beginning to the end of every repetition; infinity for ever.
    double activeDuration() const;
    // The fraction (after the timing function) of one repetition reached
    // `elapsed` seconds after the beginning, or nothing where the animation
    // shows nothing (before it begins, after it ends, per the fill mode).
    std::optional<double> fractionAt(double elapsed) const;
    // Writes the animated values for `elapsed` seconds after the beginning into `state`.
    void applyAt(double elapsed, LayerState& state) const;

protected:
    Animation() = default;
    Animation(const Animation&) = default;
    // Writes the values for a fraction of one repetition; `repetition` counts from 0.
    virtual void applyFraction(double fraction, double repetition, LayerState& state) const = 0;
    // Springs run on their own time instead of the timing function.
    virtual bool usesTimingFunction() const { return true; }
};

// An animation of one property, named by a key path such as "position",
// "bounds", "opacity", "transform", "transform.rotation.z", "transform.scale",
// "transform.translation.x", "backgroundColor", "strokeEnd" (see LayerState).
class PropertyAnimation : public Animation {
public:
    std::string keyPath;
    // Adds the animated value to the model value instead of replacing it.
    bool additive = false;
    // Each repetition starts where the previous one ended.
    bool cumulative = false;

protected:
    PropertyAnimation() = default;
    explicit PropertyAnimation(std::string keyPath) : keyPath(std::move(keyPath)) {}
    // Stores `value` (relative to the model when additive) into the state.
    void store(LayerState& state, AnimationValue value, const AnimationValue& cumulativeStep,
               double repetition) const;
};

// From one value to another. Missing ends come from the model value (and "by"
// values count from the other end), as the phone does.
class BasicAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<BasicAnimation> create(std::string keyPath);
    BasicAnimation() = default;
    explicit BasicAnimation(std::string keyPath) : PropertyAnimation(std::move(keyPath)) {}
    std::shared_ptr<Animation> copy() const override;

    AnimationValue fromValue;
    AnimationValue toValue;
    AnimationValue byValue;

    // The two ends for a model value.
    std::pair<AnimationValue, AnimationValue> ends(const AnimationValue& model) const;

protected:
    void applyFraction(double fraction, double repetition, LayerState& state) const override;
    // How far along (0 at the start, 1 at the end) the value is at a fraction.
    virtual double progressFor(double fraction) const { return fraction; }
};

// A damped spring from `fromValue` to `toValue` on its own physical time: it may
// overshoot, and its end is when it has settled, not when a curve says.
class SpringAnimation : public BasicAnimation {
public:
    static std::shared_ptr<SpringAnimation> create(std::string keyPath);
    SpringAnimation() = default;
    explicit SpringAnimation(std::string keyPath) : BasicAnimation(std::move(keyPath)) {}
    std::shared_ptr<Animation> copy() const override;

    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    // In whole changes per second (1: the full distance in one second).
    double initialVelocity = 0;

    // The spring of a damping ratio (1 critically damped, below 1 bouncing)
    // that settles within `duration`.
    static std::shared_ptr<SpringAnimation> withDampingRatio(std::string keyPath, double dampingRatio,
                                                             double duration, double initialVelocity);
    double dampingRatio() const;
    // Seconds until the spring stays within a thousandth of its target.
    double settlingDuration() const;
    // How far along (0 start, 1 target) the spring is `seconds` after it began.
    double positionAt(double seconds) const;

protected:
    double progressFor(double fraction) const override;
    bool usesTimingFunction() const override { return false; }
};

// How a keyframe animation fills the time between keyframes.
enum class CalculationMode { Linear, Discrete, Paced, Cubic, CubicPaced };
// Whether an animation along a path also turns the view to the path's direction.
enum class RotationMode { None, Auto, AutoReverse };

// Through a list of values (or along a path, for point properties), at
// `keyTimes` (fractions 0...1, one per value; even spacing when absent) with a
// timing function per segment (`timingFunctions`, one fewer than the values).
class KeyframeAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<KeyframeAnimation> create(std::string keyPath);
    KeyframeAnimation() = default;
    explicit KeyframeAnimation(std::string keyPath) : PropertyAnimation(std::move(keyPath)) {}
    std::shared_ptr<Animation> copy() const override;

    std::vector<AnimationValue> values;
    std::optional<gfx::Path> path;
    std::vector<double> keyTimes;
    std::vector<TimingFunctionPtr> timingFunctions;
    CalculationMode calculationMode = CalculationMode::Linear;
    RotationMode rotationMode = RotationMode::None;

    // The value at a fraction (after the animation's own timing function).
    AnimationValue valueAt(double fraction) const;

protected:
    void applyFraction(double fraction, double repetition, LayerState& state) const override;

private:
    AnimationValue valueAlongPath(double fraction, double* angle) const;
};

// Several animations on one timeline: each member's beginTime counts from the
// group's start, and the group's duration cuts them off.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> create();
    AnimationGroup() = default;
    AnimationGroup(const AnimationGroup& other);
    std::shared_ptr<Animation> copy() const override;

    std::vector<std::shared_ptr<Animation>> animations;

protected:
    void applyFraction(double fraction, double repetition, LayerState& state) const override;
};

// Replaces a view's picture of itself with its new look: the old picture
// (taken when the transition is added) fades out, is pushed away, or flips over.
class Transition : public Animation {
public:
    enum class Type { Fade, Push, MoveIn, Reveal, Flip };
    enum class Subtype { FromLeft, FromRight, FromTop, FromBottom };

    static std::shared_ptr<Transition> create(Type type, Subtype subtype = Subtype::FromLeft);
    Transition() = default;
    std::shared_ptr<Animation> copy() const override;

    Type type = Type::Fade;
    Subtype subtype = Subtype::FromLeft;
    // Part of the transition already done at its start and still to do at its end.
    double startProgress = 0;
    double endProgress = 1;

    // The progress (0 old look, 1 new look) at a fraction of the time.
    double progressAt(double fraction) const;

protected:
    void applyFraction(double fraction, double repetition, LayerState& state) const override;
};

// Groups changes: completion blocks called when every animation added inside
// has ended, and a switch that turns implicit animations off. Nests.
class Transaction {
public:
    static void begin();
    static void commit();
    static void setDisableActions(bool disable);
    static bool disableActions();
    // The implicit animations' duration and curve inside this transaction.
    static void setAnimationDuration(double seconds);
    static double animationDuration();
    static void setAnimationTimingFunction(TimingFunctionPtr function);
    static TimingFunctionPtr animationTimingFunction();
    // Called once on the main thread after every animation added inside this
    // transaction has ended (or at commit when none was added).
    static void setCompletionBlock(std::function<void()> completion);
};

} // namespace ui
