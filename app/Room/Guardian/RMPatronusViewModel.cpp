#include "app/Room/Guardian/RMPatronusViewModel.h"

#include <cstdio>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Guardian/GuardianText.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Guardian/QVPatronusProduct.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

QV_REGISTER_CLASS(RMPatronusViewModel)

namespace {

std::string modelText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::shared_ptr<typeset::AttributedString> guardianLine(const std::string& content) {
    auto made = typeset::AttributedString::make(content);
    made->setFont(base::Range{0, made->length()}, typeset::Font::systemFont(12));
    made->setForegroundColor(base::Range{0, made->length()}, QVColorFromHex(0x424444));
    return made;
}

std::string replaceFirstFormat(std::string format, std::string_view value) {
    auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

} // namespace

void RMPatronusViewModel::setBuyState(std::uint64_t state) {
    auto old = buyState_;
    buyState_ = state;
    if (observer_) {
        auto observer = observer_;
        observer(old, state);
    }
}

void RMPatronusViewModel::setSelectedMonth(std::int64_t months) {
    if (months == selectedMonth_) return;
    selectedMonth_ = months;
    _selectedProductWithNO(months);
}

void RMPatronusViewModel::requestForGetPatronsaintConfigWithComplete(std::function<void()> complete,
                                                                     std::function<void(const base::Error&)> failed) {
    std::weak_ptr<RMPatronusViewModel> weak = std::static_pointer_cast<RMPatronusViewModel>(shared_from_this());
    LiveHouseRequestManager::getPatronsaintConfigCompletion(
        [weak, complete](const base::ObjectPtr& data) {
            auto self = weak.lock();
            auto dict = base::as<base::Dictionary>(data);
            if (!self || !dict || dict->empty()) return;
            self->applyConfig(data);
            if (complete) complete();
        },
        [failed](const base::Error& error) {
            if (failed) failed(error);
        });
}

void RMPatronusViewModel::applyConfig(const base::ObjectPtr& data) {
    ModelValueDictionary d(data);
    auto products = QVPatronusProduct::patronusProductsWithMonthlyPrice(modelText(stringForKey(d, "price")),
                                                                        modelText(stringForKey(d, "yearPrice")));
    auto user = QVApp::sharedApp().currentUser();
    auto uid = user && user->userId() ? QVPatronusProduct::priceFromText(user->userId()->utf8()) : 0;
    auto mine = isPatronusForUID(uid);
    remainDays_ = mine ? mine->leftDays : 0;
    isGuardian_ = mine != nullptr;
    auto anchor = room ? room->anchorObject : nullptr;
    avatarUrl_ = anchor ? modelText(anchor->headUrl) : std::string();
    gender_ = anchor ? anchor->gender : 0;
    nickName_ = anchor ? modelText(anchor->nickName) : std::string();
    coins_ = std::to_string(user ? user->coins() : 0);
    isFull_ = static_cast<std::int64_t>(patronusList.size()) >= getMaxPatronusCount();
    products_ = products;
    // Balance, days and fullness may have changed: the selection is computed again.
    if (selectedMonth_ != 0) _selectedProductWithNO(selectedMonth_);
}

std::shared_ptr<QVPatronusDetailObj> RMPatronusViewModel::isPatronusForUID(std::int64_t uid) const {
    for (const auto& entry : patronusList) {
        if (entry && entry->userId && QVPatronusProduct::priceFromText(entry->userId->utf8()) == uid) return entry;
    }
    return nullptr;
}

void RMPatronusViewModel::_selectedProductWithNO(std::int64_t months) {
    std::size_t index = 0;
    switch (months) {
    case 1: index = 0; break;
    case 3: index = 1; break;
    case 6: index = 2; break;
    case 12: index = 3; break;
    default: return;
    }
    if (index >= products_.size()) return;
    selectedProduct_ = products_[index];
    priceText_ = priceTextWithPirce(std::to_string(selectedProduct_->price), coins_);
    auto days = remainDays_ + 30 * static_cast<std::int64_t>(selectedProduct_->validTimeInterval);
    auto until = DateQVAdd::dateByAddingDays(*base::Date::now(), days);
    validDateText_ = _validDateTextWithDate(DateQVAdd::stringWithFormat(*until, "yyyy-MM-dd"));
    permissionsItems_ = selectedProduct_->functionArray;
    _updateState();
}

void RMPatronusViewModel::_updateState() {
    std::uint64_t state = kBuy;
    if (!selectedProduct_) {
        state = kNone;
    } else if (isFull_ && !isGuardian_ && remainDays_ == 0) {
        state = kNotify;
    } else if (QVPatronusProduct::priceFromText(coins_) < selectedProduct_->price) {
        state = kRecharge;
    } else if (remainDays_ != 0 || isGuardian_) {
        state = kExtend;
    }
    setBuyState(state);
}

std::shared_ptr<typeset::AttributedString> RMPatronusViewModel::priceTextWithPirce(const std::string& price,
                                                                                     const std::string& balance) {
    auto priceValue = QVPatronusProduct::priceFromText(price);
    auto balanceValue = QVPatronusProduct::priceFromText(balance);
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.7g", static_cast<double>(static_cast<float>(priceValue) / 10000.0f));
    const bool short_ = balanceValue < priceValue;
    const std::string shortMark = guardianText("(余额不足)");
    std::string content = short_ ? replaceFirstFormat(replaceFirstFormat(guardianText("金额:%@万星币%@"), amount), shortMark)
                                 : replaceFirstFormat(replaceFirstFormat(guardianText("金额:%@万星币(余额:%@星币)"), amount), balance);
    auto made = guardianLine(content);
    const auto accent = QVColorFromHex(0xFFA000);
    colorFirstOccurrence(*made, amount, accent);
    colorFirstOccurrence(*made, short_ ? shortMark : balance, accent);
    return made;
}

std::shared_ptr<typeset::AttributedString> RMPatronusViewModel::_validDateTextWithDate(const std::string& date) {
    auto made = guardianLine(replaceFirstFormat(guardianText("有效期至:%@"), date));
    colorFirstOccurrence(*made, date, QVColorFromHex(0xFFA000));
    return made;
}
