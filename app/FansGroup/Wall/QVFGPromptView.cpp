#include "app/FansGroup/Wall/QVFGPromptView.h"

#include <cmath>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Feed/QVFGPromptInfo.h"
#include "app/FansGroup/Wall/QVFGPromptContainerView.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"

namespace {
constexpr gfx::Color kPromptBlue = gfx::Color::fromRgb(0x0BABD1);

bool shortScreen() { return QVFGCell::screenHeight() == 480; }
} // namespace

std::shared_ptr<QVFGPromptView> QVFGPromptView::create(const gfx::Rect& frame) {
    return std::make_shared<QVFGPromptView>(frame);
}

std::shared_ptr<QVFGPromptView> QVFGPromptView::create(const gfx::Rect& frame, const std::string& headUrl,
                                                       const std::shared_ptr<QVFGPromptInfo>& info) {
    auto view = std::make_shared<QVFGPromptView>(frame);
    view->setUp(frame, headUrl, info);
    return view;
}

QVFGPromptView::QVFGPromptView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
}

QVFGPromptView::~QVFGPromptView() {
    if (scrollView_) scrollView_->setDelegate({});
}

void QVFGPromptView::setUp(const gfx::Rect& frame, const std::string& headUrl,
                           const std::shared_ptr<QVFGPromptInfo>& given) {
    const auto info = given ? given : std::make_shared<QVFGPromptInfo>();
    const double w = frame.width();
    const double h = frame.height();
    std::weak_ptr<QVFGPromptView> weak = std::static_pointer_cast<QVFGPromptView>(shared_from_this());
    scrollView_ = ui::ScrollView::create({0, 0, w, h});
    scrollView_->setBackgroundColor(gfx::Color::clearColor());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setPagingEnabled(true);
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<QVFGPromptView>(shared_from_this())));
    scrollView_->setScrollsToTop(false);
    scrollView_->setContentSize({3 * w, h});
    addSubview(scrollView_);

    for (int k = 0; k < 3; ++k) {
        auto card = ui::View::create({k * w + 25, 20, w - 50, h - 55});
        card->setBorderWidth(0.5);
        card->setBorderColor(gfx::Color::fromRgb(0xC2C2C2));
        card->setCornerRadius(4);
        card->setClipsToBounds(true);
        card->setBackgroundColor(gfx::Color::whiteColor());
        setShortScreen(card);
        const gfx::Size size = card->bounds().size;
        std::shared_ptr<ui::View> content;
        if (k == 0) content = QVFGPromptContainerView::getContainerViewByFirst(*info, size);
        if (k == 1) content = QVFGPromptContainerView::getContainerViewBySecond(*info, size);
        if (k == 2)
            content = QVFGPromptContainerView::getContainerViewByThird(*info, size, [weak] {
                auto guide = weak.lock();
                if (guide && guide->checkinBlock) guide->checkinBlock(*guide);
            }, headUrl);
        content->setFrame({0, (size.height - content->frame().height()) / 2, size.width, content->frame().height()});
        card->addSubview(content);
        addCloseButton(card);
        scrollView_->addSubview(card);
        cards_.push_back(card);
    }

    pageControl_ = ui::PageControl::create({0, 0, w, 15});
    pageControl_->setNumberOfPages(3);
    pageControl_->setUserInteractionEnabled(false);
    pageControl_->setPageIndicatorTintColor(gfx::Color::fromRgb(0xC9C9C9));
    pageControl_->setCurrentPageIndicatorTintColor(kPromptBlue);
    addSubview(pageControl_);
    if (!shortScreen()) {
        const auto third = cards_[2]->frame();
        skipButton_ = ui::Button::create(ui::ButtonType::Custom, {third.maxX() - 40, third.maxY(), 50, 30});
        skipButton_->setTitle("跳过");
        skipButton_->setTitleColor(kPromptBlue);
        skipButton_->titleLabel()->setFont(typeset::Font::systemFont(15));
        skipButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto guide = weak.lock()) guide->closeButtonClicked();
        });
        scrollView_->addSubview(skipButton_);
        pageControl_->setFrame({0, h - 10 - 15, w, 15});
    } else {
        pageControl_->setFrame({0, h - 3 - 15, w, 15});
    }
}

void QVFGPromptView::addCloseButton(const std::shared_ptr<ui::View>& card) {
    std::weak_ptr<QVFGPromptView> weak = std::static_pointer_cast<QVFGPromptView>(shared_from_this());
    auto close = ui::Button::create(ui::ButtonType::Custom, {card->bounds().width() - 40, 0, 40, 40});
    close->setImage(ImageResource::imageForKey("fgpromt_delete"));
    close->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto guide = weak.lock()) guide->closeButtonClicked();
    });
    card->addSubview(close);
}

void QVFGPromptView::closeButtonClicked() {
    if (closeBlock) closeBlock(*this);
}

void QVFGPromptView::setShortScreen(const std::shared_ptr<ui::View>& card) {
    if (!shortScreen()) return;
    auto frame = card->frame();
    card->setFrame({frame.minX(), 5, frame.width(), frame.height() + 45});
}

void QVFGPromptView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double width = scrollView.bounds().width();
    if (width <= 0) return;
    pageControl_->setCurrentPage(static_cast<int>(std::fabs(scrollView.contentOffset().x) / width));
}
