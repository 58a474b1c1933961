#pragma once

// One entry of a fans-group feed (a post, a live show, a notice, a check-in
// board or ranking) and the process-wide registry through which a JSON
// dictionary becomes the right kind. Kinds register themselves for their feed
// type while the program loads (QV_FG_FEED_ITEM below) and never later, so
// lookups are safe from any queue. Items are parsed on whichever queue the
// caller uses and afterwards touched on the main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Class;
class String;
} // namespace base
class QVFGCommentItem;
class QVFGEnterInfo;
class QVFGLikeItem;
class QVFGRewardItem;

class QVFGFeedItem : public base::Object {
    QV_CLASS(QVFGFeedItem, base::Object)
public:
    // Feed types.
    static constexpr std::uint64_t kTypeLive = 0;
    static constexpr std::uint64_t kTypeNormal = 1;
    static constexpr std::uint64_t kTypeMood = 4;
    static constexpr std::uint64_t kTypeCheckin = 6;
    static constexpr std::uint64_t kTypeNotice = 7;
    static constexpr std::uint64_t kTypeCheckinRank = 11;

    // Publishing states of a local copy.
    static constexpr std::uint64_t kSendWaiting = 0;
    static constexpr std::uint64_t kSending = 1;
    static constexpr std::uint64_t kSendSucceeded = 2;
    static constexpr std::uint64_t kSendFailed = 3;

    // The entry point for server data: a new item of the registered kind, or
    // null for a non-dictionary, an unregistered type or a dictionary the
    // kind rejects. Kinds hide this with their own parse, which only the
    // registry calls (through the runtime's "itemWithDic:").
    static std::shared_ptr<QVFGFeedItem> itemWithDic(const base::ObjectPtr& dic);

    // Stores `cls` under the type's decimal text, replacing an earlier one
    // (null removes the entry).
    static void registClass(const base::Class* cls, std::uint64_t type);
    static const base::Class* classForType(std::uint64_t type);
    static bool isKnownType(std::uint64_t type);
    // A snapshot of the registry, keyed "0", "1", ...
    static std::map<std::string, const base::Class*> classDic();

    // Whether a feed page keeps this entry; the check-in ranking answers
    // by the viewer's day rank.
    virtual bool keepInPage() const { return true; }
    // The page hands each kept entry its fans group's record; only the
    // check-in ranking uses it.
    virtual void setEnterInfo(const std::shared_ptr<QVFGEnterInfo>& enterInfo) { (void)enterInfo; }

    std::uint64_t type = 0;
    std::uint64_t dataT = 0;
    std::shared_ptr<base::String> fid; // empty or null for an unpublished local post
    std::shared_ptr<base::String> bid; // "bid", else "gid"
    std::int64_t timestamp = 0;        // milliseconds since 1970
    std::shared_ptr<base::String> aid;
    std::shared_ptr<base::String> rid; // "roomId"
    bool isLiked = false;
    std::uint64_t likeCount = 0;
    std::uint64_t rewardCount = 0;
    std::uint64_t commentCount = 0;
    // Null when the reply sent none ("lcs", "sps"); comments are null for
    // kinds without them.
    std::optional<std::vector<std::shared_ptr<QVFGLikeItem>>> likes;
    std::optional<std::vector<std::shared_ptr<QVFGCommentItem>>> comments;
    std::optional<std::vector<std::shared_ptr<QVFGRewardItem>>> rewards;
    bool isFake = false;
    std::uint64_t sendStatus = kSendWaiting;
    std::shared_ptr<base::String> sendingId;

    // The sponsor ranking ("spl"): most lollipops first, then the later one.
    const std::optional<std::vector<std::shared_ptr<QVFGRewardItem>>>& rewardRank() const { return rewardRank_; }
    // Stores a copy sorted as above; screens set it again after a change.
    void setRewardRank(std::optional<std::vector<std::shared_ptr<QVFGRewardItem>>> rank);

private:
    std::optional<std::vector<std::shared_ptr<QVFGRewardItem>>> rewardRank_;
};

// Registers a kind for its feed type while the program loads. The exported
// symbol lets the build keep the object file although nothing names it; the
// kind registers its parse as the class method "itemWithDic:".
#define QV_FG_FEED_ITEM(Class, feedType)                                                                  \
    extern "C" {                                                                                          \
    extern const int qvKeepFeedItem_##Class;                                                              \
    const int qvKeepFeedItem_##Class = 1;                                                                 \
    }                                                                                                     \
    static const bool kFeedItemRegistrationOf##Class =                                                    \
        (QVFGFeedItem::registClass(&Class::classObject(), feedType), true)
