#pragma once

// The last three own-account sign-ins (and phone sign-ups), oldest first,
// kept in the user defaults so the login screen can pre-fill the account.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/LoginGuide/QVLoginHistoryItem.h"

inline constexpr std::string_view kQVLoginHistoryDataKey = "com.korvu.quenvar.QVLoginHistoryDataKey";

class QVLoginHistory {
public:
    using Items = std::vector<std::shared_ptr<QVLoginHistoryItem>>;
    static constexpr std::size_t kMaxItems = 3;

    // Loads the stored list; unreadable elements are skipped.
    QVLoginHistory();

    // The list, oldest first; nothing after clean() until the next insert.
    const std::optional<Items>& historys() const { return historys_; }
    // The items of kind T, in history order.
    template <class T>
    std::vector<std::shared_ptr<T>> historysWithClass() const {
        std::vector<std::shared_ptr<T>> found;
        if (historys_)
            for (const auto& item : *historys_)
                if (auto typed = std::dynamic_pointer_cast<T>(item)) found.push_back(typed);
        return found;
    }

    // Drops the oldest when three are held, appends, sorts by moment, stores. YES.
    bool insert(const std::shared_ptr<QVLoginHistoryItem>& item);
    // Removes every occurrence of that object and stores the list.
    void remove(const std::shared_ptr<QVLoginHistoryItem>& item);
    // Forgets the list and removes the stored key.
    void clean();

private:
    void store() const;

    std::optional<Items> historys_;
};
