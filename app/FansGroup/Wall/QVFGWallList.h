#pragma once

// The wall's list model: one layout group per table section, from the top:
// the notice, the check-in single row, a retry row per failed local post, the
// posts, and the load-more row last. A page reply is merged with the viewer's
// local posts still in the publish queue into a new list built on a worker
// queue; the screen swaps it in on the main queue and reloads once, so no list
// the table shows is ever changed from another thread. Groups and their
// layouts are never edited in place by the merge: a row that changes gets a
// new group.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "platform/base/Object.h"

namespace base {
class String;
}
class QVFGEnterInfo;
class QVFGFeedItem;
class QVFGFeedNormalItem;
class QVFGFeedPage;
class QVFGLayout;
class QVFGLayoutGroup;

class QVFGWallList {
public:
    using Groups = std::vector<std::shared_ptr<QVFGLayoutGroup>>;
    using LocalPosts = std::vector<std::shared_ptr<QVFGFeedNormalItem>>;

    // What a merge starts from; taken on the main thread while the page
    // request is in flight (one at a time).
    struct MergeInput {
        bool refresh = true;
        base::ObjectPtr reply;
        std::shared_ptr<QVFGEnterInfo> enterInfo;
        QVFGCheckinViewer viewer;
        bool checkedIn = false;         // the record's checkRank is not 0
        Groups groups;                  // the list shown now (load more)
        LocalPosts fakeItems;           // refresh: the queue's posts now
        std::shared_ptr<QVFGFeedItem> lastRealItem;
        std::shared_ptr<base::String> notice;
        bool noticeHasClosed = false;
    };
    struct MergeResult {
        std::shared_ptr<QVFGFeedPage> page; // null: the reply formed no page
        Groups groups;
        LocalPosts fakeItems;               // local posts not yet in the list
        LocalPosts sentCopies;              // local posts the page holds: delete them from the queue
        std::shared_ptr<QVFGFeedItem> lastRealItem;
        std::shared_ptr<base::String> notice;
        std::shared_ptr<base::String> lastFeedId;
    };
    // Any thread. Without a page only the refresh's reset of the local posts
    // and of the window is in the result (groups stay as given).
    static MergeResult merge(MergeInput input);

    // Appends the notice (when it has text and is open), the check-in single
    // row, a retry row per failed local post and the load-more row (state 1).
    static void addDefaultCell(Groups& groups, const std::shared_ptr<base::String>& notice, bool noticeHasClosed,
                               bool checkedIn, const LocalPosts& fakeItems);
    // Gives the load-more row a new state (a new group); false when the last
    // group is not the load-more row.
    static bool setLoadingState(Groups& groups, std::uint64_t state);
    // The check-in single row from the list's last rank row: its day rank
    // and month count; without a rank row from `checkedIn`. A new group
    // replaces the old; its index, or nothing when the list has no such row.
    static std::optional<std::size_t> refreshCheckinSingle(Groups& groups, bool checkedIn);

    // Null when either index is out of range.
    static std::shared_ptr<QVFGLayout> layoutForIndexPath(const Groups& groups, long section, long row);
    // The last index of the first run of check-in rank groups; -1 for none.
    static long getCheckinRankIndex(const Groups& groups);
    // The same for check-in single and retry groups.
    static long getFirstInsertIndex(const Groups& groups);
    // The first group whose first row has the type (and, when given, that item).
    static std::optional<std::size_t> indexOfRowType(const Groups& groups, std::uint64_t type,
                                                     const base::ObjectPtr& item = nullptr);
    static std::uint64_t firstRowType(const std::shared_ptr<QVFGLayoutGroup>& group);
    // A group of one list-style row.
    static std::shared_ptr<QVFGLayoutGroup> singleRowGroup(std::uint64_t type, base::ObjectPtr item);
    // The check-in single row's item {"isChecked", "checkedCount"}.
    static base::ObjectPtr checkinItem(bool checked, const std::string& count);
};
