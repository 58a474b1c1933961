#include "app/BaseUI/QVLoadMore.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr const char* kLoadMoreLoadingText = "加载中...";
constexpr double kLoadMoreFontSize = 15;
}  // namespace

std::shared_ptr<QVLoadMore> QVLoadMore::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVLoadMore>(frame);
    view->buildSubviews();
    return view;
}

QVLoadMore::QVLoadMore(const gfx::Rect& frame) : ui::View(frame) {}

void QVLoadMore::buildSubviews() {
    setBackgroundColor(gfx::Color::clearColor());
    label_ = ui::Label::create({{0, 0}, frame().size});
    label_->setBackgroundColor(gfx::Color::clearColor());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setText("上拉加载更多");
    label_->setFont(typeset::Font::systemFont(kLoadMoreFontSize));
    label_->setTextColor(QVColorFromHex(0xc2c2c2));
    addSubview(label_);

    // The spinner sits 30 points left of the centred loading text.
    activityIndicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    const double textWidth = ToolsHelper::calculateSize(kLoadMoreLoadingText, 10000, kLoadMoreFontSize).width;
    const double screenWidth = ui::Screen::main().bounds().width();
    gfx::Size spinner = activityIndicatorView_->frame().size;
    activityIndicatorView_->setFrame({(screenWidth - textWidth) / 2 - 30, (frame().height() - spinner.height) / 2,
                                      spinner.width, spinner.height});
    addSubview(activityIndicatorView_);
}

void QVLoadMore::setState(std::uint64_t state) {
    state_ = state;
    switch (state) {
    case kStateIdle:
        label_->setText("");
        activityIndicatorView_->stopAnimating();
        activityIndicatorView_->setHidden(true);
        break;
    case kStateLoading:
        label_->setText(kLoadMoreLoadingText);
        activityIndicatorView_->setHidden(false);
        activityIndicatorView_->startAnimating();
        break;
    case kStateNoMoreData:
        label_->setText("没有更多内容");
        activityIndicatorView_->stopAnimating();
        activityIndicatorView_->setHidden(true);
        break;
    default:
        break;
    }
}
