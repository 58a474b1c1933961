#pragma once

// One page of the follow, fans and browse lists ("dataList" beside the page
// numbers) and its user rows, as the Me request manager fills them.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Tools/Category/BaseModel.h"

namespace base {
class Dictionary;
class String;
}

// One user row: who, his room, the caller's relation to him and his status line.
class MeAttentionInModel : public BaseModel {
    QV_CLASS(MeAttentionInModel, BaseModel)
public:
    using StringPtr = std::shared_ptr<base::String>;

    StringPtr userId;
    StringPtr roomId;
    StringPtr roomType;
    StringPtr nickName;
    StringPtr faceUrl;
    StringPtr signature;
    StringPtr relation;  // "0" not followed, "1" followed, "2" both ways
    StringPtr showTitle;
    StringPtr state;     // "1" while live
    std::uint64_t showTime = 0;   // ms the current show has run
    std::uint64_t timeStamp = 0;  // the server's time of the reply, ms since 1970
    StringPtr nextShow;  // local "yyyy-MM-dd HH:mm:ss"
    StringPtr sign;
    StringPtr showType;  // "1" live, "2" next show, "3"/"4" title
};

class MeAttentionModel : public BaseModel {
    QV_CLASS(MeAttentionModel, BaseModel)
public:
    using Rows = std::vector<std::shared_ptr<MeAttentionInModel>>;

    // The rows; null when the reply had no "dataList".
    std::shared_ptr<Rows> sourceArray;
    std::uint32_t nextPageNo = 0;
    std::uint32_t lastPageNo = 0;
    std::uint32_t pageNo = 0;

    // Maps "dataList" to the rows after the plain fill.
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
};

// The rows of a JSON array (dictionaries that give a row); null for anything else.
std::shared_ptr<MeAttentionModel::Rows> meAttentionRowsOf(const std::shared_ptr<base::Object>& json);
