#include "app/LiveHouse/Views/QVInformationPatronusCell.h"

#include <cstdio>
#include <numbers>

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/PatronusView.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/LayerQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/typeset/Font.h"

namespace {
constexpr std::size_t kMaxSeats = 32;
constexpr double kSeatRow = 78;
} // namespace

QVInformationPatronusCell::QVInformationPatronusCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseInformationCell(style, std::move(reuseIdentifier)) {
    dropTopBand();
    const double W = DeviceQVAdd::screenSize().width;
    const auto& card = innerView();
    blockImView_ = anchor_look::imageView("home_title_icon02");
    setOrigin(*blockImView_, {10, 15});
    card->addSubview(blockImView_);
    cribeLabel_ = anchor_look::label({right(*blockImView_) + 7, 0, 250, 16}, 16, anchor_look::hex("2d2d2d"), ui::TextAlignment::Left, true);
    setCenterY(*cribeLabel_, centerY(*blockImView_));
    cribeLabel_->setText("TA的守护神(0/32)");
    card->addSubview(cribeLabel_);

    moreBtnLabel_ = anchor_look::label({0, 0, 300, 44}, 12, anchor_look::hex("0babd1"), ui::TextAlignment::Center);
    setCenterX(*moreBtnLabel_, W / 2);
    setCenterY(*moreBtnLabel_, 1000);
    moreBtnLabel_->setUserInteractionEnabled(true);
    arrowsView_ = anchor_look::imageView("shangla");
    setCenterY(*arrowsView_, 22);
    moreBtnLabel_->addSubview(arrowsView_);
    card->addSubview(moreBtnLabel_);

    joinBtn_ = ui::Button::create(ui::ButtonType::Custom, {10, 0, W - 20, 40});
    joinBtn_->setExclusiveTouch(true);
    joinBtn_->setCornerRadius(4);
    joinBtn_->setClipsToBounds(true);
    joinBtn_->setBackgroundColor(gfx::Color::clearColor());
    joinBtn_->setBackgroundImage(ImageQVAdd::imageWithColor(anchor_look::hex("0babd1")));
    joinBtn_->setTitle(std::string("成为TA的守护神"));
    joinBtn_->titleLabel()->setFont(typeset::Font::boldSystemFont(15));
    joinBtn_->setTitleColor(gfx::Color::whiteColor());
    card->addSubview(joinBtn_);
}

gfx::Point QVInformationPatronusCell::seatOrigin(std::size_t index) const {
    const double G = PatronusView::gap();
    const double column = static_cast<double>(index % 4), row = static_cast<double>(index / 4);
    return {20 + column * (PatronusView::kSide + G), bottom(*blockImView_) + 15 + kSeatRow * row};
}

std::shared_ptr<PatronusView> QVInformationPatronusCell::seatAt(std::size_t index) {
    if (index < allPatronusArray_.size()) return allPatronusArray_[index];
    auto seat = PatronusView::create();
    innerView()->addSubview(seat);
    allPatronusArray_.push_back(seat);
    return seat;
}

void QVInformationPatronusCell::placeSeat(PatronusView& seat, std::size_t index) { setOrigin(seat, seatOrigin(index)); }

bool QVInformationPatronusCell::isPatronusForSelf() const { return QVInformationLayout::isPatronusForSelf(patronusArray_); }

