#pragma once

// The data of the push events the message centre and the live-house rooms
// react to.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
} // namespace base

// Message-centre messages deleted elsewhere.
class QVMQTTEventMessageCenterDeleteItem : public base::Object {
    QV_CLASS(QVMQTTEventMessageCenterDeleteItem, base::Object)
public:
    std::shared_ptr<base::Array> deletedMsgs; // "ds"
    std::int64_t deleteToMsgId = 0;           // "d"
    std::uint64_t type = 0;                   // "t"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};

// Message-centre messages read elsewhere, up to a cursor.
class QVMQTTEventMessageCenterReadedItem : public base::Object {
    QV_CLASS(QVMQTTEventMessageCenterReadedItem, base::Object)
public:
    std::int64_t cursor = 0; // "c"
    std::uint64_t type = 0;  // "t"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};

// A "/news/notify" push: a followed anchor went live (type 5) or posts were
// published (27, 28).
class QVMQTTEventLivingBeginItem : public base::Object {
    QV_CLASS(QVMQTTEventLivingBeginItem, base::Object)
public:
    std::shared_ptr<base::String> anchorName;
    std::shared_ptr<base::String> roomId;
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> content;
    std::int64_t type = 0;
};
