#pragma once

#include <cstdint>
#include <memory>

#include "app/Room/Gift/GiftObject.h"
#include "platform/base/Object.h"

namespace base {
class String;
}

// One item of the user's packet (bag): a gift the user owns some of. Built
// from one entry of the packet list's "items"; the gift panel sets `gift` to
// the catalogue gift the item stands for and marks the chosen item.
class QVUserPackObject : public base::Object {
    QV_CLASS(QVUserPackObject, base::Object)
public:
    // The catalogue gift, set by the panel.
    std::shared_ptr<GiftObject> gift;
    std::shared_ptr<base::String> pid;  // "id": the item's own id
    std::shared_ptr<base::String> gid;  // "gid": sent as the gift id when the item is used
    std::shared_ptr<base::String> name; // "n"
    std::uint64_t price = 0;
    std::uint64_t count = 0;            // how many the user owns
    std::shared_ptr<base::String> desc;
    std::shared_ptr<base::String> type;
    bool isSelect = false;

    // Null for anything but a dictionary.
    static std::shared_ptr<QVUserPackObject> initWithDic(const base::ObjectPtr& dictionary);

    // Every property, texts and the gift taken as copies.
    base::ObjectPtr copy() const override;
};
