#pragma once

// How the anchor feed panel turns one feed page into its list sections: the
// notice and the retry rows of failed local posts first, then the posts
// newest first with the viewer's unsent local posts merged in by time, then
// the load-more row. A pure step: it reads its input and returns a new
// section list, so the panel runs it on a worker queue and swaps the result
// in on the main queue. Local posts the server already lists are handed back
// for the caller to take out of the publish queue (on the main thread).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "platform/base/Object.h"

class QVFGEnterInfo;
class QVFGFeedItem;
class QVFGFeedNormalItem;
class QVFGLayoutGroup;

struct QVActorInfoFeedMergeInput {
    base::ObjectPtr reply;
    bool loadMore = false;
    // For a first page the publish queue's posts as read now; for a next
    // page the posts still waiting for their page.
    std::vector<std::shared_ptr<QVFGFeedNormalItem>> fakeItems;
    std::shared_ptr<QVFGFeedItem> lastRealItem;
    // The sections shown (a next page adds to them).
    std::vector<std::shared_ptr<QVFGLayoutGroup>> groups;
    std::optional<std::string> notice;
    bool noticeHasClosed = false;
    // A copy of the panel's record: the merge reads it off the main thread.
    std::shared_ptr<QVFGEnterInfo> enterInfo;
    QVFGCheckinViewer viewer;
};

struct QVActorInfoFeedMergeOutput {
    std::vector<std::shared_ptr<QVFGLayoutGroup>> groups;
    std::vector<std::shared_ptr<QVFGFeedNormalItem>> fakeItems;
    std::vector<std::shared_ptr<QVFGFeedNormalItem>> publishedFakes;
    std::shared_ptr<QVFGFeedItem> lastRealItem;
    std::optional<std::string> notice;
    std::optional<std::string> lastFeedId;
    bool hasNext = false;
    std::uint64_t pageNo = 0;
};

class QVActorInfoFeedMerge {
public:
    QVActorInfoFeedMerge() = delete;

    // Load-more states of the last row.
    static constexpr std::uint64_t kNoMore = 0;
    static constexpr std::uint64_t kLoading = 1;
    static constexpr std::uint64_t kMoreToLoad = 2;

    static QVActorInfoFeedMergeOutput merge(QVActorInfoFeedMergeInput input);

    // "bid-type", the key that tells a local post and its server copy as one.
    static std::string mergeKey(const QVFGFeedItem& item);
    // The notice, retry and load-more (loading) sections of an empty list.
    static std::vector<std::shared_ptr<QVFGLayoutGroup>> defaultGroups(
        const std::optional<std::string>& notice, bool noticeHasClosed,
        const std::vector<std::shared_ptr<QVFGFeedNormalItem>>& fakeItems);
    // A one-row section of the row type.
    static std::shared_ptr<QVFGLayoutGroup> singleRowGroup(std::uint64_t rowType, base::ObjectPtr item);
    // The main row type of a section (0 for an empty one).
    static std::uint64_t groupType(const QVFGLayoutGroup& group);
    // The rows of the picture wall: (number of picture rows, total rows).
    struct PictureRows {
        std::size_t pictureRows = 0;
        std::size_t rows = 0;
        bool placeholder = false;
    };
    static PictureRows pictureRows(std::size_t pictures, bool noMore);
};
