#include "app/Room/Vote/VoteBaseTableViewCell.h"

#include <algorithm>
#include <chrono>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Audience/VoteOptionsInfoObject.h"
#include "app/Room/Vote/QVProgressView.h"
#include "app/Room/Vote/VoteMainView.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Error.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/webimage/ImageManager.h"

QV_REGISTER_CLASS(VoteBaseTableViewCell)
QV_REGISTER_CLASS(VoteFreeTableViewCell)

namespace {

constexpr std::uint32_t kVoteTeal = 0x0BA9B1;
constexpr std::uint32_t kVoteOrange = 0xFCB14F;
constexpr std::uint32_t kVoteGrey = 0x828282;
constexpr double kCountWidth = 80;
constexpr double kPopViewZ = 50;
constexpr double kBarLeft = 68;
constexpr double kBarTop = 49;
constexpr double kBarHeight = 4;

gfx::Color rgb(std::uint32_t value) { return gfx::Color::fromRgb(value); }

} // namespace

VoteBaseTableViewCell::VoteBaseTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clearColor());
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    const double W = boxWidth();
    mainView_ = std::make_shared<ui::View>(gfx::Rect{6, 0, W, kRowHeight});
    mainView_->setBackgroundColor(gfx::Color::whiteColor());
    leftLine_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 0.5, kRowHeight});
    rightLine_ = std::make_shared<ui::View>(gfx::Rect{W - 0.5, 0, 0.5, kRowHeight});
    for (const auto& line : {leftLine_, rightLine_}) line->setBackgroundColor(rgb(0xD1D3D4));
    avatarButton_ = ui::Button::create(ui::ButtonType::Custom, {10, 9, 50, 50});
    avatarButton_->setUserInteractionEnabled(false);
    avatarButton_->titleLabel()->setFont(typeset::Font::systemFont(18));
    avatarButton_->setTitleColor(gfx::Color::fromWhite(1, 0.5));
    titleLabel_ = std::make_shared<ui::Label>(gfx::Rect{70, 9, 147, 32});
    titleLabel_->setFont(typeset::Font::systemFont(12));
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    progressView_ = QVProgressView::create(gfx::Rect{kBarLeft, kBarTop, 0, kBarHeight});
    progressView_->setProgress(1);
    progressView_->setProgressTintColor(rgb(kVoteOrange));
    progressView_->setTrackTintColor(rgb(0xEC6941));
    countLabel_ = std::make_shared<ui::Label>(gfx::Rect{kBarLeft + 4, 45, kCountWidth, 12});
    countLabel_->setFont(typeset::Font::systemFont(10));
    countLabel_->setTextColor(rgb(kVoteOrange));
    voteButton_ = ui::Button::create(ui::ButtonType::Custom, {W - 70, 10, 60, 30});
    voteButton_->setBorderWidth(0.5);
    voteButton_->setCornerRadius(3);
    voteButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    voteButton_->setExclusiveTouch(true);
    coinLabel_ = std::make_shared<ui::Label>(gfx::Rect{W - 70, 40, 60, 30});
    coinLabel_->setFont(typeset::Font::systemFont(10));
    coinLabel_->setTextAlignment(ui::TextAlignment::Center);
    bottomLineView_ = std::make_shared<ui::View>(gfx::Rect{70, 67.5, W - 80, 0.5});
    bottomLineView_->setBackgroundColor(rgb(0xD1D3D4));
    for (const std::shared_ptr<ui::View>& view :
         {leftLine_, rightLine_, std::static_pointer_cast<ui::View>(avatarButton_), std::static_pointer_cast<ui::View>(titleLabel_),
          std::static_pointer_cast<ui::View>(progressView_), std::static_pointer_cast<ui::View>(countLabel_),
          std::static_pointer_cast<ui::View>(voteButton_), std::static_pointer_cast<ui::View>(coinLabel_), bottomLineView_})
        mainView_->addSubview(view);
    contentView()->addSubview(mainView_);
}

VoteBaseTableViewCell::~VoteBaseTableViewCell() {
    if (timer_) timer_->invalidate();
}

// Rows are as wide as the screen whatever the table gives them.
double VoteBaseTableViewCell::boxWidth() const { return DeviceQVAdd::screenSize().width - 12; }

