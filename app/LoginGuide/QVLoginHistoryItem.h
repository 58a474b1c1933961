#pragma once

// One remembered sign-in: when it happened, and (for account items) the
// account text typed, the nickname and the avatar. Items compare by their
// moment; equality is identity.

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Date;
class Dictionary;
class MutableDictionary;
class String;
class URL;
}

class QVLoginHistoryItem : public base::Object {
public:
    std::shared_ptr<base::Date> refreshDate() const { return refreshDate_; }
    void setRefreshDate(const std::shared_ptr<base::Date>& date);

    // The order of the two moments: negative, 0 or positive (earlier first).
    int compare(const QVLoginHistoryItem& other) const;

    // The item's archive and the way back; nothing for damaged or unknown bytes.
    std::string archivedBytes() const;
    static std::shared_ptr<QVLoginHistoryItem> fromArchivedBytes(std::string_view bytes);

    std::string description() const override;

protected:
    virtual void encode(base::MutableDictionary& fields) const;
    virtual std::string_view archiveClassName() const { return "QVLoginHistoryItem"; }
    void decode(const base::Dictionary& fields);

private:
    std::shared_ptr<base::Date> refreshDate_;
};

class QVLoginAccounHistoryItem : public QVLoginHistoryItem {
public:
    std::shared_ptr<base::String> accountString;
    std::shared_ptr<base::URL> avatarURL;
    std::shared_ptr<base::String> nickname;

    std::string description() const override;

protected:
    void encode(base::MutableDictionary& fields) const override;
    std::string_view archiveClassName() const override { return "QVLoginAccounHistoryItem"; }

private:
    friend class QVLoginHistoryItem;
    void decodeAccount(const base::Dictionary& fields);
};
