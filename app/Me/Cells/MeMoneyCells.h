#pragma once

// The wallet's rows (balance with the look of a "去充值" button, total
// earnings) and the earnings rankings' amount and banner rows; all read the
// shared summary. belongType 0 is the yesterday ranking, 1 the total one.

#include <cstdint>
#include <memory>

#include "app/Me/Cells/QVMeBaseCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

class MeWalletHeadCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 90; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& head() const { return head_; }
    const std::shared_ptr<ui::Label>& amount() const { return amount_; }
    const std::shared_ptr<ui::Button>& next() const { return next_; }
    const std::shared_ptr<ui::ImageView>& right() const { return right_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<ui::Label> head_;
    std::shared_ptr<ui::Label> amount_;
    std::shared_ptr<ui::Button> next_;
    std::shared_ptr<ui::ImageView> right_;
};

class MeWalletNormalCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 44; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& head() const { return head_; }
    const std::shared_ptr<ui::Label>& number() const { return number_; }
    const std::shared_ptr<ui::ImageView>& next() const { return next_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<ui::Label> head_;
    std::shared_ptr<ui::Label> number_;
    std::shared_ptr<ui::ImageView> next_;
};

class MeEarningsHeadCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 110; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override;
    void layoutSubviews() override;

    std::int64_t belongType() const { return belongType_; }
    void setBelongType(std::int64_t type) { belongType_ = type; }
    const std::shared_ptr<ui::Label>& amount() const { return amount_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<ui::Label> amount_;
    std::int64_t belongType_ = 0;
};

class MeEarningsBannerCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 44; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override {}
    void layoutSubviews() override;

    std::int64_t belongType() const { return belongType_; }
    void setBelongType(std::int64_t type) { belongType_ = type; }
    const std::shared_ptr<ui::Label>& head() const { return head_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<ui::Label> head_;
    std::int64_t belongType_ = 0;
};
