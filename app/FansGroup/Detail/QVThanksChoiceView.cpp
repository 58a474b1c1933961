#include "app/FansGroup/Detail/QVThanksChoiceView.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

const std::array<QVThanksChoiceView::Choice, QVThanksChoiceView::kCodeCount>& QVThanksChoiceView::choices() {
    static const std::array<Choice, kCodeCount> table{{
        {1, "谢谢你", "thanks_you"},
        {2, "么么哒", "thanks_yoyo"},
        {3, "我爱你", "thanks_love"},
    }};
    return table;
}

std::shared_ptr<QVThanksChoiceView> QVThanksChoiceView::create() {
    auto view = std::make_shared<QVThanksChoiceView>();
    view->buildViews();
    return view;
}

QVThanksChoiceView::QVThanksChoiceView() : ui::View({0, 0, kWidth, kHeight}) {}

QVThanksChoiceView::~QVThanksChoiceView() = default;

void QVThanksChoiceView::buildViews() {
    titleLabel_ = ui::Label::create({10, 2, 100, 26});
    titleLabel_->setFont(typeset::Font::systemFont(10));
    titleLabel_->setTextColor(ColorQVAdd::colorWithHexString("b6b6b6").value_or(gfx::Color::grayColor()));
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_->setText("答谢赞助我的粉丝");
    addSubview(titleLabel_);

    // The buttons reach the view weakly: the pop-over owns it.
    auto weak = std::weak_ptr<QVThanksChoiceView>(std::static_pointer_cast<QVThanksChoiceView>(shared_from_this()));
    constexpr double kChoiceWidth = 63, kChoiceHeight = 66, kLabelWidth = 40;
    for (std::size_t i = 0; i < kCodeCount; ++i) {
        const Choice& choice = choices()[i];
        auto box = ui::View::create({15 + 65.0 * static_cast<double>(i), 14, kChoiceWidth, kChoiceHeight});
        box->setBackgroundColor(gfx::Color::clearColor());
        auto button = ui::Button::create(ui::ButtonType::Custom, box->bounds());
        button->setImage(ImageResource::imageForKey(choice.image));
        const std::uint64_t code = choice.code;
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, code](ui::Control&) {
            auto view = weak.lock();
            if (!view) return;
            // Held for the call: the choice closes the pop-over holding the view.
            if (auto block = view->didChoice_) block(code);
        });
        box->addSubview(button);
        auto label = ui::Label::create({(kChoiceWidth - kLabelWidth) / 2, 55, kLabelWidth, 14});
        label->setClipsToBounds(true);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(typeset::Font::systemFont(10));
        label->setTextColor(gfx::Color::fromWhite(0.231));
        label->setBackgroundColor(gfx::Color::clearColor());
        label->setUserInteractionEnabled(false);
        label->setText(choice.text);
        box->addSubview(label);
        addSubview(box);
        buttons_[i] = button;
        labels_[i] = label;
    }
}
