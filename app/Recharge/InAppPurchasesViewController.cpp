#include "app/Recharge/InAppPurchasesViewController.h"

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

InAppPurchasesViewController::InAppPurchasesViewController() { setTitle("充值"); }
InAppPurchasesViewController::~InAppPurchasesViewController() = default;

void InAppPurchasesViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::whiteColor());
}
