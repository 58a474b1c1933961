#pragma once

// The pop-up offering a held presence ("在线分身") in a live house: what it
// gives, the price per day and one button whose face shows the state (0 on,
// 1 coins short, 2 can buy). The button asks the delegate to buy or to
// recharge; the close button to close. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

class QVHoldOnlineViewProtocol {
public:
    virtual ~QVHoldOnlineViewProtocol() = default;
    virtual void requestToRecharge() = 0;
    virtual void requestToBuyHoldOnline() = 0;
    virtual void requestToClosePendView() = 0;
};

class QVHoldOnlineView : public ui::View {
public:
    enum State : std::int64_t { Active = 0, CoinsShort = 1, CanBuy = 2 };
    static constexpr double kHeight = 280;

    static std::shared_ptr<QVHoldOnlineView> create();
    explicit QVHoldOnlineView(const gfx::Rect& frame);

    std::int64_t state() const { return state_; }
    // Sets the button and its text for 0, 1 and 2 (others leave them) and
    // always rewrites the price line.
    void setState(std::int64_t state);
    std::int64_t price() const { return price_; }
    // Stored only: the price line changes at the next setState.
    void setPrice(std::int64_t price) { price_ = price; }
    std::shared_ptr<QVHoldOnlineViewProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVHoldOnlineViewProtocol> delegate) { delegate_ = std::move(delegate); }

    void holdBtnClick();
    void closeBtnClick();

    const std::shared_ptr<ui::Label>& priceLabel() const { return feture1Title_; }
    const std::shared_ptr<ui::Label>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<ui::Button>& holdBtn() const { return holdBtn_; }
    const std::shared_ptr<ui::Button>& closeBtn() const { return closeBtn_; }
    const std::string& buttonImageKey() const { return buttonImageKey_; }

    std::string dumpClassName() const override { return "QVHoldOnlineView"; }

private:
    void build();

    std::int64_t state_ = 0;
    std::int64_t price_ = 0;
    std::string buttonImageKey_ = "hold_btn_on";
    std::weak_ptr<QVHoldOnlineViewProtocol> delegate_;
    std::shared_ptr<ui::Label> feture1Title_;
    std::shared_ptr<ui::Button> holdBtn_;
    std::shared_ptr<ui::Label> stateLabel_;
    std::shared_ptr<ui::Button> closeBtn_;
};
