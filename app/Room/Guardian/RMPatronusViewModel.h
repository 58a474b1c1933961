#pragma once
// What the guardian purchase sheet shows and decides for one room: the
// prices, the four products, the user's own guardianship and, for the
// selected length, the state, the price and valid-until lines and the
// privileges. Every successful price reply recomputes the selection, so a
// reopened sheet never offers a purchase the user can no longer make. The
// state's observer hears every computation, changed or not. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace typeset {
class AttributedString;
}
class QVPatronusDetailObj;
class QVPatronusProduct;
class QVPatronusProductFunction;
class RoomObject;

class RMPatronusViewModel : public base::Object {
    QV_CLASS(RMPatronusViewModel, base::Object)
public:
    enum BuyState : std::uint64_t { kNone = 0, kBuy = 1, kNotify = 2, kExtend = 3, kRecharge = 4 };
    using List = std::vector<std::shared_ptr<QVPatronusDetailObj>>;
    using StateObserver = std::function<void(std::uint64_t oldState, std::uint64_t newState)>;

    static std::int64_t getMaxPatronusCount() { return 32; }

    bool isFull() const { return isFull_; }
    std::shared_ptr<RoomObject> room;
    List patronusList;
    std::uint64_t buyState() const { return buyState_; }
    // Always tells the observer.
    void setBuyState(std::uint64_t state);
    void setBuyStateObserver(StateObserver observer) { observer_ = std::move(observer); }
    std::int64_t selectedMonth() const { return selectedMonth_; }
    void setSelectedMonth(std::int64_t months);
    const std::string& avatarUrl() const { return avatarUrl_; }
    std::int64_t gender() const { return gender_; }
    const std::string& nickName() const { return nickName_; }
    const std::string& coins() const { return coins_; }
    std::int64_t remainDays() const { return remainDays_; }
    // In the list now, whatever whole days are left: never waits for a seat.
    bool isGuardian() const { return isGuardian_; }
    const std::vector<std::shared_ptr<QVPatronusProduct>>& products() const { return products_; }
    const std::shared_ptr<QVPatronusProduct>& selectedProduct() const { return selectedProduct_; }
    const std::shared_ptr<typeset::AttributedString>& priceText() const { return priceText_; }
    const std::shared_ptr<typeset::AttributedString>& validDateText() const { return validDateText_; }
    const std::vector<std::shared_ptr<QVPatronusProductFunction>>& permissionsItems() const { return permissionsItems_; }

    void requestForGetPatronsaintConfigWithComplete(std::function<void()> complete,
                                                    std::function<void(const base::Error&)> failed);
    // The reply's data as the config request delivers it; public for the sheet's tests.
    void applyConfig(const base::ObjectPtr& data);
    static std::shared_ptr<typeset::AttributedString> priceTextWithPirce(const std::string& price,
                                                                          const std::string& balance);
    static std::shared_ptr<typeset::AttributedString> _validDateTextWithDate(const std::string& date);
    std::shared_ptr<QVPatronusDetailObj> isPatronusForUID(std::int64_t uid) const;
    void _selectedProductWithNO(std::int64_t months);
    void _updateState();

private:
    bool isFull_ = false;
    std::uint64_t buyState_ = kNone;
    StateObserver observer_;
    std::int64_t selectedMonth_ = 0;
    std::string avatarUrl_;
    std::int64_t gender_ = 0;
    std::string nickName_;
    std::string coins_;
    std::int64_t remainDays_ = 0;
    bool isGuardian_ = false;
    std::vector<std::shared_ptr<QVPatronusProduct>> products_;
    std::shared_ptr<QVPatronusProduct> selectedProduct_;
    std::shared_ptr<typeset::AttributedString> priceText_;
    std::shared_ptr<typeset::AttributedString> validDateText_;
    std::vector<std::shared_ptr<QVPatronusProductFunction>> permissionsItems_;
};