void VoteBaseTableViewCell::layoutSubviews() {
    BaseTableViewCell::layoutSubviews();
    mainView_->setFrame({6, 0, boxWidth(), kRowHeight});
}

std::shared_ptr<VoteOptionsInfoObject> VoteBaseTableViewCell::option() const { return base::as<VoteOptionsInfoObject>(object()); }

void VoteBaseTableViewCell::setButtonTitle(const std::string& title) {
    buttonTitle_ = title;
    voteButton_->setTitle(title);
}

bool VoteBaseTableViewCell::voteButtonTakesTouches() const { return voteButton_->userInteractionEnabled(); }

void VoteBaseTableViewCell::initialForReuse() {
    voteButton_->setImage(nullptr);
    setButtonTitle("");
    voteButton_->setBackgroundColor(gfx::Color::whiteColor());
    voteButton_->setTitleColor(rgb(kVoteTeal));
    voteButton_->setUserInteractionEnabled(false);
    voteButton_->setHidden(false);
    avatarButton_->setBackgroundImage(ImageResource::imageForKey("vote_avatar"));
    avatarTitle_.clear();
    avatarButton_->setTitle("");
}

// Rows past "Z" go on as "AA", "AB", … like spreadsheet columns.
std::string VoteBaseTableViewCell::letterForRow(std::int64_t row) {
    std::string letters;
    for (std::uint64_t n = static_cast<std::uint64_t>(std::max<std::int64_t>(row, 0)) + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

void VoteBaseTableViewCell::showLetter() {
    avatarTitle_ = letterForRow(indexPath() ? indexPath()->row : 0);
    avatarButton_->setTitle(avatarTitle_);
}

void VoteBaseTableViewCell::setObject(base::ObjectPtr object) {
    BaseTableViewCell::setObject(object);
    initialForReuse();
    auto opt = option();
    if (!opt || !sectionObject_) return;
    setTag(opt->voteId);
    titleLabel_->setText(opt->name ? opt->name->utf8() : std::string());
    coinLabel_->setText(sectionObject_->isFree ? "免费" : std::to_string(sectionObject_->price) + " 星币");
    if (opt->url && !opt->url->utf8().empty()) setHeaderImageFromUrl(opt->url->utf8());
    else showLetter();
    const std::int64_t row = indexPath() ? indexPath()->row : 0;
    const double W = boxWidth();
    if (row == static_cast<std::int64_t>(sectionObject_->items().size()) - 1) bottomLineView_->setFrame({0, 67.5, W, 0.5});
    else bottomLineView_->setFrame({70, 67.5, W - 80, 0.5});
    setCurrentStatus(0);
}

void VoteBaseTableViewCell::setCurrentStatus(int flag) {
    auto opt = option();
    if (!opt || !sectionObject_) return;
    const bool results = sectionObject_->isShowResult;
    progressView_->setHidden(!results);
    countLabel_->setHidden(!results);
    titleLabel_->setTextColor(rgb(opt->voteNumberOfPerson > 0 ? kVoteOrange : 0x414141));
    countLabel_->setText(std::to_string(opt->num));
    const double share = std::clamp(opt->percent / 100, 0.0, 1.0);
    const double buttonLeft = voteButton_->frame().minX();
    barWidth_ = share * (buttonLeft - kBarLeft - kCountWidth - 4);
    progressView_->setFrame({kBarLeft, kBarTop, barWidth_, kBarHeight});
    double countTop = kBarTop + kBarHeight / 2 - 6;
    if (!sectionObject_->isFree && opt->voteNumberOfPerson != 0) countTop = kBarTop + kBarHeight - 12;
    countLabel_->setFrame({kBarLeft + barWidth_ + 4, countTop, kCountWidth, 12});
    if (sectionObject_->isFree && flag == 1 && results) {
        progressView_->setFrame({kBarLeft, kBarTop, 2, kBarHeight});
        const double target = barWidth_;
        ui::View::animate(2.0, [bar = progressView_, target] { bar->setFrame({kBarLeft, kBarTop, target, kBarHeight}); });
    }
    if (sectionObject_->status == VoteInfoObject::kStatusRunning) setVoteStatusInProgress(flag);
    else if (sectionObject_->status == VoteInfoObject::kStatusEnded) setVoteStatusEnd();
}

void VoteBaseTableViewCell::setVoteStatusInProgress(int flag) {
    auto opt = option();
    if (sectionObject_->isFree && sectionObject_->isVoted) {
        if (opt && opt->voteNumberOfPerson > 0) {
            showAnimation(flag == 1);
        } else {
            setButtonTitle("已投票");
            voteButton_->setTitleColor(rgb(kVoteGrey));
            voteButton_->setBorderColor(rgb(kVoteGrey));
            voteButton_->setUserInteractionEnabled(false);
            coinLabel_->setTextColor(rgb(kVoteGrey));
        }
        return;
    }
    setButtonTitle("投票");
    voteButton_->setTitleColor(rgb(kVoteTeal));
    voteButton_->setBorderColor(rgb(kVoteTeal));
    voteButton_->setBackgroundColor(gfx::Color::whiteColor());
    voteButton_->setUserInteractionEnabled(true);
    coinLabel_->setTextColor(rgb(kVoteTeal));
}

void VoteBaseTableViewCell::setVoteStatusEnd() {
    auto opt = option();
    if (sectionObject_->isFree && sectionObject_->isVoted && opt && opt->voteNumberOfPerson >= 1) {
        voteButton_->setBackgroundColor(rgb(kVoteOrange));
        voteButton_->setBorderColor(rgb(kVoteOrange));
        voteButton_->setImage(ImageResource::imageForKey("votedButton"));
        setButtonTitle("");
        voteButton_->setUserInteractionEnabled(false);
        coinLabel_->setTextColor(rgb(kVoteOrange));
        return;
    }
    setButtonTitle("已结束");
    voteButton_->setTitleColor(rgb(kVoteGrey));
    voteButton_->setBorderColor(rgb(kVoteGrey));
    voteButton_->setUserInteractionEnabled(false);
    coinLabel_->setTextColor(rgb(kVoteGrey));
}

void VoteBaseTableViewCell::showAnimation(bool animated) {
    auto finalLook = [button = voteButton_, coin = coinLabel_] {
        button->setBackgroundColor(rgb(kVoteOrange));
        button->setBorderColor(rgb(kVoteOrange));
        button->setImage(ImageResource::imageForKey("votedButton"));
        button->setTitle("");
        button->setUserInteractionEnabled(false);
        coin->setTextColor(rgb(kVoteOrange));
    };
    buttonTitle_.clear();
    if (!animated) {
        finalLook();
        return;
    }
    // The flip: a quarter turn to edge-on, the voted look, and back.
    voteButton_->setTitle("投票");
    voteButton_->setBorderColor(rgb(kVoteTeal));
    coinLabel_->setTextColor(rgb(kVoteTeal));
    std::weak_ptr<ui::Button> weak = voteButton_;
    ui::View::animate(
        0.3, [button = voteButton_] { button->setTransform(gfx::AffineTransform::scale(0.0001, 1)); },
        [weak, finalLook](bool) {
            finalLook();
            ui::View::animate(0.3, [weak] {
                if (auto button = weak.lock()) button->setTransform({});
            });
        });
}

void VoteBaseTableViewCell::setHeaderImageFromUrl(const std::string& address) {
    // A copy: the text may belong to the option's old address, replaced here.
    const std::string url = address;
    auto opt = option();
    if (opt) opt->url = base::String::make(url);
    auto& images = webimage::ImageManager::shared();
    const std::string key = images.cacheKey(url);
    auto cached = images.imageFromMemoryCache(key);
    if (!cached && images.diskImageExists(key)) cached = images.imageFromDiskCache(key);
    if (cached) {
        avatarButton_->setBackgroundImage(cached);
        return;
    }
    std::weak_ptr<VoteBaseTableViewCell> weak = std::static_pointer_cast<VoteBaseTableViewCell>(sharedView());
    images.loadImage(url, webimage::ImageManager::RetryFailed,
                     [weak, url](std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind, const std::string&) {
                         auto cell = weak.lock();
                         if (!cell) return;
                         auto current = cell->option();
                         // A reused row shows another option by now.
                         if (image && current && current->url && current->url->utf8() == url) {
                             cell->avatarButton_->setBackgroundImage(image);
                         } else {
                             cell->showLetter();
                         }
                     });
}

// ---- Hold counter

bool VoteBaseTableViewCell::timerRunning() const { return timer_ && timer_->isValid(); }

void VoteBaseTableViewCell::openTimer() {
    stopTimer();
    voteButton_->setBackgroundColor(rgb(kVoteTeal));
    voteButton_->setTitleColor(gfx::Color::whiteColor());
    countOfPerson_ = 0;
    timeInterval_ = 1.0;
    startTimer();
}

void VoteBaseTableViewCell::startTimer() {
    stopTimer();
    std::weak_ptr<VoteBaseTableViewCell> weak = std::static_pointer_cast<VoteBaseTableViewCell>(sharedView());
    // Common modes: the finger holding the button rests on the list, which runs the loop in its tracking mode.
    timer_ = base::Timer::scheduled(std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(timeInterval_)), true,
                                    [weak](base::Timer&) {
                                        if (auto cell = weak.lock()) cell->handleTimer();
                                    },
                                    base::RunLoopMode::Common);
}

void VoteBaseTableViewCell::stopTimer() {
    if (timer_ && timer_->isValid()) timer_->invalidate();
    timer_ = nullptr;
}

void VoteBaseTableViewCell::closeTimer() {
    if (!timerRunning()) return;
    stopTimer();
    voteButton_->setBackgroundColor(gfx::Color::whiteColor());
    voteButton_->setTitleColor(rgb(kVoteTeal));
    closePopView();
}

void VoteBaseTableViewCell::handleTimer() {
    showPopView();
    if (countOfPerson_ < coinNumber_) {
        ++countOfPerson_;
        const double faster = countOfPerson_ == 3 ? 0.5 : countOfPerson_ == 6 ? 0.2 : countOfPerson_ == 10 ? 0.1 : 0;
        if (faster > 0) {
            timeInterval_ = faster;
            startTimer();
        }
    }
    popLabel_->setText("+" + std::to_string(countOfPerson_));
}

void VoteBaseTableViewCell::showPopView() {
    if (!popView_) {
        popView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 93, 60});
        popView_->setBackgroundColor(gfx::Color::clearColor());
        popView_->setContents(ImageResource::imageForKey("vote_pop"));
        popLabel_ = std::make_shared<ui::Label>(gfx::Rect{6.5, 10, 80, 40});
        popLabel_->setFont(typeset::Font::boldSystemFont(16));
        popLabel_->setTextColor(rgb(0xEC6941));
        popLabel_->setTextAlignment(ui::TextAlignment::Center);
        popLabel_->setBackgroundColor(gfx::Color::clearColor());
        popView_->addSubview(popLabel_);
        // Over the list's section headers, which stand above its rows.
        popView_->setZPosition(kPopViewZ);
    }
    if (popView_->superview()) return;
    auto table = getSuperView();
    if (!table) return;
    const gfx::Rect button = voteButton_->convertRectToView(voteButton_->bounds(), table.get());
    popView_->setFrame({button.midX() - 93.0 / 2, button.minY() - 60, 93, 60});
    table->addSubview(popView_);
}

