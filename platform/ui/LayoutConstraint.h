#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace ui {

class View;

enum class LayoutAttribute { NotAnAttribute, Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };
enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

// A minimal constraint: item.attribute = multiplier × other.attribute +
// constant, where `other` is the item's superview, a sibling, or none (a size
// of its own). Active constraints set the item's frame when its superview
// lays out, in the order they were activated. Anything outside this subset
// (inequalities, items that are neither superview nor sibling) is logged and
// ignored. A constant changed inside an animation block animates once
// layoutIfNeeded runs in the block.
class LayoutConstraint : public base::Object {
public:
    static std::shared_ptr<LayoutConstraint> create(const std::shared_ptr<View>& item, LayoutAttribute attribute,
                                                    LayoutRelation relation, const std::shared_ptr<View>& other,
                                                    LayoutAttribute otherAttribute, double multiplier = 1,
                                                    double constant = 0);

    std::shared_ptr<View> firstItem() const { return item_.lock(); }
    std::shared_ptr<View> secondItem() const { return other_.lock(); }
    LayoutAttribute firstAttribute() const { return attribute_; }
    LayoutAttribute secondAttribute() const { return otherAttribute_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double constant);

    bool isActive() const { return active_; }
    // False when the constraint is outside the subset (it stays inactive).
    bool setActive(bool active);
    // Whether the constraint is one the subset understands.
    bool isSupported() const;

    // The value the constraint asks of its item's attribute now.
    double targetValue() const;

private:
    std::weak_ptr<View> item_;
    std::weak_ptr<View> other_;
    LayoutAttribute attribute_ = LayoutAttribute::NotAnAttribute;
    LayoutAttribute otherAttribute_ = LayoutAttribute::NotAnAttribute;
    LayoutRelation relation_ = LayoutRelation::Equal;
    double multiplier_ = 1;
    double constant_ = 0;
    bool active_ = false;
};

// Sets the frames of `view`'s subviews from their active constraints (called
// by the view's layout).
void applyLayoutConstraints(View& view);

} // namespace ui
