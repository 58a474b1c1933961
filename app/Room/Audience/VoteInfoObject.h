#pragma once

#include <cstdint>
#include <memory>

#include "app/BaseUI/BaseTableViewSectionObject.h"

namespace base {
class String;
}

// One vote of a live house; its section items are the vote's options
// (VoteOptionsInfoObject), empty until they are fetched.
class VoteInfoObject : public BaseTableViewSectionObject {
    QV_CLASS(VoteInfoObject, BaseTableViewSectionObject)
public:
    static constexpr std::uint64_t kStatusRunning = 2;
    static constexpr std::uint64_t kStatusEnded = 3;
    static constexpr std::uint64_t kStatusClosed = 4;

    std::int64_t voteId = 0;                  // "id"
    std::shared_ptr<base::String> ownerId;    // "owner", decimal
    std::shared_ptr<base::String> title;      // "title"
    bool isFree = true;                       // "isFree" exactly 1 (the default)
    std::int64_t price = 0;                   // "price": coins per paid vote
    std::uint64_t status = 0;                 // "status"
    bool isVoted = false;                     // "voted"
    bool isShowResult = false;                // "show"

    // Null for anything but a dictionary.
    static std::shared_ptr<VoteInfoObject> initWithDic(const base::ObjectPtr& dictionary);
};
