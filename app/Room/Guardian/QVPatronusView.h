#pragma once
// The live houses' guardian panel: a white card with the anchor, a length
// bar with the price and valid-until lines, the privileges of the chosen
// length and one action button by state (1 buy, 2 notify, 3 extend, 4
// recharge). The host fills it, shows it and carries out what its delegate
// is asked; the panel sends no request. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"

namespace typeset {
class AttributedString;
}
namespace ui {
class Button;
class ImageView;
class Label;
}
class QVPatronusProduct;
class QVPatronusProductFunction;
class QVPatronusView;

class QVPatronusViewDelegate {
public:
    virtual ~QVPatronusViewDelegate() = default;
    virtual void requestToClose() {}
    virtual void requestToRecharge() {}
    virtual void requestToNotify() {}
    virtual void requestToBuyPatronus() {}
    virtual void patronusViewBuyPatronusWithProduct(QVPatronusView& /*view*/,
                                                    const std::shared_ptr<QVPatronusProduct>& /*product*/,
                                                    std::uint64_t /*state*/) {}
};

// The length choice with the price and valid-until lines.
class _QVPatronusProductBar : public ui::View {
public:
    explicit _QVPatronusProductBar(const gfx::Rect& frame);
    void build();
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> priceLabel;
    std::shared_ptr<ui::Label> validDateLabel;
    std::function<void(std::int64_t months)> selectionBlock;
    std::shared_ptr<ui::Button> selectedButton;
    std::vector<std::shared_ptr<ui::Button>> buttons;
    void setPrice(const std::string& price, const std::string& balance);
    void setValidDate(const std::string& date);
    void _didSelectionProduct(ui::Button& button);
    void layoutSubviews() override;
};

// The panel's inputs as one record; the panel takes and ignores it.
struct PatronusInfo {
    std::string actorName;
    std::int64_t actorGender = 0;
    std::string actorHeadUrl;
    std::int64_t needCoins = 0;
    std::int64_t state = 0;
    std::int64_t currentEndDays = 0;
};

// The four fixed privileges under their heading.
class PatronusFeatureView : public ui::View {
public:
    explicit PatronusFeatureView(const gfx::Rect& frame);
    std::shared_ptr<ui::Label> featurelabel;
    std::vector<std::string> imagekeys{"icon_id", "icon_colour", "icon_funs", "icon_location"};
    std::vector<std::string> featureTitles{"身份图标", "弹幕变色", "维护动态墙", "守护位置"};
    void resetFeatures();
};

class QVPatronusView : public ui::View, public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    enum State : std::uint64_t { kBuy = 1, kNotify = 2, kExtend = 3, kRecharge = 4 };
    static constexpr double kCardHeight = 320;

    static std::shared_ptr<QVPatronusView> create(const gfx::Rect& frame);
    // With the view's bounds; the panel does not add itself to it.
    static std::shared_ptr<QVPatronusView> initWithView(const std::shared_ptr<ui::View>& view);
    explicit QVPatronusView(const gfx::Rect& frame);

    void setDelegate(std::weak_ptr<QVPatronusViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::ImageView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<ui::Label> nicknameLabel() const { return nicknameLabel_.lock(); }
    void setProducts(const std::vector<std::shared_ptr<QVPatronusProduct>>& products);
    const std::vector<std::shared_ptr<QVPatronusProduct>>& products() const { return products_; }
    void setAvailableCoins(std::string coins) { availableCoins_ = std::move(coins); }
    void setRemainingValidDays(std::uint64_t days) { remainingValidDays_ = days; }
    void setFull(bool full) { full_ = full; }
    // A current guardian (0 whole days left included) extends; he never waits for a seat.
    void setGuarding(bool guarding) { guarding_ = guarding; }
    bool isFull() const { return full_; }
    std::uint64_t maxMouths() const { return maxMouths_; }
    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state);
    void setPatronusInfo(const PatronusInfo&) {}
    const std::shared_ptr<QVPatronusProduct>& selectedProduct() const { return selectedProduct_; }
    const std::vector<std::shared_ptr<QVPatronusProductFunction>>& permissionsItems() const { return permissionsItems_; }
    std::shared_ptr<ui::Button> commitButton() const { return commitButton_.lock(); }
    std::shared_ptr<_QVPatronusProductBar> patronusProductBar() const { return patronusProductBar_.lock(); }
    std::shared_ptr<ui::View> contentView() const { return contentView_.lock(); }
    std::shared_ptr<ui::CollectionView> permissionsView() const { return permissionsView_.lock(); }
    std::shared_ptr<ui::Button> closeButton() const { return closeButton_.lock(); }

    void closeButtonClick();
    void _commitButtonClick();
    void _selectedProductWithNO(std::int64_t months);
    void _updateState();
    static std::shared_ptr<typeset::AttributedString> _priceTextWithPirce(const std::string& price, const std::string& balance);
    static std::shared_ptr<typeset::AttributedString> _validDateTextWithDate(const std::string& date);
    // Beyond the longest total for this length.
    bool overMaxMonths() const;

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

    void build();

private:
    std::weak_ptr<QVPatronusViewDelegate> delegate_;
    std::weak_ptr<ui::ImageView> avatarView_;
    std::weak_ptr<ui::Label> nicknameLabel_;
    std::vector<std::shared_ptr<QVPatronusProduct>> products_;
    std::string availableCoins_ = "0";
    std::uint64_t remainingValidDays_ = 0;
    bool full_ = false;
    bool guarding_ = false;
    std::uint64_t maxMouths_ = 24;
    std::weak_ptr<ui::View> backgroundView_;
    std::weak_ptr<ui::View> contentView_;
    std::weak_ptr<ui::Button> closeButton_;
    std::vector<std::shared_ptr<QVPatronusProductFunction>> permissionsItems_;
    std::weak_ptr<ui::Button> commitButton_;
    std::weak_ptr<_QVPatronusProductBar> patronusProductBar_;
    std::uint64_t state_ = 0;
    std::weak_ptr<ui::CollectionView> permissionsView_;
    std::shared_ptr<QVPatronusProduct> selectedProduct_;

public:
    std::weak_ptr<ui::View> _superView;
};
