#pragma once

#include <memory>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class String;
}
class QVImpressionInfo;

// Whether to ask the viewer for an impression of the anchor, and with which tags.
class QVImpressionObject : public base::Object {
    QV_CLASS(QVImpressionObject, base::Object)
public:
    bool needed = false;
    std::shared_ptr<base::String> impressionDesc;
    std::shared_ptr<base::String> impressionSectionName;
    std::vector<std::shared_ptr<QVImpressionInfo>> impressionArray;  // reply order
    std::shared_ptr<base::String> anchorHeadUrl;                     // set by the presenter

    // Tags are read only when `needed`; elements that are not objects are skipped.
    static std::shared_ptr<QVImpressionObject> initWithDic(const base::ObjectPtr& dictionary);
};
