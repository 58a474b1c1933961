#pragma once

// The recharge screen, titled "充值" (the purchase list comes with the store).

#include "app/BaseUI/BaseViewController.h"

class InAppPurchasesViewController : public BaseViewController {
public:
    InAppPurchasesViewController();
    ~InAppPurchasesViewController() override;

    void viewDidLoad() override;
};
