#pragma once

// The recharge screen's views: the scrolling recharge view with the header
// (avatar, name, balance), the top bar (how to pay, the rate), the grid of
// product cells and the customer-service bar; and the pop-up that chooses
// Alipay or WeChat Pay for a coin package. A product is a store product
// (two columns) or a coin package (three); the first one decides. The
// balance shown is the current user's, never a product's figure. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "app/BaseUI/QVScrollView.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class QVCustomServiceBar;
class QVWebImageView;

using QVPurchaseBlock = std::function<void(const base::ObjectPtr& product)>;

class QVPurchasesHeaderView : public ui::View {
public:
    static std::shared_ptr<QVPurchasesHeaderView> create(const gfx::Rect& frame);
    explicit QVPurchasesHeaderView(const gfx::Rect& frame) : ui::View(frame) {}
    void updateCoins();

    std::shared_ptr<QVWebImageView> webImageView;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> coinLabel;

private:
    void build();
};

class QVPurchasesTopBar : public ui::View {
public:
    static std::shared_ptr<QVPurchasesTopBar> create(const gfx::Rect& frame);
    explicit QVPurchasesTopBar(const gfx::Rect& frame) : ui::View(frame) {}
    void layout(bool appStore);

    std::shared_ptr<ui::Label> leftLabel;
    std::shared_ptr<ui::Label> rightLabel;
    std::shared_ptr<ui::ImageView> airpayIcon;
    std::shared_ptr<ui::ImageView> wxIcon;

private:
    void build();
};

class InAlipayPurchasesProductCell : public ui::Control {
public:
    static std::shared_ptr<InAlipayPurchasesProductCell> create(const gfx::Rect& frame);
    explicit InAlipayPurchasesProductCell(const gfx::Rect& frame) : ui::Control(frame) {}

    const base::ObjectPtr& rechareObject() const { return rechareObject_; }
    // Setting the product lays the cell out.
    void setRechareObject(base::ObjectPtr product);
    void doLayout();
    // The price label's text: the currency sign and the whole units.
    static std::string priceText(const base::ObjectPtr& product);

    std::function<void(InAlipayPurchasesProductCell& cell)> rechargeBlock;
    std::shared_ptr<ui::Label> coinsLabel;
    std::shared_ptr<ui::Label> priceLabel;
    std::shared_ptr<ui::Button> coverButton;

private:
    void build();
    base::ObjectPtr rechareObject_;
};

class QVPurchasesContentView : public ui::View {
public:
    static std::shared_ptr<QVPurchasesContentView> create(const gfx::Rect& frame, const std::vector<base::ObjectPtr>& products,
                                                          QVPurchaseBlock block);
    explicit QVPurchasesContentView(const gfx::Rect& frame) : ui::View(frame) {}
    // Cell size of each variant, in whole device pixels (computed once per process).
    static gfx::Size cellSize(bool appStore);
    static int columns(bool appStore) { return appStore ? 2 : 3; }
    static double columnGap(bool appStore) { return appStore ? 10 : 6; }
    static constexpr double kRowGap = 10;

    QVPurchaseBlock purchaseAilpayBlock;
};

class QVPurchasesView : public QVScrollView {
public:
    static std::shared_ptr<QVPurchasesView> create(const gfx::Rect& frame);
    explicit QVPurchasesView(const gfx::Rect& frame);
    // Nothing for an empty list; otherwise rebuilds the whole view.
    void reloadProducts(const std::vector<base::ObjectPtr>& products);
    void updateCoins();

    std::shared_ptr<QVPurchasesHeaderView> headerView;
    std::shared_ptr<QVPurchasesTopBar> topBar;
    std::shared_ptr<QVPurchasesContentView> contentView;
    std::shared_ptr<QVCustomServiceBar> bottomBar;
    QVPurchaseBlock purchaseAilpayBlock;
};

class QVPurchasesPopView : public ui::View {
public:
    // Over the app window, growing in; null (nothing shown) without a window.
    static std::shared_ptr<QVPurchasesPopView> displayWithPrice(double price, std::int64_t coins, std::function<void()> ailPayBlock,
                                                               std::function<void()> wxBlock);
    static std::shared_ptr<QVPurchasesPopView> create(const gfx::Rect& frame, double price, std::int64_t coins,
                                                      std::function<void()> ailPayBlock, std::function<void()> wxBlock);
    explicit QVPurchasesPopView(const gfx::Rect& frame) : ui::View(frame) {}
    // Closes when the tap falls outside the container.
    void tapGestured(gfx::Point location);
    void removeViews();

    // The title's text for a package.
    static std::string titleText(double price, std::int64_t coins);

    std::shared_ptr<ui::View> backGroundView;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::Button> ailPayButton;
    std::shared_ptr<ui::Button> wxButton;

private:
    void build(double price, std::int64_t coins, std::function<void()> ailPayBlock, std::function<void()> wxBlock);
    base::ObserverToken dismissObserver_;
    bool removing_ = false;
};
