#include "app/Room/Vote/VoteTitleView.h"

#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Vote/VoteMainView.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/QVImageContext.h"
#include "platform/base/String.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

const gfx::Color kVoteText = gfx::Color::fromRgb(0x414141);
const gfx::Color kVoteBorder = gfx::Color::fromRgb(0xD1D3D4);

} // namespace

VoteTitleView::VoteTitleView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    mainView_ = std::make_shared<ui::View>(gfx::Rect{6, 6, frame.width() - 12, 44});
    mainView_->setBackgroundColor(gfx::Color::whiteColor());
    mainView_->setBorderWidth(0.5);
    mainView_->setBorderColor(kVoteBorder);
    numberLabel_ = std::make_shared<ui::Label>(gfx::Rect{10, 7, 17, 30});
    numberLabel_->setFont(typeset::Font::systemFont(14));
    numberLabel_->setTextColor(kVoteText);
    statusButton_ = ui::Button::create(ui::ButtonType::Custom, {27, 13.5, 28, 17});
    statusButton_->setUserInteractionEnabled(false);
    statusButton_->titleLabel()->setFont(typeset::Font::systemFont(10));
    statusButton_->setTitleColor(gfx::Color::whiteColor());
    statusButton_->setCornerRadius(3);
    const double boxWidth = mainView_->frame().width();
    titleLabel_ = std::make_shared<ui::Label>(gfx::Rect{61, 7, boxWidth - 31 - 10 - 61, 30});
    titleLabel_->setFont(typeset::Font::systemFont(14));
    titleLabel_->setTextColor(kVoteText);
    titleLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    expandImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{boxWidth - 31, 11.5, 21, 21});
    waitingView_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray);
    waitingView_->setFrame(expandImageView_->frame());
    waitingView_->setHidesWhenStopped(true);
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(numberLabel_), std::static_pointer_cast<ui::View>(statusButton_),
          std::static_pointer_cast<ui::View>(titleLabel_), std::static_pointer_cast<ui::View>(expandImageView_)})
        mainView_->addSubview(view);
}

void VoteTitleView::didCreate() {
    // Added once owned: a view added in the constructor would not know its superview.
    addSubview(mainView_);
    addSubview(dashLinesImageView_);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<VoteTitleView> weak = std::static_pointer_cast<VoteTitleView>(sharedView());
    tap->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto header = weak.lock();
        if (header && recognizer.state() == ui::GestureRecognizerState::Ended) header->handleTapGesture();
    });
    addGestureRecognizer(tap);
}

std::string VoteTitleView::statusText() const { return statusText_; }

void VoteTitleView::setVoteStatus(const std::shared_ptr<VoteInfoObject>& vote) {
    if (!vote) return;
    std::optional<std::pair<std::string, std::uint32_t>> look;
    if (vote->status == VoteInfoObject::kStatusRunning) {
        if (!vote->isFree) look = {{"付费", 0x3CBAC1}};
        else if (vote->isVoted) look = {{"已投", 0xFCB14F}};
        else look = {{"免费", 0x3CBAC1}};
    } else if (vote->status == VoteInfoObject::kStatusEnded) {
        look = {{"结束", 0xBBBBBB}};
    }
    if (!look) return;
    statusText_ = look->first;
    statusButton_->setTitle(look->first);
    statusButton_->setBackgroundColor(gfx::Color::fromRgb(look->second));
}

void VoteTitleView::setUI(const std::shared_ptr<VoteInfoObject>& vote, std::int64_t index) {
    if (!vote) return;
    titleLabel_->setText(vote->title ? vote->title->utf8() : std::string());
    expandImageView_->setImage(ImageResource::imageForKey(isExpand_ ? "list_up" : "list_down"));
    numberLabel_->setText(std::to_string(index + 1));
    setVoteStatus(vote);
    if (dashLinesImageView_) {
        dashLinesImageView_->removeFromSuperview();
        dashLinesImageView_ = nullptr;
    }
    if (isExpand_ && !vote->items().empty()) drawDashLineImageView();
    else mainView_->setBorderColor(kVoteBorder);
    if (!isExpand_ && waitingView_->superview()) showWaitingView(false);
}

void VoteTitleView::drawDashLineImageView() {
    const double boxWidth = mainView_->frame().width();
    QVImageContext canvas({boxWidth - 1, 0.5}, false, 2);
    auto& context = canvas.context();
    context.setFillColor(gfx::Color::whiteColor());
    context.fillRect({0, 0, boxWidth - 1, 0.5});
    // Dashes one point on, one off.
    context.setFillColor(gfx::Color::fromRgb(0xDFDFDF));
    for (double x = 10; x + 1 <= boxWidth - 10; x += 2) context.fillRect({x, 0, 1, 0.5});
    auto image = canvas.image();
    dashLinesImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{6.5, mainView_->frame().maxY() - 0.5, boxWidth - 1, 0.5});
    dashLinesImageView_->setImage(image);
}

void VoteTitleView::showWaitingView(bool show) {
    if (show) {
        if (waitingView_->superview()) return;
        expandImageView_->setHidden(true);
        mainView_->addSubview(waitingView_);
        waitingView_->startAnimating();
    } else {
        if (!waitingView_->superview()) return;
        expandImageView_->setHidden(false);
        waitingView_->stopAnimating();
        waitingView_->removeFromSuperview();
    }
}

void VoteTitleView::handleTapGesture() {
    std::shared_ptr<ui::View> table = superview();
    if (table && !std::dynamic_pointer_cast<ui::TableView>(table)) table = table->superview();
    auto tableView = std::dynamic_pointer_cast<ui::TableView>(table);
    if (!tableView) return;
    auto page = std::dynamic_pointer_cast<VoteMainView>(tableView->delegate());
    if (page) page->headerTapped(*this);
}

void VoteTitleView::loadOptionData(const std::shared_ptr<VoteInfoObject>&, const std::shared_ptr<ui::TableView>&) {
    showWaitingView(true);
}
