#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/ui/LayerState.h"

namespace ui {

double currentMediaTime() { return base::toSeconds(base::Clock::now().time_since_epoch()); }

AnimationDelegate::~AnimationDelegate() = default;
Animation::~Animation() = default;

// ---- Timing

double Animation::effectiveDuration() const { return duration > 0 ? duration : kDefaultDuration; }

namespace {

struct Moment {
    double fraction;
    double repetition;
};

double repetitions(const Animation& a) {
    double cycle = a.effectiveDuration() * (a.autoreverses ? 2 : 1);
    if (a.repeatCount > 0) return a.repeatCount;
    if (a.repeatDuration > 0) return a.repeatDuration / cycle;
    return 1;
}

} // namespace

double Animation::activeDuration() const {
    double count = repetitions(*this);
    if (std::isinf(count)) return kForever;
    double cycle = effectiveDuration() * (autoreverses ? 2 : 1);
    return count * cycle / (speed > 0 ? speed : 1);
}

static std::optional<Moment> momentAt(const Animation& a, double elapsed) {
    double rate = a.speed > 0 ? a.speed : 1;
    double t = elapsed * rate + a.timeOffset;
    double d = a.effectiveDuration();
    double cycle = d * (a.autoreverses ? 2 : 1);
    double count = repetitions(a);
    double active = std::isinf(count) ? INFINITY : count * cycle;
    bool fillsBackwards = a.fillMode == FillMode::Backwards || a.fillMode == FillMode::Both;
    bool fillsForwards = a.fillMode == FillMode::Forwards || a.fillMode == FillMode::Both;
    if (t < 0) {
        if (!fillsBackwards) return std::nullopt;
        t = 0;
    }
    double repetition, local;
    if (t >= active) {
        if (!fillsForwards) return std::nullopt;
        // The end state: where the last (possibly partial) repetition stops.
        repetition = std::ceil(count) - 1;
        local = active - repetition * cycle;
    } else {
        repetition = std::floor(t / cycle);
        local = t - repetition * cycle;
    }
    double phase = local / d;
    if (a.autoreverses && phase > 1) phase = 2 - phase;
    return Moment{std::clamp(phase, 0.0, 1.0), repetition};
}

std::optional<double> Animation::fractionAt(double elapsed) const {
    auto moment = momentAt(*this, elapsed);
    if (!moment) return std::nullopt;
    if (usesTimingFunction() && timingFunction) return timingFunction->evaluate(moment->fraction);
    return moment->fraction;
}

void Animation::applyAt(double elapsed, LayerState& state) const {
    auto moment = momentAt(*this, elapsed);
    if (!moment) return;
    double fraction = moment->fraction;
    if (usesTimingFunction() && timingFunction) fraction = timingFunction->evaluate(fraction);
    applyFraction(fraction, moment->repetition, state);
}

// ---- Property animations

void PropertyAnimation::store(LayerState& state, AnimationValue value, const AnimationValue& cumulativeStep,
                              double repetition) const {
    if (cumulative && repetition >= 1 && !isEmptyValue(cumulativeStep))
        for (int i = 0; i < static_cast<int>(repetition) && i < 10000; ++i) value = addValues(value, cumulativeStep);
    if (additive) value = addValues(state.value(keyPath), value);
    if (!isEmptyValue(value)) state.setValue(keyPath, value);
}

std::shared_ptr<BasicAnimation> BasicAnimation::create(std::string keyPath) {
    return std::make_shared<BasicAnimation>(std::move(keyPath));
}

std::shared_ptr<Animation> BasicAnimation::copy() const { return std::make_shared<BasicAnimation>(*this); }

std::pair<AnimationValue, AnimationValue> BasicAnimation::ends(const AnimationValue& model) const {
    bool from = !isEmptyValue(fromValue), to = !isEmptyValue(toValue), by = !isEmptyValue(byValue);
    if (from && to) return {fromValue, toValue};
    if (from && by) return {fromValue, addValues(fromValue, byValue)};
    if (by && to) return {subtractValues(toValue, byValue), toValue};
    if (from) return {fromValue, model};
    if (to) return {model, toValue};
    if (by) return {model, addValues(model, byValue)};
    return {model, model};
}

void BasicAnimation::applyFraction(double fraction, double repetition, LayerState& state) const {
    auto [start, end] = ends(additive ? AnimationValue{} : state.value(keyPath));
    if (additive && (isEmptyValue(start) || isEmptyValue(end))) return;
    store(state, interpolate(start, end, progressFor(fraction)), subtractValues(end, start), repetition);
}

// ---- Springs

std::shared_ptr<SpringAnimation> SpringAnimation::create(std::string keyPath) {
    return std::make_shared<SpringAnimation>(std::move(keyPath));
}

std::shared_ptr<Animation> SpringAnimation::copy() const { return std::make_shared<SpringAnimation>(*this); }

std::shared_ptr<SpringAnimation> SpringAnimation::withDampingRatio(std::string keyPath, double dampingRatio,
                                                                   double duration, double initialVelocity) {
    auto spring = create(std::move(keyPath));
    double ratio = std::max(dampingRatio, 0.01);
    double d = duration > 0 ? duration : kDefaultDuration;
    // Stiff enough that the envelope shrinks to a thousandth within the duration.
    double omega = std::log(1000.0) / (std::min(ratio, 1.0) * d);
    if (ratio >= 1) omega = 9.23 / d;
    spring->mass = 1;
    spring->stiffness = omega * omega;
    spring->damping = 2 * ratio * omega;
    spring->initialVelocity = initialVelocity;
    spring->duration = d;
    return spring;
}

double SpringAnimation::dampingRatio() const {
    double m = mass > 0 ? mass : 1, k = stiffness > 0 ? stiffness : 1;
    return damping / (2 * std::sqrt(k * m));
}

double SpringAnimation::positionAt(double t) const {
    double m = mass > 0 ? mass : 1, k = stiffness > 0 ? stiffness : 1;
    double omega = std::sqrt(k / m);
    double zeta = std::max(0.0, dampingRatio());
    double v0 = initialVelocity;
    // y = 1 − x: the distance left, starting at 1 and moving at −v0.
    double y;
    if (zeta < 1) {
        double wd = omega * std::sqrt(1 - zeta * zeta);
        y = std::exp(-zeta * omega * t) * (std::cos(wd * t) + (zeta * omega - v0) / wd * std::sin(wd * t));
    } else if (zeta == 1) {
        y = std::exp(-omega * t) * (1 + (omega - v0) * t);
    } else {
        double root = std::sqrt(zeta * zeta - 1);
        double r1 = -omega * (zeta - root), r2 = -omega * (zeta + root);
        double c2 = (-v0 - r1) / (r2 - r1);
        y = (1 - c2) * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1 - y;
}

double SpringAnimation::settlingDuration() const {
    constexpr double kStep = 1.0 / 240, kLimit = 60;
    double lastUnsettled = 0;
    for (double t = 0; t <= kLimit; t += kStep)
        if (std::abs(1 - positionAt(t)) > 1e-3) lastUnsettled = t;
    return lastUnsettled + kStep;
}

double SpringAnimation::progressFor(double fraction) const {
    if (fraction >= 1) return 1;  // the end is exact, however the spring stands
    return positionAt(fraction * effectiveDuration());
}

// ---- Keyframes

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::create(std::string keyPath) {
    return std::make_shared<KeyframeAnimation>(std::move(keyPath));
}

std::shared_ptr<Animation> KeyframeAnimation::copy() const { return std::make_shared<KeyframeAnimation>(*this); }

namespace {

// Catmull-Rom through p1 and p2 for numbers and points; nothing for other kinds.
std::optional<AnimationValue> cubicValue(const AnimationValue& p0, const AnimationValue& p1,
                                         const AnimationValue& p2, const AnimationValue& p3, double t) {
    auto spline = [t](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (-a + 3 * b - 3 * c + d) * t * t * t);
    };
    if (auto* b = std::get_if<double>(&p1)) {
        auto a = numberValue(p0), c = numberValue(p2), d = numberValue(p3);
        if (a && c && d) return spline(*a, *b, *c, *d);
    }
    if (auto* b = std::get_if<gfx::Point>(&p1)) {
        auto a = pointValue(p0), c = pointValue(p2), d = pointValue(p3);
        if (a && c && d) return gfx::Point{spline(a->x, b->x, c->x, d->x), spline(a->y, b->y, c->y, d->y)};
    }
    return std::nullopt;
}

} // namespace

AnimationValue KeyframeAnimation::valueAt(double fraction) const {
    if (path) return valueAlongPath(fraction, nullptr);
    std::size_t n = values.size();
    if (n == 0) return {};
    if (n == 1) return values[0];
    fraction = std::clamp(fraction, 0.0, 1.0);

    std::vector<double> times;
    bool paced = calculationMode == CalculationMode::Paced || calculationMode == CalculationMode::CubicPaced;
    if (paced) {
        double total = 0;
        times.push_back(0);
        for (std::size_t i = 1; i < n; ++i) times.push_back(total += valueDistance(values[i - 1], values[i]));
        for (double& t : times) t = total > 0 ? t / total : 0;
    } else if (keyTimes.size() >= n) {
        times.assign(keyTimes.begin(), keyTimes.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
        double steps = calculationMode == CalculationMode::Discrete ? static_cast<double>(n) : static_cast<double>(n - 1);
        for (std::size_t i = 0; i < n; ++i) times.push_back(static_cast<double>(i) / steps);
    }

    if (calculationMode == CalculationMode::Discrete) {
        std::size_t index = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (times[i] <= fraction) index = i;
        return values[index];
    }
    if (fraction <= times.front()) return values.front();
    if (fraction >= times.back()) return values.back();
    std::size_t i = 0;
    while (i + 2 < n && fraction >= times[i + 1]) ++i;
    double span = times[i + 1] - times[i];
    double local = span > 0 ? (fraction - times[i]) / span : 1;
    if (!paced && i < timingFunctions.size() && timingFunctions[i]) local = timingFunctions[i]->evaluate(local);
    if (calculationMode == CalculationMode::Cubic || calculationMode == CalculationMode::CubicPaced) {
        const AnimationValue& p0 = values[i > 0 ? i - 1 : i];
        const AnimationValue& p3 = values[i + 2 < n ? i + 2 : i + 1];
        if (auto v = cubicValue(p0, values[i], values[i + 1], p3, local)) return *v;
    }
    return interpolate(values[i], values[i + 1], local);
}

AnimationValue KeyframeAnimation::valueAlongPath(double fraction, double* angle) const {
    std::vector<gfx::Point> points;
    for (const auto& subpath : path->flattened(0.05)) points.insert(points.end(), subpath.begin(), subpath.end());
    if (points.empty()) return {};
    if (points.size() == 1) return points[0];
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (calculationMode == CalculationMode::Discrete) {
        // Jumps between the ends of the path's elements.
        std::vector<gfx::Point> ends;
        for (const auto& e : path->elements())
            if (e.kind != gfx::Path::ElementKind::Close) ends.push_back(e.points[0]);
        if (ends.empty()) return points[0];
        auto index = std::min(ends.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(ends.size())));
        return ends[index];
    }
    // An even pace along the length of the path.
    std::vector<double> lengths{0};
    for (std::size_t i = 1; i < points.size(); ++i)
        lengths.push_back(lengths.back() + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
    double target = fraction * lengths.back();
    std::size_t i = 1;
    while (i + 1 < points.size() && lengths[i] < target) ++i;
    double span = lengths[i] - lengths[i - 1];
    double local = span > 0 ? (target - lengths[i - 1]) / span : 0;
    gfx::Point a = points[i - 1], b = points[i];
    if (angle) *angle = std::atan2(b.y - a.y, b.x - a.x);
    return gfx::Point{a.x + (b.x - a.x) * local, a.y + (b.y - a.y) * local};
}

void KeyframeAnimation::applyFraction(double fraction, double repetition, LayerState& state) const {
    double angle = 0;
    AnimationValue value = path ? valueAlongPath(fraction, &angle) : valueAt(fraction);
    AnimationValue step;
    if (!path && values.size() >= 2) step = subtractValues(values.back(), values.front());
    store(state, std::move(value), step, repetition);
    if (path && rotationMode != RotationMode::None) {
        if (rotationMode == RotationMode::AutoReverse) angle += M_PI;
        state.transform = Transform3D::rotation(angle, 0, 0, 1).concat(state.transform);
    }
}

// ---- Groups

std::shared_ptr<AnimationGroup> AnimationGroup::create() { return std::make_shared<AnimationGroup>(); }

AnimationGroup::AnimationGroup(const AnimationGroup& other) : Animation(other) {
    // Members without a duration of their own take the group's.
    for (const auto& member : other.animations) {
        if (!member) continue;
        auto copied = member->copy();
        if (copied->duration <= 0) copied->duration = other.effectiveDuration();
        animations.push_back(std::move(copied));
    }
}

std::shared_ptr<Animation> AnimationGroup::copy() const { return std::make_shared<AnimationGroup>(*this); }

void AnimationGroup::applyFraction(double fraction, double, LayerState& state) const {
    double groupTime = fraction * effectiveDuration();
    for (const auto& member : animations) member->applyAt(groupTime - member->beginTime, state);
}

// ---- Transitions

std::shared_ptr<Transition> Transition::create(Type type, Subtype subtype) {
    auto transition = std::make_shared<Transition>();
    transition->type = type;
    transition->subtype = subtype;
    return transition;
}

std::shared_ptr<Animation> Transition::copy() const { return std::make_shared<Transition>(*this); }

double Transition::progressAt(double fraction) const {
    return std::clamp(startProgress + (endProgress - startProgress) * fraction, 0.0, 1.0);
}

void Transition::applyFraction(double fraction, double, LayerState& state) const {
    state.transitionProgress = progressAt(fraction);
}

} // namespace ui
