#include "app/PersonalPage/QVPersonalInfoDetailView.h"

#include <cmath>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringCurrency.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/webimage/ImageManager.h"

namespace {

constexpr double kAvatarSize = 66;
constexpr double kPillWidthOwn = 106;
constexpr double kPillWidthLive = 91;
constexpr double kPillHeight = 30;

gfx::Color detailHex(std::string_view text) {
    return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::whiteColor());
}

std::shared_ptr<ui::Label> detailLabel(double size) {
    auto label = ui::Label::create();
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(detailHex("#FFFFFF"));
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

void sizeLabelToFit(ui::Label& label) {
    auto size = label.sizeThatFits({1e6, 1e6});
    auto frame = label.frame();
    frame.size = {std::ceil(size.width), std::ceil(size.height)};
    label.setFrame(frame);
}

// A pill: the icon at x 15 and the text 10 after it, both centred vertically.
void layoutPill(ui::View& pill, double width, double top, ui::ImageView& icon, ui::Label& label, ui::Button& button) {
    pill.setFrame({(pill.superview() ? pill.superview()->bounds().width() : width) / 2 - width / 2, top, width,
                   kPillHeight});
    pill.setBorderWidth(1);
    pill.setBorderColor(detailHex("#FFFFFF"));
    pill.setCornerRadius(15);
    pill.setClipsToBounds(true);
    icon.sizeToFit();
    auto iconFrame = icon.frame();
    icon.setFrame({15, (kPillHeight - iconFrame.height()) / 2, iconFrame.width(), iconFrame.height()});
    sizeLabelToFit(label);
    auto labelFrame = label.frame();
    label.setFrame({std::ceil(icon.frame().maxX() + 10), std::floor((kPillHeight - labelFrame.height()) / 2),
                    labelFrame.width(), labelFrame.height()});
    button.setFrame(pill.bounds());
}

std::string detailCount(std::int64_t count) { return StringCurrency::localizedStringFromNumber(std::to_string(count)); }

} // namespace

bool QVPersonalInfoDetailView::isOwnPage(const QVFGEnterInfo* info) {
    if (!info || !info->anchorId) return false;
    auto user = QVApp::sharedApp().currentUser();
    return user && !user->userIdText().empty() && user->userIdText() == *info->anchorId;
}

std::shared_ptr<QVPersonalInfoDetailView> QVPersonalInfoDetailView::createDetailView() {
    auto view = std::make_shared<QVPersonalInfoDetailView>();
    view->setFrame({0, kNavigationHeight, QVFGCell::screenWidth(), kHeight});
    view->loadElements();
    return view;
}

QVPersonalInfoDetailView::QVPersonalInfoDetailView() = default;

QVPersonalInfoDetailView::~QVPersonalInfoDetailView() {
    if (bigAvatarLoad_) bigAvatarLoad_->cancel();
}

std::weak_ptr<QVPersonalInfoDetailView> QVPersonalInfoDetailView::weakSelf() {
    return std::static_pointer_cast<QVPersonalInfoDetailView>(shared_from_this());
}

