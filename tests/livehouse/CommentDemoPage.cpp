#include "tests/livehouse/CommentDemoPage.h"

#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace livehouse_demo {

void CommentDemoPage::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(gfx::Color::fromRgb(0xF7F7F7));
    const double width = root->bounds().width();
    auto post = ui::Label::create({15, 40, width - 30, 60});
    post->setNumberOfLines(0);
    post->setFont(typeset::Font::systemFont(15));
    post->setText("周末现场的第一首歌，大家觉得怎么样？");
    root->addSubview(post);
    auto comment = ui::Button::create(ui::ButtonType::Custom, {width - 85, 105, 70, 30});
    comment->setTitle("评论");
    comment->setTitleColor(gfx::Color::fromRgb(0xF39700));
    comment->setBorderColor(gfx::Color::fromRgb(0xF39700));
    comment->setBorderWidth(1);
    comment->setCornerRadius(4);
    std::weak_ptr<CommentDemoPage> weak = std::static_pointer_cast<CommentDemoPage>(shared_from_this());
    comment->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto page = weak.lock();
        if (!page || !page->bar_) return;
        page->bar_->setPlaceHolder(std::string("说说你的看法"));
        page->bar_->makeFirstResponder();
    });
    root->addSubview(comment);
}

void CommentDemoPage::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (bar_) return;
    // Made with no frame: it waits just below the screen, not permanent.
    bar_ = QVMessageInputView::create();
    bar_->setIsPermanent(false);
    std::weak_ptr<CommentDemoPage> weak = std::static_pointer_cast<CommentDemoPage>(shared_from_this());
    bar_->sendActionBlock = [weak](const std::string& text) {
        auto page = weak.lock();
        if (!page) return;
        page->addComment(text);
        page->bar_->clearText();
        page->bar_->cancelFirstResponder();
    };
    if (auto window = view()->window()) window->addSubview(bar_);
}

void CommentDemoPage::addComment(const std::string& text) {
    auto root = view();
    const double top = 150 + 28 * static_cast<double>(comments_.size());
    auto label = ui::Label::create({15, top, root->bounds().width() - 30, 24});
    label->setFont(typeset::Font::systemFont(14));
    label->setText("评论: " + text);
    root->addSubview(label);
    comments_.push_back(label);
}

} // namespace livehouse_demo
