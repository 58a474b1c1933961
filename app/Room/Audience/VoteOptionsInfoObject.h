#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}

// One option of a vote.
class VoteOptionsInfoObject : public base::Object {
    QV_CLASS(VoteOptionsInfoObject, base::Object)
public:
    std::int64_t voteId = 0;                 // "id": the option's id, sent as "optionId"
    std::int64_t num = 0;                    // "num": votes received
    std::int64_t voteNumberOfPerson = 0;     // "quantity": the viewer's own votes
    double percent = 0;                      // "percent", 0 to 100
    std::shared_ptr<base::String> url;       // "url": the option's image
    std::shared_ptr<base::String> name;      // "description"
    std::int64_t totalNum = 0;               // the vote's total, set by the options reply

    void setTotalNum(std::int64_t total) { totalNum = total; }

    // Null for anything but a dictionary.
    static std::shared_ptr<VoteOptionsInfoObject> initWithDic(const base::ObjectPtr& dictionary);
};