void QVPersonalInfoDetailView::loadElements() {
    setBackgroundColor(gfx::Color::clearColor());
    const double width = bounds().width();
    std::weak_ptr<QVPersonalInfoDetailView> weak = weakSelf();
    auto onTap = [weak](ui::Button& button, void (QVPersonalInfoDetailView::*action)()) {
        button.addHandler(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
    };

    infoDetailBtn_ = ui::Button::create();
    infoDetailBtn_->setBackgroundColor(gfx::Color::clearColor());
    onTap(*infoDetailBtn_, &QVPersonalInfoDetailView::didClickEditBtn);
    addSubview(infoDetailBtn_);

    headContainerView_ = ui::View::create({width / 2 - kAvatarSize / 2, 0, kAvatarSize, kAvatarSize});
    headContainerView_->setBackgroundColor(gfx::Color::clearColor());
    headImageView_ = QVWebImageView::create({0, 0, kAvatarSize, kAvatarSize});
    headImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    headImageView_->setUserInteractionEnabled(true);
    headImageView_->setBackgroundColor(gfx::Color::clearColor());
    headImageView_->setCornerRadius(kAvatarSize / 2);
    headImageView_->setClipsToBounds(true);
    headImageBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kAvatarSize, kAvatarSize});
    headImageBtn_->setBackgroundColor(gfx::Color::clearColor());
    onTap(*headImageBtn_, &QVPersonalInfoDetailView::didClickImgBtn);
    headImageView_->addSubview(headImageBtn_);
    headContainerView_->addSubview(headImageView_);
    sexImageView_ = ui::ImageView::create();
    sexImageView_->setFrame({50, 54, 12, 12});
    sexImageView_->setBackgroundColor(gfx::Color::clearColor());
    headContainerView_->addSubview(sexImageView_);
    addSubview(headContainerView_);

    playingContainerView_ = ui::View::create();
    playingContainerView_->setBackgroundColor(gfx::Color::clearColor());
    playingImageView_ = ui::ImageView::create();
    playingLabel_ = detailLabel(12);
    playingBtn_ = ui::Button::create();
    playingContainerView_->addSubview(playingImageView_);
    playingContainerView_->addSubview(playingLabel_);
    playingContainerView_->addSubview(playingBtn_);
    addSubview(playingContainerView_);

    editView_ = ui::View::create();
    editView_->setBackgroundColor(gfx::Color::clearColor());
    editIconImageView_ = ui::ImageView::create();
    editLabel_ = detailLabel(12);
    editBtn_ = ui::Button::create();
    onTap(*editBtn_, &QVPersonalInfoDetailView::didClickEditBtn);
    editView_->addSubview(editIconImageView_);
    editView_->addSubview(editLabel_);
    editView_->addSubview(editBtn_);
    addSubview(editView_);

    acContainerView_ = ui::View::create();
    acContainerView_->setBackgroundColor(gfx::Color::clearColor());
    ageLabel_ = detailLabel(12);
    cityLabel_ = detailLabel(12);
    acContainerView_->addSubview(ageLabel_);
    acContainerView_->addSubview(cityLabel_);
    addSubview(acContainerView_);

    signLabel_ = detailLabel(12);
    signLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    addSubview(signLabel_);

    ffContainerView_ = ui::View::create();
    ffContainerView_->setBackgroundColor(gfx::Color::clearColor());
    followLabel_ = detailLabel(16);
    followLabel_->setUserInteractionEnabled(true);
    fansLabel_ = detailLabel(16);
    fansLabel_->setUserInteractionEnabled(true);
    followBtn_ = ui::Button::create();
    followBtn_->setBackgroundColor(gfx::Color::clearColor());
    fansBtn_ = ui::Button::create();
    fansBtn_->setBackgroundColor(gfx::Color::clearColor());
    followLabel_->addSubview(followBtn_);
    fansLabel_->addSubview(fansBtn_);
    separatorView_ = ui::View::create({0, 0, 1, 20});
    separatorView_->setBackgroundColor(detailHex("#e8e8e8").withAlpha(0.6));
    ffContainerView_->addSubview(followLabel_);
    ffContainerView_->addSubview(fansLabel_);
    ffContainerView_->addSubview(separatorView_);
    addSubview(ffContainerView_);
}

void QVPersonalInfoDetailView::setEnterInfo(std::shared_ptr<QVFGEnterInfo> info) {
    enterInfo_ = std::move(info);
    setterHeight();
    updateLayout();
}

void QVPersonalInfoDetailView::setterHeight() {
    const bool live = enterInfo_ && enterInfo_->isPlaying && !isOwnPage(enterInfo_.get());
    auto frame = this->frame();
    frame.size.height = kHeight + (live ? kLiveRowHeight : 0);
    setFrame(frame);
}

