#pragma once
// The live house's hotness row (kind 4): "本场热度" and the value in
// parentheses; and the same content as a plain view that no screen makes.
// Main thread only.

#include <memory>

#include "app/Room/Audience/QVBaseAudienceCell.h"

namespace ui {
class Label;
}

class QVAudienceHotCell : public QVBaseAudienceCell {
    QV_CLASS(QVAudienceHotCell, QVBaseAudienceCell)
public:
    explicit QVAudienceHotCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                               std::string reuseIdentifier = {});
    // Only a QVAudienceHotModel changes the row.
    void setModels(base::ObjectPtr models) override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& hotLabel() const { return hotLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> hotLabel_;
};

class QVAudienceHotView : public ui::View {
public:
    // The row with its labels added (the constructor only makes them).
    static std::shared_ptr<QVAudienceHotView> create(const gfx::Rect& frame);
    explicit QVAudienceHotView(const gfx::Rect& frame = {});
    void setModels(const base::ObjectPtr& models);
    void layoutSubviews() override;
    const base::ObjectPtr& models() const { return models_; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& hotLabel() const { return hotLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> hotLabel_;
    base::ObjectPtr models_;
};