void VoteBaseTableViewCell::closePopView() {
    if (popView_ && popView_->superview()) popView_->removeFromSuperview();
}

std::shared_ptr<ui::TableView> VoteBaseTableViewCell::getSuperView() const {
    auto view = superview();
    if (view && !std::dynamic_pointer_cast<ui::TableView>(view)) view = view->superview();
    return std::dynamic_pointer_cast<ui::TableView>(view);
}

std::shared_ptr<VoteMainView> VoteBaseTableViewCell::votePage() const {
    auto table = getSuperView();
    return table ? std::dynamic_pointer_cast<VoteMainView>(table->delegate()) : nullptr;
}

// ---- Free votes

VoteFreeTableViewCell::VoteFreeTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : VoteBaseTableViewCell(style, std::move(reuseIdentifier)) {}

void VoteFreeTableViewCell::didCreate() {
    std::weak_ptr<VoteFreeTableViewCell> weak = std::static_pointer_cast<VoteFreeTableViewCell>(sharedView());
    voteButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->voteBtnClipBtnUp();
    });
}

void VoteFreeTableViewCell::voteBtnClipBtnUp() {
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->isLogined()) return;
    auto page = votePage();
    if (!page) return;
    std::weak_ptr<VoteMainView> weakPage = page;
    LiveHouseRequestManager::sendVote(page->roomId(), tag(), 1, [] {}, [weakPage](const base::Error& error) {
        auto later = weakPage.lock();
        auto d = later ? later->delegate() : nullptr;
        if (d) d->dealWithError(error);
    });
}
