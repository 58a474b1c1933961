#pragma once

// Small app-wide behaviours on controllers, navigation controllers, buttons
// and cells: the hide-bar flag, push and pop with a view transition, the
// portrait-only and status-bar answers of every navigation controller, every
// button's enlarged touch area, and the cell identifier, interface file and
// separator helpers.

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class NavigationController;
class View;
class ViewController;
}

// ---- UIViewController(QVAdd): NO until set.
void setHidesNavigationBarWhenPushed(ui::ViewController& controller, bool hides);
bool hidesNavigationBarWhenPushed(const ui::ViewController& controller);

// ---- UINavigationController(QVAdd)
inline constexpr double kNavigationTransitionSeconds = 0.5;
// Pushes without the slide, then runs `transition` over the navigation view
// for 0.5 s. Curl transitions are drawn as cross-dissolves.
void pushViewControllerAnimatedWithTransition(ui::NavigationController& nav,
                                              const std::shared_ptr<ui::ViewController>& controller,
                                              ui::AnimationOptions transition);
// Pops without the slide, then the same transition; the popped controller (none on a stack of one).
std::shared_ptr<ui::ViewController> popViewControllerAnimatedWithTransition(ui::NavigationController& nav,
                                                                            ui::AnimationOptions transition);
// The animation-stop callback the two name; it does nothing.
void pushAnimationDidStop();
// Installs the answers every navigation controller gives (portrait only, no
// autorotation, the top screen's status-bar style); the app calls it at start-up.
void installNavigationControllerQVAddHooks();

// ---- UIButton(EnlargeEdge): the touch area grown by the stored edges.
void setEnlargeEdge(ui::Button& button, double edge);
void setEnlargeEdgeWithTopRightBottomLeft(ui::Button& button, double top, double right, double bottom, double left);
// The bounds grown by the four edges when all four are stored; else the bounds.
gfx::Rect enlargedRect(const ui::Button& button);
// Installs the hit test of every button; the app calls it at start-up.
void installButtonEnlargeEdgeHook();

// ---- UITableViewCell(QVCellMethodExtend)
// The readable name of a C++ class (namespaces kept).
std::string demangledClassName(const std::type_info& type);
template <class Cell>
std::string cellIdentifier() {
    return demangledClassName(typeid(Cell));
}
// The last top-level object of the interface file named after the class.
template <class Cell>
std::shared_ptr<Cell> loadFromXib() {
    auto objects = ui::InterfaceFiles::load(cellIdentifier<Cell>(), nullptr);
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(objects.back());
}
template <class Cell>
std::shared_ptr<Cell> loadFromCellStyle(ui::TableViewCellStyle style) {
    return std::make_shared<Cell>(style, cellIdentifier<Cell>());
}
inline constexpr gfx::Color kCellSeparatorColor = gfx::Color::fromRgb(0xE5E5E5);
// A light grey line 0.5 points high along the top of `view`, from x = inset
// across the cell's width less the inset; nothing for no view. The direction
// is not used: the line is always at the top.
void createSeparatorOfView(const ui::TableViewCell& cell, ui::View* view, int direction, double edgeNum);
