#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base
class QVCommunityMedalConfigObject;
class QVActiveMedalImageView;

// Answers questions about a medal id from the medal configuration as last
// stored in the preferences; it keeps no state, so a newly stored
// configuration changes the next answer at once.
class QVCommunityMedalManager {
public:
    QVCommunityMedalManager() = delete;

    // The entry of `medalId`; null for an empty id, one the table lacks or no stored table.
    static std::shared_ptr<QVCommunityMedalConfigObject> getMedalConfigObject(std::string_view medalId);
    static std::shared_ptr<QVCommunityMedalConfigObject> getMedalConfigObject(
        const std::shared_ptr<base::String>& medalId);
    // The entry's image address; null as above.
    static std::shared_ptr<base::String> getMedalImageUrl(std::string_view medalId);
    static std::shared_ptr<base::String> getMedalImageUrl(const std::shared_ptr<base::String>& medalId);
    // The same for an id given as a number (its decimal text) or as a text.
    static std::shared_ptr<base::String> getMedalImageURLWithMedalID(const base::ObjectPtr& medalId);
    // The entry's display kind; 0 for an empty or unknown id.
    static std::uint64_t getMedalType(std::string_view medalId);
    static std::uint64_t getMedalType(const std::shared_ptr<base::String>& medalId);

    // The name of the stage an active-level medal stands for in a room: the
    // room's stored stage of number raw type − 6, or "普通".
    static std::string getActiveStageName(std::string_view roomId,
                                          const std::shared_ptr<QVCommunityMedalConfigObject>& entry);
    // A new badge for an active-level medal (its text, else the stage's name
    // in the room); null for any other medal. Main thread.
    static std::shared_ptr<QVActiveMedalImageView> getMedalImageViewById(std::string_view medalId,
                                                                         std::string_view roomId,
                                                                         const std::optional<std::string>& text);
    static std::shared_ptr<QVActiveMedalImageView> getMedalImageViewById(std::string_view medalId,
                                                                         std::string_view roomId);
    // Null for an empty room id.
    static std::optional<std::string> activeTextWithRoomID(std::string_view roomId, std::string_view medalId);
};
