#pragma once

// Inquiry of the kept Alipay and WeChat Pay orders of a user: each kept order
// is asked after once; a paid or closed one leaves the records, any other
// stays for the next time (after each push-channel connection and each
// opening of the recharge screen). Main thread.

#include <functional>
#include <string>

class RechargeOrders {
public:
    // Answers of the server for one order: paid (credited), closed, or
    // neither (including a failed inquiry).
    enum class Outcome { Paid, Closed, Open };
    using Handler = std::function<void(Outcome outcome, const std::string& message)>;

    // Inquires one kept order of `userId` and drops its record when the
    // server answers paid or closed.
    static void inquire(const std::string& userId, const std::string& tradeId, Handler handler);
    // Inquires every kept order of the signed-in user; nothing when signed out.
    static void inquireKeptOrders();
    // Keeps an order record durably; false when it could not be written.
    static bool keep(const std::string& userId, const std::string& tradeId, const std::string& channel, double price);
};
