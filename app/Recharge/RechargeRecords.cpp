#include "app/Recharge/RechargeRecords.h"

#include <cstdio>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Date.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

constexpr int kRecordsVersion = 1;
int damagedSetAside = 0;

std::string recordText(const base::Dictionary& entry, std::string_view key) {
    auto text = entry.objectForKeyAs<base::String>(key);
    return text ? text->utf8() : std::string();
}

std::optional<RechargeRecordSet> parseRecords(const std::string& bytes) {
    auto parsed = base::Json::parse(bytes);
    if (!parsed) return std::nullopt;
    auto root = base::as<base::Dictionary>(*parsed);
    if (!root) return std::nullopt;
    auto version = root->objectForKeyAs<base::Number>("version");
    if (!version || version->intValue() != kRecordsVersion) return std::nullopt;
    auto store = root->objectForKeyAs<base::Dictionary>("store");
    auto orders = root->objectForKeyAs<base::Dictionary>("orders");
    if (!store || !orders) return std::nullopt;
    RechargeRecordSet set;
    bool sound = true;
    store->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        auto id = base::as<base::String>(key);
        auto entry = base::as<base::Dictionary>(value);
        auto time = entry ? entry->objectForKeyAs<base::Number>("time") : nullptr;
        if (!id || !entry || !time) {
            sound = false;
            return;
        }
        set.store[id->utf8()] = {recordText(*entry, "pid"), time->longLongValue(), recordText(*entry, "setAside"),
                                 recordText(*entry, "receipt")};
    });
    orders->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        auto id = base::as<base::String>(key);
        auto entry = base::as<base::Dictionary>(value);
        auto price = entry ? entry->objectForKeyAs<base::Number>("price") : nullptr;
        auto time = entry ? entry->objectForKeyAs<base::Number>("time") : nullptr;
        if (!id || !entry || !price || !time) {
            sound = false;
            return;
        }
        set.orders[id->utf8()] = {recordText(*entry, "channel"), price->doubleValue(), time->longLongValue()};
    });
    if (!sound) return std::nullopt;
    return set;
}

} // namespace

bool RechargeRecords::isUserId(const std::string& userId) {
    if (userId.empty() || userId.size() > 20) return false;
    for (char c : userId)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string RechargeRecords::fileFor(const std::string& userId) {
    return (base::AppFolders::documents() / "DB" / userId / "recharge.records").string();
}

std::string RechargeRecords::shortHash(const std::string& text) {
    return base::sha256(text).hex().substr(0, 12);
}

std::string RechargeRecords::signedInUser() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined() ? user->userIdText() : std::string();
}

std::int64_t RechargeRecords::nowMs() {
    return static_cast<std::int64_t>(base::Date::now()->timeIntervalSince1970() * 1000);
}

void RechargeRecords::post(std::string_view name, std::shared_ptr<base::Object> object) {
    postNotificationOnMainThreadWithName(std::string(name), std::move(object));
}

void RechargeRecords::postText(std::string_view name, const std::string& text) {
    post(name, base::String::make(text));
}

int RechargeRecords::damagedFilesSetAside() { return damagedSetAside; }

RechargeRecordSet RechargeRecords::load(const std::string& userId) {
    if (!isUserId(userId)) return {};
    std::filesystem::path path = fileFor(userId);
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return {};
    auto bytes = base::readWholeFile(path);
    if (bytes) {
        if (auto set = parseRecords(*bytes)) return *set;
    }
    auto aside = base::setAsideDamagedFile(path);
    ++damagedSetAside;
    spdlog::error("recharge: the records of user {} could not be read and were set aside ({})", userId,
                  aside ? aside->filename().string() : std::string("not moved"));
    return {};
}

bool RechargeRecords::save(const std::string& userId, const RechargeRecordSet& records) {
    if (!isUserId(userId)) return false;
    auto store = base::MutableDictionary::make();
    for (const auto& [id, record] : records.store) {
        auto entry = base::MutableDictionary::make();
        entry->setObjectForKey(base::String::make(record.pid), "pid");
        entry->setObjectForKey(base::Number::make(static_cast<long long>(record.time)), "time");
        if (!record.setAside.empty()) entry->setObjectForKey(base::String::make(record.setAside), "setAside");
        if (!record.receipt.empty()) entry->setObjectForKey(base::String::make(record.receipt), "receipt");
        store->setObjectForKey(entry, id);
    }
    auto orders = base::MutableDictionary::make();
    for (const auto& [id, record] : records.orders) {
        auto entry = base::MutableDictionary::make();
        entry->setObjectForKey(base::String::make(record.channel), "channel");
        entry->setObjectForKey(base::Number::make(record.price), "price");
        entry->setObjectForKey(base::Number::make(static_cast<long long>(record.time)), "time");
        orders->setObjectForKey(entry, id);
    }
    auto root = base::MutableDictionary::make();
    root->setObjectForKey(base::Number::make(kRecordsVersion), "version");
    root->setObjectForKey(store, "store");
    root->setObjectForKey(orders, "orders");
    auto text = base::Json::write(root);
    if (!text) return false;
    std::filesystem::path path = fileFor(userId);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    auto written = base::writeFileAtomically(path, *text, 0600);
    if (!written) {
        spdlog::error("recharge: the records of user {} could not be written", userId);
        return false;
    }
    return true;
}
