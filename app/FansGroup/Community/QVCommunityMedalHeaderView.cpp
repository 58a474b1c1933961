#include "app/FansGroup/Community/QVCommunityMedalHeaderView.h"

#include "app/FansGroup/Community/QVComunityTabContentView.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr gfx::Color kSelectedTitle = gfx::Color::fromRgb(0x00A295);
constexpr gfx::Color kGreyTitle = gfx::Color::fromRgb(0x828282);

} // namespace

std::shared_ptr<QVCommunityMedalHeaderView> QVCommunityMedalHeaderView::create(const gfx::Rect& frame) {
    auto header = std::make_shared<QVCommunityMedalHeaderView>(frame);
    header->buildViews();
    return header;
}

QVCommunityMedalHeaderView::QVCommunityMedalHeaderView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ui::Button> QVCommunityMedalHeaderView::createRankBtn(const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundColor(gfx::Color::clearColor());
    button->setTitleColor(kSelectedTitle);
    button->titleLabel()->setFont(typeset::Font::systemFont(16));
    button->setTitle(title);
    return button;
}

void QVCommunityMedalHeaderView::buildViews() {
    const double width = bounds().width();
    const double height = bounds().height();
    std::weak_ptr<QVCommunityMedalHeaderView> weak = std::static_pointer_cast<QVCommunityMedalHeaderView>(shared_from_this());
    goldRankBtnContentView_ = std::make_shared<QVComunityTabContentView>(gfx::Rect{0, 0, width / 2, height});
    addSubview(goldRankBtnContentView_);
    goldRankBtn_ = createRankBtn("消费排行");
    goldRankBtn_->setFrame({0, 0, width / 2, height});
    goldRankBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto header = weak.lock()) header->goldRankBtnClick();
    });
    addSubview(goldRankBtn_);
    activeRanBtnContentView_ = std::make_shared<QVComunityTabContentView>(gfx::Rect{width / 2, 0, width / 2, height});
    addSubview(activeRanBtnContentView_);
    activeRankBtn_ = createRankBtn("活跃排行");
    activeRankBtn_->setFrame({width / 2, 0, width / 2, height});
    activeRankBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto header = weak.lock()) header->activeRankBtnClick();
    });
    addSubview(activeRankBtn_);
    bottomView_ = ui::ImageView::create(ImageResource::QVImageNamed("tabbar_selected_banner"));
    bottomView_->setFrame({0, height - 3, width / 2, 3});
    addSubview(bottomView_);
    setBackgroundColor(gfx::Color::whiteColor().withAlpha(0.9));
    setSelectIndex(0);
}

void QVCommunityMedalHeaderView::setSelectIndex(std::int64_t index) {
    selectIndex_ = index;
    if ((index != 0 && index != 1) || !bottomView_) return;
    std::weak_ptr<QVCommunityMedalHeaderView> weak = std::static_pointer_cast<QVCommunityMedalHeaderView>(shared_from_this());
    ui::View::animate(0.2, [weak, index] {
        auto header = weak.lock();
        if (!header) return;
        auto frame = header->bottomView_->frame();
        frame.origin.x = index == 0 ? 0 : header->bounds().width() / 2;
        header->bottomView_->setFrame(frame);
        header->goldRankBtn_->setTitleColor(index == 0 ? kSelectedTitle : kGreyTitle);
        header->activeRankBtn_->setTitleColor(index == 1 ? kSelectedTitle : kGreyTitle);
    });
}

void QVCommunityMedalHeaderView::goldRankBtnClick() {
    setSelectIndex(0);
    if (goldRankAction) goldRankAction();
}

void QVCommunityMedalHeaderView::activeRankBtnClick() {
    setSelectIndex(1);
    if (activeRankAction) activeRankAction();
}
