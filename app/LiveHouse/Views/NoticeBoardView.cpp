#include "app/LiveHouse/Views/NoticeBoardView.h"

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/gfx/Path.h"
#include "platform/ui/ShapeView.h"

std::shared_ptr<NoticeBoardView> NoticeBoardView::create(const gfx::Rect& frame) {
    auto board = std::make_shared<NoticeBoardView>(frame);
    board->build();
    return board;
}

NoticeBoardView::NoticeBoardView(const gfx::Rect& frame) : ui::View(frame) {}

void NoticeBoardView::build() {
    const auto frame = this->frame();
    setBackgroundColor(gfx::Color::clearColor());
    shapeLayer_ = ui::ShapeView::create(bounds());
    shapeLayer_->setFillColor(gfx::Color::clearColor());
    shapeLayer_->setStrokeColor(ColorQVAdd::colorWithHexString("dfdfdf").value_or(gfx::Color::lightGrayColor()));
    shapeLayer_->setLineWidth(0.5);
    shapeLayer_->setLineJoin(gfx::LineJoin::Bevel);
    shapeLayer_->setLineDashPattern({4, 2});
    shapeLayer_->setLineDashPhase(0);
    shapeLayer_->setUserInteractionEnabled(false);
    addSubview(shapeLayer_);
    richLabel_ = QVRichTextLabel::create({8, 7.5, frame.size.width - 24, 0});
    richLabel_->setUserInteractionEnabled(false);
    addSubview(richLabel_);
    traceOutline();
}

// The outline follows every change of the board's size.
void NoticeBoardView::layoutSubviews() { traceOutline(); }

void NoticeBoardView::traceOutline() {
    const auto size = bounds().size;
    if (shapeLayer_->frame().size == size && !shapeLayer_->path().isEmpty()) return;
    shapeLayer_->setFrame({0, 0, size.width, size.height});
    shapeLayer_->setPath(gfx::Path::withRect({0, 0, size.width, size.height}));
}
