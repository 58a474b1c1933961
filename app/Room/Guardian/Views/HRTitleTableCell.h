#pragma once
// The guardian section's title row: a large dark content and a small grey
// detail in one label. Main thread only.

#include <memory>
#include <string>

#include "app/BaseUI/BaseTableCell.h"
#include "platform/gfx/EdgeInsets.h"

class QVLabel;

class HRTitleTableCell : public BaseTableCell {
    QV_CLASS(HRTitleTableCell, BaseTableCell)
public:
    explicit HRTitleTableCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              std::string reuseIdentifier = {});
    static double getCellHeight() { return 44; }
    const std::shared_ptr<QVLabel>& titleLabel();
    gfx::EdgeInsets padding();
    void setPadding(const gfx::EdgeInsets& padding) { padding_ = padding; }
    void updateContent(const std::string& content, const std::string& detail);
    void layoutSubviews() override;

private:
    std::shared_ptr<QVLabel> titleLabel_;
    std::shared_ptr<ui::View> separator_;
    gfx::EdgeInsets padding_;
};
