#pragma once

// The in-app purchase manager. What runs now: re-posting the receipts the
// server has not yet accepted, kept per user in the preference store.

#include <memory>

class InAppPurchasesManager {
public:
    static InAppPurchasesManager& shareInstance();

    // Re-posts every kept receipt of the signed-in user to "v1/iap/recharge"
    // at once; each accepted one leaves the store. Failures keep it for the next time.
    void retryPostRechargeApiFromLocalFailed();
};
