#include "platform/ui/LayoutConstraint.h"

#include <algorithm>
#include <optional>
#include <spdlog/spdlog.h>
#include <unordered_map>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

namespace {

// Active constraints by the view whose layout applies them (their item's superview).
using ConstraintList = std::vector<std::shared_ptr<LayoutConstraint>>;

std::unordered_map<const View*, ConstraintList>& activeConstraints() {
    static std::unordered_map<const View*, ConstraintList> table;
    return table;
}

// An attribute of `view` in the coordinates of `container` (its superview's bounds, or its own for the container).
double constraintAttributeValue(const View& view, LayoutAttribute attribute, bool isContainer) {
    gfx::Rect r = isContainer ? view.bounds() : view.frame();
    if (isContainer) r = {0, 0, r.width(), r.height()};
    switch (attribute) {
    case LayoutAttribute::Left: return r.minX();
    case LayoutAttribute::Right: return r.maxX();
    case LayoutAttribute::Top: return r.minY();
    case LayoutAttribute::Bottom: return r.maxY();
    case LayoutAttribute::Width: return r.width();
    case LayoutAttribute::Height: return r.height();
    case LayoutAttribute::CenterX: return r.midX();
    case LayoutAttribute::CenterY: return r.midY();
    default: return 0;
    }
}

} // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(const std::shared_ptr<View>& item, LayoutAttribute attribute,
                                                           LayoutRelation relation, const std::shared_ptr<View>& other,
                                                           LayoutAttribute otherAttribute, double multiplier,
                                                           double constant) {
    auto c = std::make_shared<LayoutConstraint>();
    c->item_ = item;
    c->other_ = other;
    c->attribute_ = attribute;
    c->otherAttribute_ = otherAttribute;
    c->relation_ = relation;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

bool LayoutConstraint::isSupported() const {
    auto item = item_.lock();
    if (!item || relation_ != LayoutRelation::Equal || attribute_ == LayoutAttribute::NotAnAttribute) return false;
    auto superview = item->superview();
    if (!superview) return false;
    auto other = other_.lock();
    if (!other) {
        bool sizeOnly = attribute_ == LayoutAttribute::Width || attribute_ == LayoutAttribute::Height;
        return sizeOnly && otherAttribute_ == LayoutAttribute::NotAnAttribute;
    }
    if (otherAttribute_ == LayoutAttribute::NotAnAttribute) return false;
    return other == superview || (other != item && other->superview() == superview);
}

bool LayoutConstraint::setActive(bool active) {
    if (active == active_) return true;
    auto item = item_.lock();
    if (active) {
        if (!isSupported()) {
            spdlog::warn("constraint outside the supported subset ignored (equalities with the superview or a sibling only)");
            return false;
        }
        active_ = true;
        auto superview = item->superview();
        activeConstraints()[superview.get()].push_back(std::static_pointer_cast<LayoutConstraint>(self()));
        superview->setNeedsLayout();
        return true;
    }
    active_ = false;
    auto me = self().get();
    for (auto it = activeConstraints().begin(); it != activeConstraints().end();) {
        std::erase_if(it->second, [&](const auto& c) { return c.get() == me; });
        it = it->second.empty() ? activeConstraints().erase(it) : std::next(it);
    }
    return true;
}

void LayoutConstraint::setConstant(double constant) {
    if (constant == constant_) return;
    constant_ = constant;
    if (auto item = item_.lock())
        if (auto superview = item->superview()) superview->setNeedsLayout();
}

double LayoutConstraint::targetValue() const {
    auto item = item_.lock();
    auto other = other_.lock();
    if (!item || !other) return constant_;
    bool container = other == item->superview();
    return multiplier_ * constraintAttributeValue(*other, otherAttribute_, container) + constant_;
}

void applyLayoutConstraints(View& view) {
    auto& table = activeConstraints();
    if (table.empty()) return;
    auto found = table.find(&view);
    if (found == table.end()) return;
    auto list = found->second;
    for (const auto& subview : view.subviews()) {
        struct Axis {
            std::optional<double> low, high, centre, size;
        } x, y;
        bool any = false;
        for (const auto& c : list) {
            if (!c->isActive() || c->firstItem() != subview) continue;
            if (auto other = c->secondItem(); other && other != view.self() && other->superview().get() != &view) continue;
            any = true;
            double v = c->targetValue();
            switch (c->firstAttribute()) {
            case LayoutAttribute::Left: x.low = v; break;
            case LayoutAttribute::Right: x.high = v; break;
            case LayoutAttribute::CenterX: x.centre = v; break;
            case LayoutAttribute::Width: x.size = v; break;
            case LayoutAttribute::Top: y.low = v; break;
            case LayoutAttribute::Bottom: y.high = v; break;
            case LayoutAttribute::CenterY: y.centre = v; break;
            case LayoutAttribute::Height: y.size = v; break;
            default: break;
            }
        }
        if (!any) continue;
        gfx::Rect f = subview->frame();
        auto solve = [](const Axis& a, double origin, double length) -> std::pair<double, double> {
            double size = length;
            if (a.size) size = *a.size;
            else if (a.low && a.high) size = *a.high - *a.low;
            else if (a.low && a.centre) size = 2 * (*a.centre - *a.low);
            else if (a.high && a.centre) size = 2 * (*a.high - *a.centre);
            double start = origin;
            if (a.low) start = *a.low;
            else if (a.high) start = *a.high - size;
            else if (a.centre) start = *a.centre - size / 2;
            return {start, std::max(0.0, size)};
        };
        auto [fx, fw] = solve(x, f.minX(), f.width());
        auto [fy, fh] = solve(y, f.minY(), f.height());
        gfx::Rect next{fx, fy, fw, fh};
        if (next != f) subview->setFrame(next);
    }
}

} // namespace ui
