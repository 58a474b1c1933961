#pragma once

// A row and a section header of a city list: the city's name, a location
// mark with its label and a bottom hairline shown for separating rows.

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class QVCityNameCell : public ui::TableViewCell {
public:
    QVCityNameCell();
    static std::shared_ptr<QVCityNameCell> create();

    bool isSeparator = false;
    const std::string& contentText() const { return contentText_; }
    void setContentText(std::string text);

    const std::shared_ptr<ui::View>& bottomLineView() const { return bottomLineView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& locationLabel() const { return locationLabel_; }
    const std::shared_ptr<ui::ImageView>& locationIconImageView() const { return locationIcon_; }
    const std::shared_ptr<ui::View>& locationView() const { return locationView_; }
    const std::shared_ptr<ui::Button>& locationBtn() const { return locationBtn_; }

    void layoutSubviews() override;

private:
    std::string contentText_;
    std::shared_ptr<ui::View> bottomLineView_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> locationLabel_;
    std::shared_ptr<ui::ImageView> locationIcon_;
    std::shared_ptr<ui::View> locationView_;
    std::shared_ptr<ui::Button> locationBtn_;
};

class QVCityNameCellSectionHeader : public ui::View {
public:
    QVCityNameCellSectionHeader();
    static std::shared_ptr<QVCityNameCellSectionHeader> create();
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> contentLabel_;
};
