#pragma once
// The honor roll's four boards of a room (1 week, 2 this show, 4 all-time
// coins, 5 all-time activity), loaded over HTTP, sorted by rank (entries
// without one last, in reply order), cut to 30 and cached per board for the
// screen's life. A reply of any other shape is a parse error; a room id that
// is not a decimal 64-bit integer fails at once. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
}
class HRUserInfoObject;
class RoomObject;

class HRHonorsViewModel : public base::Object {
    QV_CLASS(HRHonorsViewModel, base::Object)
public:
    using List = std::vector<std::shared_ptr<HRUserInfoObject>>;
    using Success = std::function<void(const List& list)>;
    using ErrorBlock = std::function<void(const base::Error& error)>;
    static constexpr std::size_t kMaxEntries = 30;

    std::shared_ptr<RoomObject> room;

    const List& weekHonors() const { return weekDataList; }
    const List& currentRoomHonors() const { return currentRoomList; }
    const List& consumeHonors() const { return consumeList; }
    const List& activeHonors() const { return activeList; }
    List weekDataList;
    List currentRoomList;
    List consumeList;
    List activeList;

    // Types 1, 2, 4 and 5; any other calls neither block.
    void loadHonorsWithCategoryType(std::int64_t type, Success success, ErrorBlock error);
    // The cached board, or null for another type. Never sends a request.
    const List* honorsWithCategoryType(std::int64_t type) const;
    void loadWeekHonorsWithSuccess(Success success, ErrorBlock error);
    void loadCurrentRoomHonorsWithSuccess(Success success, ErrorBlock error);
    void loadConsumeHonorsWithSuccess(Success success, ErrorBlock error);
    void loadActiveHonorsWithSuccess(Success success, ErrorBlock error);
    void loadHonorsWithLoadUrl(const std::string& path, const std::shared_ptr<base::Dictionary>& parameters,
                               Success success, ErrorBlock error);
    // The entries of a reply's data, sorted; an error for any other shape.
    static bool entriesOfReply(const base::ObjectPtr& data, List& entries);
    static List subDisplayListWithArray(const List& list);

private:
    List* listOf(std::int64_t type);
    void loadBoard(std::int64_t type, std::string_view suffix, bool withAnchor, Success success, ErrorBlock error);
};
