#include "app/UserCards/QVUserCardsViewV2.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/UserCards/QVUCAvatarView.h"
#include "app/UserCards/QVUCBlockButton.h"
#include "app/UserCards/QVUCFollowButton.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> cardLabel(double fontSize, std::uint32_t colour, const std::string& text) {
    auto label = ui::Label::create({0, 0, 100, 21});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::whiteColor());
    label->setFont(typeset::Font::systemFont(fontSize));
    label->setTextColor(QVColorFromHex(colour));
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<QVUserCardsViewV2> QVUserCardsViewV2::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVUserCardsViewV2>(frame);
    view->setUp();
    return view;
}

QVUserCardsViewV2::QVUserCardsViewV2(const gfx::Rect& frame) : ui::View(frame) {}

void QVUserCardsViewV2::setUp() {
    setBackgroundColor(gfx::Color::whiteColor());
    auto background = ui::ImageView::create(nullptr);
    background->setFrame(bounds());
    background->setBackgroundColor(gfx::Color::whiteColor());
    background->setUserInteractionEnabled(true);
    addSubview(background);
    backgroundView_ = background;

    auto avatar = QVUCAvatarView::create({0, 0, 64, 64});
    background->addSubview(avatar);
    avatarView_ = avatar;
    auto more = ui::Button::create(ui::ButtonType::System, {5, 5, 22, 22});
    more->setImage(ImageResource::QVImageNamed("user_cards_more"));
    more->setHidden(true);
    background->addSubview(more);
    moreButton_ = more;
    auto name = cardLabel(18, 0x424448, userCardsLocalized("对这是一个昵称"));
    background->addSubview(name);
    nameLabel_ = name;
    auto biography = cardLabel(12, 0x9D9E9F, userCardsLocalized("对这是一条简介"));
    background->addSubview(biography);
    biographyLabel_ = biography;
    auto journal = cardLabel(12, 0x9D9E9F, userCardsLocalized("对这是一条日志"));
    background->addSubview(journal);
    journalLabel_ = journal;
    auto text = cardLabel(12, 0x9D9E9F, "");
    background->addSubview(text);
    textLabel_ = text;
    auto homepage = ui::Button::create(ui::ButtonType::System, {0, 0, 100, 30});
    homepage->setTitle(userCardsLocalized("去主页"));
    homepage->setTitleColor(QVColorFromHex(0xFFC805));
    homepage->titleLabel()->setFont(typeset::Font::systemFont(12));
    homepage->setBackgroundImage(ImageResource::QVImageNamed("goto_homepage_btn_bg_normal"));
    background->addSubview(homepage);
    homepageButton_ = homepage;
    auto follow = QVUCFollowButton::create({0, 0, 100, 30});
    follow->titleLabel()->setFont(typeset::Font::systemFont(12));
    follow->followedTitle = userCardsLocalized("已关注");
    follow->followedTitleColor = QVColorFromHex(0x9D9E9F);
    follow->followedImage = ImageResource::QVImageNamed("btn_concern_finish");
    follow->followedBackgroundImage = ImageResource::QVImageNamed("follow_btn_bg_following");
    follow->followTitle = userCardsLocalized("关注");
    follow->followTitleColor = QVColorFromHex(0x000000);
    follow->followImage = ImageResource::QVImageNamed("btn_concern_small");
    follow->followBackgroundImage = ImageResource::QVImageNamed("follow_btn_bg_normal");
    follow->setNeedsLookUpdate();
    background->addSubview(follow);
    followButton_ = follow;
    setMode(kModeOwn);
    auto block = _QVUCBlockButton::create({0, 0, 30, 30});
    background->addSubview(block);
    blockButton_ = block;
    auto report = ui::Button::create(ui::ButtonType::Custom, {0, 0, 30, 30});
    report->setImage(ImageResource::imageNamed("QVUserCardsKit.bundle/btn_img_report"));
    background->addSubview(report);
    feedbackButton_ = report;
}

void QVUserCardsViewV2::setMode(std::uint64_t mode) {
    mode_ = mode;
    if (mode != kModeOwn && mode != kModeOther) return;
    bool shown = mode == kModeOther;
    if (auto homepage = homepageButton_.lock()) homepage->setHidden(!shown);
    if (auto follow = followButton_.lock()) follow->setHidden(!shown);
    setNeedsLayout();
}

double QVUserCardsViewV2::fittingHeight(const std::shared_ptr<ui::Label>& label, double width) const {
    if (!label) return 0;
    return label->sizeThatFits({width - 20, 40}).height;
}

gfx::Size QVUserCardsViewV2::sizeThatFits(gfx::Size size) const {
    if (size.width == 0 && size.height == 0) return {0, 0};
    double width = DeviceQVAdd::isPad() ? kPadWidth : size.width;
    auto text = textLabel_.lock();
    double height = fittingHeight(biographyLabel_.lock(), width) + 65 + 8 + fittingHeight(journalLabel_.lock(), width) + 16;
    if (text && !text->text().empty()) height += fittingHeight(text, width) + 8;
    if (mode_ == kModeOther) height += 46;
    return {width, height};
}

void QVUserCardsViewV2::layoutSubviews() {
    const double w = bounds().width();
    if (auto background = backgroundView_.lock()) background->setFrame(bounds());
    auto avatar = avatarView_.lock();
    double avatarBottom = 0;
    if (avatar) {
        gfx::Rect f = avatar->frame();
        avatar->setFrame({(w - f.width()) / 2, -f.height() / 2, f.width(), f.height()});
        avatarBottom = avatar->frame().maxY();
    }
    auto name = nameLabel_.lock();
    auto biography = biographyLabel_.lock();
    auto journal = journalLabel_.lock();
    auto text = textLabel_.lock();
    if (!name || !biography || !journal || !text) return;
    name->setFrame({10, avatarBottom + 4, w - 20, 21});
    biography->setFrame({10, name->frame().maxY() + 8, w - 20, fittingHeight(biography, w)});
    journal->setFrame({10, biography->frame().maxY() + 8, w - 20, fittingHeight(journal, w)});
    double lastBottom = journal->frame().maxY();
    if (!text->text().empty()) {
        text->setHidden(false);
        text->setFrame({10, journal->frame().maxY() + 8, w - 20, fittingHeight(text, w)});
        lastBottom = text->frame().maxY();
    } else {
        text->setHidden(true);
    }
    auto homepage = homepageButton_.lock();
    auto follow = followButton_.lock();
    const double buttonWidth = (w - 80 - 24) / 2;
    const double top = lastBottom + 16;
    if (homepage && follow) {
        if (homepage->hidden()) {
            follow->setFrame({(w - buttonWidth) / 2, top, buttonWidth, 30});
        } else {
            homepage->setFrame({40, top, buttonWidth, 30});
            follow->setFrame({40 + buttonWidth + 24, top, buttonWidth, 30});
        }
        homepage->setFrame({homepage->frame().minX(), top, buttonWidth, 30});
    }
    auto block = blockButton_.lock();
    auto report = feedbackButton_.lock();
    if (block) block->setFrame({w - block->bounds().width() - 5, 5, block->bounds().width(), block->bounds().height()});
    if (block && report)
        report->setFrame({block->frame().minX() - report->bounds().width() - 5, 5, report->bounds().width(),
                          report->bounds().height()});
}
