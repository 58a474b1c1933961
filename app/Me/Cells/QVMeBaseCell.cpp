#include "app/Me/Cells/QVMeBaseCell.h"

#include "app/Me/Views/MeLook.h"
#include "app/Tools/Category/DeviceQVAdd.h"

QVMeCellProtocol::~QVMeCellProtocol() = default;

QVMeBaseCell::QVMeBaseCell(std::string reuseIdentifier)
    : BaseTableCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

double QVMeBaseCell::screenWidth() { return DeviceQVAdd::screenSize().width; }

void QVMeBaseCell::prepare() {
    if (prepared_) return;
    prepared_ = true;
    // White rows from the start, as a press leaves them: the grey strips
    // between sections show, and every row looks the same before and after a tap.
    setBackgroundColor(gfx::Color::whiteColor());
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setUpViews();
    const double width = screenWidth();
    topLine_ = ui::View::create({0, 0, width, 0.5});
    topLine_->setBackgroundColor(meColor("dddddd"));
    bottomLine_ = ui::View::create({0, -1, width, 0.5});
    bottomLine_->setBackgroundColor(meColor("e8e8e8"));
    contentView()->addSubview(topLine_);
    contentView()->addSubview(bottomLine_);
}

void QVMeBaseCell::setHighlightedLook(bool highlighted) {
    if (highlighted) {
        setBackgroundColor(gfx::Color::fromWhite(0.95, 1));
        return;
    }
    std::weak_ptr<QVMeBaseCell> weakSelf = std::static_pointer_cast<QVMeBaseCell>(sharedView());
    ui::View::animate(0.2, 0,
                      ui::AnimationOptions::CurveEaseIn | ui::AnimationOptions::BeginFromCurrentState |
                          ui::AnimationOptions::AllowUserInteraction,
                      [weakSelf] {
                          if (auto self = weakSelf.lock()) self->setBackgroundColor(gfx::Color::whiteColor());
                      });
}

void QVMeBaseCell::layoutSubviews() {
    BaseTableCell::layoutSubviews();
    if (!topLine_) return;
    const bool first = indexPath() && indexPath()->row == 0;
    topLine_->setHidden(!first);
    topLine_->setBackgroundColor(meColor("dddddd"));
    const double width = screenWidth();
    topLine_->setFrame({0, 0, width, 0.5});
    bottomLine_->setFrame({0, rowHeight() - 0.5, width, 0.5});
    bottomLine_->setBackgroundColor(meColor(isLastCell_ ? "dddddd" : "e8e8e8"));
    contentView()->bringSubviewToFront(topLine_);
    contentView()->bringSubviewToFront(bottomLine_);
}

void QVMeBaseCell::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    setHighlightedLook(true);
    BaseTableCell::touchesBegan(touches, event);
}

void QVMeBaseCell::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    setHighlightedLook(false);
    BaseTableCell::touchesEnded(touches, event);
}

void QVMeBaseCell::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    setHighlightedLook(false);
    BaseTableCell::touchesCancelled(touches, event);
}
