#pragma once

// The Me tab's rows: the head (avatar, name, gender, signature), the entry
// rows (icon, name, count or balance, arrow) and the likes row. Each shows
// the shared summary handed to setData().

#include <memory>

#include "app/Me/Cells/QVMeBaseCell.h"

namespace ui {
class ImageView;
class Label;
}
class MeHomeModel;
class QVWebImageView;

class MeHomeHeadCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 103; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override;
    void layoutSubviews() override;

    const std::shared_ptr<QVWebImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::ImageView>& gender() const { return gender_; }
    const std::shared_ptr<ui::Label>& signText() const { return signText_; }
    const std::shared_ptr<ui::ImageView>& next() const { return next_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<QVWebImageView> avatar_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::ImageView> gender_;
    std::shared_ptr<ui::Label> signText_;
    std::shared_ptr<ui::ImageView> next_;
};

class MeHomeNormalCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 44; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& logo() const { return logo_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& number() const { return number_; }
    const std::shared_ptr<ui::ImageView>& next() const { return next_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<ui::ImageView> logo_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> number_;
    std::shared_ptr<ui::ImageView> next_;
};

class MeHomeAdmireCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 44; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& logo() const { return logo_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& number() const { return number_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<ui::ImageView> logo_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> number_;
};
