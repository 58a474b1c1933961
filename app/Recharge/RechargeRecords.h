#pragma once

// The kept records of paid purchases and orders that the server has not yet
// confirmed, one file per user (Documents/DB/<userId>/recharge.records,
// mode 0600, replaced atomically). A store record is keyed by the store's
// transaction id and names no receipt (only records moved from the old
// preference entry carry theirs); an order record is keyed by its trade id.
// A record is written before the payment it guards goes out and removed only
// once the server has answered for it. A damaged or foreign file is set
// aside beside itself and reported, and the user starts with no records.
// Main thread only; every call reads or writes the file whole.

#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

namespace base {
class Object;
}

struct RechargeStoreRecord {
    std::string pid;
    std::int64_t time = 0;       // ms since 1970
    std::string setAside;        // the server's refusal code, when refused for good
    std::string receipt;         // only for records moved from "PurchaseRequestDic"
};

struct RechargeOrderRecord {
    std::string channel;         // "alipay" or "wechat"
    double price = 0;
    std::int64_t time = 0;
};

struct RechargeRecordSet {
    std::map<std::string, RechargeStoreRecord> store;   // transaction id ->
    std::map<std::string, RechargeOrderRecord> orders;  // trade id ->
};

class RechargeRecords {
public:
    // Digits only; anything else names no folder.
    static bool isUserId(const std::string& userId);
    // The user's records; empty for a missing file, and for a damaged one,
    // which is set aside first.
    static RechargeRecordSet load(const std::string& userId);
    // Writes the user's records durably; false (logged) when that failed.
    static bool save(const std::string& userId, const RechargeRecordSet& records);
    static std::string fileFor(const std::string& userId);
    // A short hash for logs, never the text itself.
    static std::string shortHash(const std::string& text);
    // The signed-in user's id; empty for a tourist or nobody.
    static std::string signedInUser();
    static std::int64_t nowMs();
    // Posts one of the recharge notifications on the main thread.
    static void post(std::string_view name, std::shared_ptr<base::Object> object = nullptr);
    static void postText(std::string_view name, const std::string& text);
    // How many files were set aside as damaged in this process (for reports).
    static int damagedFilesSetAside();
};
