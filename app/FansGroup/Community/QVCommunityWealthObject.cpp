#include "app/FansGroup/Community/QVCommunityWealthObject.h"

#include "app/FansGroup/Community/CommunityText.h"
#include "app/Room/RedPacket/RMMyRedPackModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(QVCommunityWealthObject,
                  QV_PROPERTY(wealth),
                  QV_PROPERTY(isSendRole),
                  QV_PROPERTY(isSendingPaper),
                  QV_PROPERTY(paperCount),
                  QV_PROPERTY(paperCoin))

namespace {

constexpr gfx::Color kWealthHighlight = gfx::Color::fromRgb(0xF39700);


} // namespace

void QVCommunityWealthObject::updatePondaWithPondData(const std::shared_ptr<RMPondDataModel>& pond) {
    if (!pond) return;
    wealth = pond->pondCoins;
    isSendRole = pond->accessForPond;
    isSendingPaper = !pond->currentAccess;
}

void QVCommunityWealthObject::updatePondaByDic(const base::ObjectPtr& data) {
    auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(data), "body");
    if (!body) return;
    const ModelValueDictionary values(body);
    wealth = longLongForKey(values, "pc", 0);
    isSendRole = boolForKey(values, "ap", false);
    isSendingPaper = !boolForKey(values, "ca", false);
}

void QVCommunityWealthObject::updateMyPackedWithMyRedPack(const std::shared_ptr<RMMyRedPackModel>& mine) {
    if (!mine) return;
    paperCount = mine->redPackCount;
    paperCoin = mine->coinCount;
}

void QVCommunityWealthObject::updateMyPacketByDic(const base::ObjectPtr& data) {
    auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(data), "body");
    if (!body) return;
    const ModelValueDictionary values(body);
    paperCount = longLongForKey(values, "q", 0);
    paperCoin = longLongForKey(values, "c", 0);
}

std::string QVCommunityWealthObject::topDesc() const {
    return communityFormat("已经拥有: %@星币", {communityShortAmount(wealth)});
}

std::shared_ptr<typeset::AttributedString> QVCommunityWealthObject::wealthDescription() const {
    const std::string amount = communityShortAmount(wealth);
    auto text = typeset::AttributedString::make(communityFormat("社团财富: %@星币", {amount}));
    communityColorFirst(*text, amount, kWealthHighlight);
    return text;
}

std::shared_ptr<typeset::AttributedString> QVCommunityWealthObject::bottomDesc() const {
    const std::string count = std::to_string(paperCount);
    const std::string coins = communityShortAmount(paperCoin);
    auto text = typeset::AttributedString::make(communityFormat("我已抢到%zd个红包,共%@星币", {count, coins}));
    const auto countLength = typeset::AttributedString::make(count)->length();
    const auto coinLength = typeset::AttributedString::make(coins)->length();
    text->setForegroundColor(base::Range{4, countLength}, kWealthHighlight);
    if (text->length() >= coinLength + 2)
        text->setForegroundColor(base::Range{text->length() - 2 - coinLength, coinLength}, kWealthHighlight);
    return text;
}