void QVPersonalInfoDetailView::updateLayout() {
    const auto* info = enterInfo_.get();
    const double width = bounds().width();
    const double avatarBottom = headContainerView_->frame().maxY();

    headImageView_->setImageWithURL(info && info->avatarURL ? *info->avatarURL : std::string(),
                                    ImageResource::imageForKey("headIcon_medium"),
                                    ImageResource::imageForKey("headIcon_medium"));
    // 0 is a man, 1 a woman; anything else shows no mark.
    const std::int64_t gender = info ? info->gender : -1;
    sexImageView_->setImage(gender == 0 ? ImageResource::imageForKey("boy")
                                        : gender == 1 ? ImageResource::imageForKey("girl") : nullptr);
    sexImageView_->setHidden(gender != 0 && gender != 1);

    double lineTop = avatarBottom + 8;
    if (isOwnPage(info)) {
        editView_->setHidden(false);
        playingContainerView_->setHidden(true);
        playingImageView_->stopAnimating();
        acContainerView_->setHidden(true);
        signLabel_->setHidden(true);
        editIconImageView_->setImage(ImageResource::imageForKey("edit"));
        editLabel_->setText("编辑资料");
        layoutPill(*editView_, kPillWidthOwn, avatarBottom + 8, *editIconImageView_, *editLabel_, *editBtn_);
    } else {
        editView_->setHidden(true);
        acContainerView_->setHidden(false);
        signLabel_->setHidden(false);
        if (info && info->isPlaying) {
            playingContainerView_->setHidden(false);
            std::vector<std::shared_ptr<gfx::Image>> frames;
            for (int i = 1; i <= 5; ++i)
                if (auto image = ImageResource::imageForKey("icon_living0" + std::to_string(i))) frames.push_back(image);
            playingImageView_->setAnimationImages(frames);
            playingImageView_->setAnimationDuration(1.0);
            if (!frames.empty()) playingImageView_->setImage(frames.front());
            playingLabel_->setText("直播中");
            layoutPill(*playingContainerView_, kPillWidthLive, avatarBottom + 8, *playingImageView_, *playingLabel_,
                       *playingBtn_);
            playingImageView_->startAnimating();
            lineTop = playingContainerView_->frame().maxY() + 8;
        } else {
            playingContainerView_->setHidden(true);
            playingImageView_->stopAnimating();
        }
        // A missing or "0" age shows none; an unknown city shows none.
        const std::string age = info && info->age ? *info->age : std::string();
        ageLabel_->setText(age.empty() || age == "0" ? std::string() : age + "岁");
        ageLabel_->setFrame({0, 0, 0, 16});
        if (!ageLabel_->text().empty()) sizeLabelToFit(*ageLabel_);
        const std::string city = info && info->city ? *info->city : std::string();
        cityLabel_->setText(city);
        cityLabel_->setFrame({0, 0, 0, 16});
        if (!city.empty()) sizeLabelToFit(*cityLabel_);
        auto cityFrame = cityLabel_->frame();
        cityFrame.origin.x = ageLabel_->frame().width() > 0 ? ageLabel_->frame().maxX() + 7 : 0;
        cityLabel_->setFrame(cityFrame);
        const double lineWidth = cityLabel_->frame().maxX();
        acContainerView_->setFrame({width / 2 - lineWidth / 2, lineTop, lineWidth, 16});
    }

    // The signature (every page; hidden on the own).
    const std::string signature = info && info->signature ? *info->signature : std::string();
    signLabel_->setText(signature.empty() ? std::string("欢迎来到我的个人主页") : signature);
    sizeLabelToFit(*signLabel_);
    auto signFrame = signLabel_->frame();
    signFrame.size.width = std::min(signFrame.width(), QVFGCell::screenWidth() - 20);
    signFrame.origin = {width / 2 - signFrame.width() / 2, acContainerView_->frame().maxY() + 6};
    signLabel_->setFrame(signFrame);

    // The counts row.
    const double height = bounds().height();
    ffContainerView_->setFrame({0, height - 34, width, 20});
    followLabel_->setText("关注 " + detailCount(info ? info->attrNum : 0));
    fansLabel_->setText("粉丝 " + detailCount(info ? info->fansNum : 0));
    sizeLabelToFit(*followLabel_);
    sizeLabelToFit(*fansLabel_);
    followBtn_->setFrame(followLabel_->bounds());
    fansBtn_->setFrame(fansLabel_->bounds());
    separatorView_->setCenter({width / 2, 10});
    auto followFrame = followLabel_->frame();
    followLabel_->setFrame({separatorView_->frame().minX() - 22 - followFrame.width(), 10 - followFrame.height() / 2,
                            followFrame.width(), followFrame.height()});
    auto fansFrame = fansLabel_->frame();
    fansLabel_->setFrame({separatorView_->frame().maxX() + 22, 10 - fansFrame.height() / 2, fansFrame.width(),
                          fansFrame.height()});

    infoDetailBtn_->setFrame({0, avatarBottom, width, std::max(0.0, ffContainerView_->frame().minY() - 3 - avatarBottom)});
}

