#include "app/Room/Views/QVGiftNumberView.h"

#include "app/Room/Views/GiftCounts.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVGiftNumberView> QVGiftNumberView::initWithFrame(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVGiftNumberView>(frame);
    bar->build();
    return bar;
}

QVGiftNumberView::QVGiftNumberView(const gfx::Rect& frame) : ui::View(frame) {}

QVGiftNumberView::~QVGiftNumberView() {
    if (countTextFiled_) countTextFiled_->setDelegate({});
}

void QVGiftNumberView::build() {
    const double scale = gift_panel::layoutScale();
    const double w = bounds().width();
    const double h = bounds().height();
    setBackgroundColor(gift_panel::hex(0xEDEDED));

    okButton_ = ui::Button::create(ui::ButtonType::Custom, {w - 60 - 10 * scale, (h - 30) / 2, 60, 30});
    okButton_->setCornerRadius(4);
    okButton_->setClipsToBounds(true);
    okButton_->setBackgroundColor(gift_panel::hex(0x179AC6));
    okButton_->setTitle("完成");
    okButton_->setTitleColor(gfx::Color::whiteColor());
    okButton_->titleLabel()->setFont(gift_panel::systemFont(15));
    auto weak = std::weak_ptr<QVGiftNumberView>(std::static_pointer_cast<QVGiftNumberView>(sharedView()));
    okButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto bar = weak.lock()) bar->okButtonClicked();
    });
    addSubview(okButton_);

    countTitleLabel_ = ui::Label::create({okButton_->frame().minX() - 15 * scale - 15, (h - 30) / 2, 15, 30});
    countTitleLabel_->setBackgroundColor(gfx::Color::clearColor());
    countTitleLabel_->setFont(gift_panel::systemFont(15));
    countTitleLabel_->setTextColor(gift_panel::hex(0x414141));
    countTitleLabel_->setText("个");
    countTitleLabel_->setHidden(true);
    addSubview(countTitleLabel_);

    giftImageView_ = QVWebImageView::create({10 * scale, (h - 35) / 2, 35, 35});
    addSubview(giftImageView_);

    const double fieldX = giftImageView_->frame().maxX() + 15 * scale;
    countTextFiled_ = ui::TextField::create(
        {fieldX, (h - 30) / 2, countTitleLabel_->frame().minX() - 5 * scale - fieldX, 30});
    countTextFiled_->setBackgroundColor(gfx::Color::whiteColor());
    countTextFiled_->setClipsToBounds(true);
    countTextFiled_->setCornerRadius(4);
    countTextFiled_->setBorderWidth(1);
    countTextFiled_->setBorderColor(gift_panel::hex(0xC1C1C1));
    countTextFiled_->setKeyboardType(ui::KeyboardType::NumberPad);
    countTextFiled_->setFont(gift_panel::systemFont(15));
    countTextFiled_->setTextColor(gift_panel::hex(0x6F6F6F));
    countTextFiled_->setLeftView(ui::View::create({0, 0, 10, 30}));
    countTextFiled_->setLeftViewMode(ui::TextFieldViewMode::Always);
    countTextFiled_->setDelegate(std::static_pointer_cast<QVGiftNumberView>(sharedView()));
    addSubview(countTextFiled_);

    setMaxInputNumber(kDefaultMaxInputNumber);
    QVTextKeyboardManager::defaultManager().addObserver(std::static_pointer_cast<QVGiftNumberView>(sharedView()));
}

void QVGiftNumberView::setMaxInputNumber(std::int64_t limit) {
    maxInputNumber_ = limit;
    if (countTextFiled_) countTextFiled_->setPlaceholder("最多可赠送" + std::to_string(limit));
}

void QVGiftNumberView::showImageByUrl(const std::string& url) {
    if (giftImageView_) giftImageView_->setImageWithURL(url, gift_panel::skinImage("present_default"), nullptr);
}

bool QVGiftNumberView::shouldChangeCharactersInRange(ui::TextField& field, base::Range, const std::string& replacement) {
    // The candidate is the text with the replacement at its end, whatever the range.
    const std::int64_t value = gift_counts::leadingValue(field.text() + replacement);
    if (value > 0 && value <= maxInputNumber_) return true;
    if (value > maxInputNumber_) field.setText(std::to_string(maxInputNumber_));
    return false;
}

void QVGiftNumberView::okButtonClicked() {
    if (!saveActionBlock) return;
    const std::string text = countTextFiled_->text();
    const std::int64_t value = gift_counts::leadingValue(text);
    if (!text.empty() && value > 0) saveActionBlock(value);
    if (countTextFiled_->isFirstResponder()) countTextFiled_->resignFirstResponder();
}

void QVGiftNumberView::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    auto parent = superview();
    if (!parent) return;
    auto frame = this->frame();
    if (transition.toVisible) {
        auto keyboard = QVTextKeyboardManager::defaultManager().convertRect(transition.toFrame, parent.get());
        frame.size.width = keyboard.width();
        frame.origin.y = keyboard.minY() - frame.height();
    } else {
        countTextFiled_->setText("");
        frame.origin.y = parent->bounds().height();
    }
    setFrame(frame);
}
