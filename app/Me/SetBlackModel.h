#pragma once

// One page of the black list and its rows.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Tools/Category/BaseModel.h"

namespace base {
class Dictionary;
class String;
}

class SetBlackInModel : public BaseModel {
    QV_CLASS(SetBlackInModel, BaseModel)
public:
    std::shared_ptr<base::String> userId;
    std::shared_ptr<base::String> faceUrl;
    std::shared_ptr<base::String> nickName;
};

class SetBlackModel : public BaseModel {
    QV_CLASS(SetBlackModel, BaseModel)
public:
    using Rows = std::vector<std::shared_ptr<SetBlackInModel>>;

    // The rows; null when the reply had no "dataList".
    std::shared_ptr<Rows> sourceArray;
    std::uint32_t nextPageNo = 0;
    std::uint32_t lastPageNo = 0;
    std::uint32_t pageNo = 0;

    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
};