void QVPersonalInfoDetailView::lastLayout() {
    auto center = this->center();
    center.x = QVFGCell::screenWidth() / 2;
    setCenter(center);
    const double width = bounds().width();
    headContainerView_->setCenter({width / 2, kAvatarSize / 2});
    for (const std::shared_ptr<ui::View>& row :
         {playingContainerView_, editView_, acContainerView_, std::static_pointer_cast<ui::View>(signLabel_)}) {
        auto c = row->center();
        row->setCenter({width / 2, c.y});
    }
    auto c = ffContainerView_->center();
    ffContainerView_->setCenter({width / 2, c.y});
}

void QVPersonalInfoDetailView::didClickEditBtn() {
    if (editBlock) editBlock(enterInfo_ && enterInfo_->anchorId ? *enterInfo_->anchorId : std::string());
}

void QVPersonalInfoDetailView::didClickImgBtn() {
    if (!imgBlock) return;
    const std::string big = enterInfo_ && enterInfo_->avatarBigURL ? *enterInfo_->avatarBigURL : std::string();
    if (big.empty()) {
        imgBlock(headImageView_->image());
        return;
    }
    if (bigAvatarLoad_) bigAvatarLoad_->cancel();
    std::weak_ptr<QVPersonalInfoDetailView> weak = weakSelf();
    bigAvatarLoad_ = webimage::ImageManager::shared().loadImage(
        big, webimage::ImageManager::LowPriority,
        [weak](std::shared_ptr<gfx::Image> image, std::optional<base::Error> error, webimage::CacheKind,
               const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            self->bigAvatarLoad_.reset();
            if (self->imgBlock) self->imgBlock(error ? nullptr : image);
        });
}

void QVPersonalInfoDetailView::goRoom(const std::string& roomId, const std::string& cover) {
    if (roomId.empty()) return;
    auto self = std::static_pointer_cast<ui::View>(shared_from_this());
    showChrysanthemumHUD(self, true);
    std::weak_ptr<QVPersonalInfoDetailView> weak = weakSelf();
    LiveHouseRequestManager::getShowStatus(
        roomId,
        [weak, roomId, cover](const std::shared_ptr<ShowStatusInfo>& status) {
            auto view = weak.lock();
            if (!view) return;
            removeAllHUDViews(*view, true);
            if (status && status->isKickedOut) {
                const std::string said = status->kickOutMsg ? status->kickOutMsg->utf8() : std::string();
                showTimedHUD(view, true, said.empty() ? std::string("你已经被管理员踢出") : said);
                return;
            }
            if (auto navigator = QVApp::sharedApp().navigator())
                navigator->navToRoom(roomId, status ? static_cast<std::int64_t>(status->roomType) : 0, cover);
        },
        [weak](const base::Error& error) {
            auto view = weak.lock();
            if (!view) return;
            removeAllHUDViews(*view, true);
            showTimedHUD(view, true, titleForError(error));
        });
}
