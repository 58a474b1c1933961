#pragma once

// The ordered rows that show one feed item: the post, then in lists its
// sponsor label, its comments, a see-all row and its toolbar; in the detail
// the sponsor rank of an anchor's post. Built on any thread; a screen that
// changes the item builds the group again rather than patching it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Object.h"

class QVFGEnterInfo;
class QVFGFeedItem;
class QVFGCommentItem;
class QVFGLayout;

class QVFGLayoutGroup : public base::Object {
public:
    // An empty group: the screens add their one-row groups (notice, retry, load more).
    QVFGLayoutGroup() = default;

    // Null when the item is null, its feed type has no row or its main row
    // cannot be made. Not for notice items (the screens build those rows).
    static std::shared_ptr<QVFGLayoutGroup> initWithItem(const std::shared_ptr<QVFGFeedItem>& item,
                                                        std::uint64_t style,
                                                        const std::shared_ptr<QVFGEnterInfo>& enterInfo);

    std::vector<std::shared_ptr<QVFGLayout>>& layouts() { return layouts_; }
    const std::vector<std::shared_ptr<QVFGLayout>>& layouts() const { return layouts_; }
    // The first row; null when empty.
    std::shared_ptr<QVFGLayout> firstLayout() const;

    // Recomputes every row's actions, in order.
    void refreshActions(const std::shared_ptr<QVFGEnterInfo>& enterInfo);

    static std::uint64_t layoutTypeFromFeedType(std::uint64_t feedType);
    // Only the main row of the item (its comments are left out while it is built).
    static std::shared_ptr<QVFGLayout> layoutForFeed(const std::shared_ptr<QVFGFeedItem>& item, std::uint64_t style,
                                                     const std::shared_ptr<QVFGEnterInfo>& enterInfo);
    // A comment row (type 5) with its actions.
    static std::shared_ptr<QVFGLayout> layoutForComment(const std::shared_ptr<QVFGCommentItem>& comment,
                                                        std::uint64_t style,
                                                        const std::shared_ptr<QVFGEnterInfo>& enterInfo);

private:
    std::vector<std::shared_ptr<QVFGLayout>> layouts_;
};