void QVInformationPatronusCell::setLayout(std::shared_ptr<QVInformationLayout> layout) {
    QVBaseInformationCell::setLayout(layout);
    // The tap handlers reach the cell weakly; bound here, once the cell is owned.
    std::weak_ptr<QVInformationPatronusCell> weak = std::static_pointer_cast<QVInformationPatronusCell>(sharedView());
    if (moreBtnLabel_->gestureRecognizers().empty()) {
        moreBtnLabel_->addGestureRecognizer(initWithActionBlock<ui::TapGestureRecognizer>([weak](const base::ObjectPtr&) {
            base::DispatchQueue::main().async([weak] {
                if (auto self = weak.lock()) self->toggleShowMore();
            });
        }));
        setBlockForControlEvents(*joinBtn_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto delegate = self->delegate()) delegate->joinPatronusAction();
        });
    }
    patronusArray_ = layout && layout->patronusArray() ? *layout->patronusArray() : QVInformationLayout::PatronusList{};
    isShowMore_ = layout && layout->pLoadType() == 1;
    const std::size_t n = patronusArray_.size();
    const bool own = isPatronusForSelf();
    double lastBottom = 0;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < kMaxSeats; ++i) {
        if (i < n) {
            const auto& entry = patronusArray_[i];
            auto seat = seatAt(i);
            seat->setType(0);
            seat->avataView()->setImageWithURL(entry ? anchor_look::text(entry->faceUrl) : std::string());
            seat->nameLabel()->setText(entry ? anchor_look::text(entry->nickName) : std::string());
            seat->levelView()->setHidden(!(entry && entry->isSuper));
            const bool online = entry && entry->isOnline;
            seat->avataView()->setAlpha(online ? 1 : 0.6);
            seat->levelView()->setAlpha(online ? 1 : 0.6);
            seat->nameLabel()->setTextColor(anchor_look::hex(online ? "2d2d2d" : "828282"));
            const std::string userId = entry ? anchor_look::text(entry->userId) : std::string();
            setBlockForControlEvents(*seat, ui::ControlEvent::TouchUpInside, [weak, userId](const base::ObjectPtr&) {
                auto self = weak.lock();
                if (!self) return;
                if (auto delegate = self->delegate()) delegate->clickPatronusAction(userId);
            });
            placeSeat(*seat, i);
            lastBottom = bottom(*seat);
            drawn = i + 1;
            if (i == 7 && ((n == 8 && own) || (n >= 9 && !isShowMore_))) break;
            continue;
        }
        if (!own) {
            auto seat = seatAt(i);
            seat->setType(1);
            seat->avataView()->setImageWithURL(std::string());
            seat->avataView()->setImage(anchor_look::skin("xuweiyidai"));
            seat->nameLabel()->setText("虚位以待");
            // A reused seat leaves its guardian's dimming and badge behind.
            seat->avataView()->setAlpha(1);
            seat->levelView()->setAlpha(1);
            seat->levelView()->setHidden(true);
            seat->nameLabel()->setTextColor(anchor_look::hex("828282"));
            setBlockForControlEvents(*seat, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
                auto self = weak.lock();
                if (!self) return;
                if (auto delegate = self->delegate()) delegate->xuWeiYiDaiTapAction();
            });
            placeSeat(*seat, i);
            lastBottom = bottom(*seat);
            drawn = i + 1;
        }
        break;
    }
    // Seats past those drawn (a shorter list, a collapsed one) leave the card.
    while (allPatronusArray_.size() > drawn) {
        allPatronusArray_.back()->removeFromSuperview();
        allPatronusArray_.pop_back();
    }

    char title[64];
    std::snprintf(title, sizeof title, "TA的守护神(%zu/%zu)", n, kMaxSeats);
    cribeLabel_->setText(title);
    joinBtn_->setTitle(std::string(own ? "延长我的守护" : "成为TA的守护神"));
    if (n > 8) {
        moreBtnLabel_->setHidden(false);
        setTop(*moreBtnLabel_, lastBottom);
        setTop(*joinBtn_, bottom(*moreBtnLabel_));
        const double half = width(*moreBtnLabel_) / 2;
        if (isShowMore_) {
            moreBtnLabel_->setText("收起守护列表");
            arrowsView_->setTransform(gfx::AffineTransform::identity());
            setLeft(*arrowsView_, half + 40);
            arrowsView_->setTransform(gfx::AffineTransform::rotation(std::numbers::pi));
        } else {
            char line[64];
            std::snprintf(line, sizeof line, "查看全部%zu位守护神", n);
            moreBtnLabel_->setText(line);
            arrowsView_->setTransform(gfx::AffineTransform::identity());
            setLeft(*arrowsView_, half + 58);
        }
    } else {
        moreBtnLabel_->setHidden(true);
        setTop(*joinBtn_, lastBottom + 13);
    }
}

void QVInformationPatronusCell::toggleShowMore() {
    isShowMore_ = !isShowMore_;
    pLoadType_ = isShowMore_ ? 1 : 2;
    if (auto delegate = this->delegate()) delegate->cellDidCLickShowMorPatronusBtn(*this);
}

void QVInformationPatronusCell::buySuccessAnimate() {
    if (patronusArray_.empty()) return;
    auto user = QVApp::sharedApp().currentUser();
    const std::string me = user ? user->userIdText() : std::string();
    std::size_t index = 0;
    for (std::size_t i = 0; i < patronusArray_.size(); ++i)
        if (!me.empty() && patronusArray_[i] && anchor_look::text(patronusArray_[i]->userId) == me) index = i;
    playBaaaaaangAnimOnIndex(index);
}

void QVInformationPatronusCell::playBaaaaaangAnimOnIndex(std::size_t index) {
    if (index >= kMaxSeats || index >= allPatronusArray_.size()) return;
    auto seat = allPatronusArray_[index];
    seat->setAlpha(0);
    LayerQVAdd::setTransformScale(*seat, 5);
    ui::View::animate(0.3, 0, ui::AnimationOptions::CurveEaseIn | ui::AnimationOptions::AllowUserInteraction, [seat] {
        seat->setAlpha(1);
        LayerQVAdd::setTransformScale(*seat, 1);
    });
}
