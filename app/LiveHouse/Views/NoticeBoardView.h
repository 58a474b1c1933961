#pragma once

// The anchor's notice on a dashed board: a rich-text label inside an outline
// (dashes 4 on, 2 off) that follows the board's size. Main thread.

#include <memory>

#include "platform/ui/View.h"

class QVRichTextLabel;
namespace ui {
class ShapeView;
}

class NoticeBoardView : public ui::View {
public:
    static std::shared_ptr<NoticeBoardView> create(const gfx::Rect& frame);
    explicit NoticeBoardView(const gfx::Rect& frame);

    const std::shared_ptr<QVRichTextLabel>& richLabel() const { return richLabel_; }
    const std::shared_ptr<ui::ShapeView>& shapeLayer() const { return shapeLayer_; }
    void layoutSubviews() override;
    std::string dumpClassName() const override { return "NoticeBoardView"; }

private:
    void build();
    void traceOutline();
    std::shared_ptr<QVRichTextLabel> richLabel_;
    std::shared_ptr<ui::ShapeView> shapeLayer_;
};
