#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

class RMPondDataModel;
class RMMyRedPackModel;
namespace typeset {
class AttributedString;
}

// The community's red-packet pond and the viewer's own haul from it, shown
// by the wealth row. Main thread.
class QVCommunityWealthObject : public base::Object {
    QV_CLASS(QVCommunityWealthObject, base::Object)
public:
    std::int64_t wealth = 0;     // coins in the pond
    bool isSendRole = false;     // may send red packets from the pond
    bool isSendingPaper = false; // sending is not possible now: the button fades
    std::int64_t paperCount = 0; // red packets grabbed
    std::int64_t paperCoin = 0;  // their coins

    void updatePondaWithPondData(const std::shared_ptr<RMPondDataModel>& pond);
    void updatePondaByDic(const base::ObjectPtr& data);
    void updateMyPackedWithMyRedPack(const std::shared_ptr<RMMyRedPackModel>& mine);
    void updateMyPacketByDic(const base::ObjectPtr& data);

    std::string topDesc() const;
    std::shared_ptr<typeset::AttributedString> wealthDescription() const;
    std::shared_ptr<typeset::AttributedString> bottomDesc() const;
};
