#include "app/Room/RedPacket/Views/RMRedEnvelopeGrabedInfoView.h"

#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/Views/RedEnvelopeLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace look = red_envelope_look;

namespace {

constexpr std::uint32_t kInfoDark = 0x2D2D2D;
constexpr std::uint32_t kInfoGold = 0xFDBC51;
constexpr std::uint32_t kInfoLevelGreen = 0x8BC44A;
constexpr const char* kShareFirstMessage = "分享链接后才能抢红包";

double infoWidth() { return ui::Screen::main().bounds().width(); }

std::string infoText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Plain substitution of "%@": a name is never a format.
std::string infoFill(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

} // namespace

std::shared_ptr<RMRedEnvelopeGrabedInfoView> RMRedEnvelopeGrabedInfoView::create() {
    auto view = std::make_shared<RMRedEnvelopeGrabedInfoView>();
    view->build();
    return view;
}

RMRedEnvelopeGrabedInfoView::RMRedEnvelopeGrabedInfoView() : ui::View({0, 0, infoWidth(), kFullHeight}) {}

void RMRedEnvelopeGrabedInfoView::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    grabedContentView();
    hongbaoBgImageView();
    hongbaoDetailInfoView();
    hongbaoDescLabel();
    coinsLabel();
    hadNotGrabContentView();
    notGrabedDescLabel();
    grabBtn();
    grabedErrorContentView();
    grabErrorDescLabel();
    grabedHongbaoDescLabel();
    splitLine();
}

const std::shared_ptr<ui::View>& RMRedEnvelopeGrabedInfoView::grabedContentView() {
    if (!grabedContentView_) {
        grabedContentView_ = ui::View::create({0, 0, infoWidth(), 150});
        addSubview(grabedContentView_);
    }
    return grabedContentView_;
}

const std::shared_ptr<ui::ImageView>& RMRedEnvelopeGrabedInfoView::hongbaoBgImageView() {
    if (!hongbaoBgImageView_) {
        hongbaoBgImageView_ = ui::ImageView::create(ImageResource::imageForKey("qianghongbao_BG"));
        hongbaoBgImageView_->setFrame({0, 0, infoWidth(), 78});
        grabedContentView()->addSubview(hongbaoBgImageView_);
    }
    return hongbaoBgImageView_;
}

const std::shared_ptr<ui::View>& RMRedEnvelopeGrabedInfoView::hongbaoDetailInfoView() {
    if (!hongbaoDetailInfoView_) {
        hongbaoDetailInfoView_ = ui::View::create({0, 78, infoWidth(), 72});
        hongbaoDetailInfoView_->setBackgroundColor(QVColorFromHex(0xE64040));
        grabedContentView()->addSubview(hongbaoDetailInfoView_);
    }
    return hongbaoDetailInfoView_;
}

const std::shared_ptr<ui::Label>& RMRedEnvelopeGrabedInfoView::hongbaoDescLabel() {
    if (!hongbaoDescLabel_) {
        const double middle = centerY(*hongbaoBgImageView());
        hongbaoDescLabel_ = look::label({0, middle - 10, infoWidth(), 20}, 16, gfx::Color::whiteColor());
        hongbaoDescLabel_->setText("好人品！您获得了");
        grabedContentView()->addSubview(hongbaoDescLabel_);
    }
    return hongbaoDescLabel_;
}

const std::shared_ptr<ui::Label>& RMRedEnvelopeGrabedInfoView::coinsLabel() {
    if (!coinsLabel_) {
        coinsLabel_ = look::label({0, 78, infoWidth(), 35}, 30, QVColorFromHex(kInfoGold));
        grabedContentView()->addSubview(coinsLabel_);
    }
    return coinsLabel_;
}

const std::shared_ptr<ui::View>& RMRedEnvelopeGrabedInfoView::hadNotGrabContentView() {
    if (!hadNotGrabContentView_) {
        hadNotGrabContentView_ = ui::View::create({0, 0, infoWidth(), 150});
        addSubview(hadNotGrabContentView_);
    }
    return hadNotGrabContentView_;
}

const std::shared_ptr<ui::Label>& RMRedEnvelopeGrabedInfoView::notGrabedDescLabel() {
    if (!notGrabedDescLabel_) {
        notGrabedDescLabel_ = look::label({0, 20, infoWidth(), 20}, 16, QVColorFromHex(kInfoDark));
        notGrabedDescLabel_->setText("我就静静地看着你们抢...");
        hadNotGrabContentView()->addSubview(notGrabedDescLabel_);
    }
    return notGrabedDescLabel_;
}

const std::shared_ptr<ui::Button>& RMRedEnvelopeGrabedInfoView::grabBtn() {
    if (!grabBtn_) {
        grabBtn_ = ui::Button::create(ui::ButtonType::Custom, {20, bottom(*notGrabedDescLabel()) + 10, infoWidth() - 40, 40});
        grabBtn_->setCornerRadius(4);
        grabBtn_->setBackgroundColor(QVColorFromHex(kInfoGold));
        grabBtn_->setTitle(std::string("我也抢！"));
        grabBtn_->setTitleColor(gfx::Color::whiteColor());
        hadNotGrabContentView()->addSubview(grabBtn_);
    }
    return grabBtn_;
}

const std::shared_ptr<ui::View>& RMRedEnvelopeGrabedInfoView::grabedErrorContentView() {
    if (!grabedErrorContentView_) {
        grabedErrorContentView_ = ui::View::create({0, 0, infoWidth(), 125});
        addSubview(grabedErrorContentView_);
    }
    return grabedErrorContentView_;
}

const std::shared_ptr<ui::Label>& RMRedEnvelopeGrabedInfoView::grabErrorDescLabel() {
    if (!grabErrorDescLabel_) {
        grabErrorDescLabel_ = look::label({10, 20, infoWidth() - 20, 30}, 18, QVColorFromHex(0x828282));
        grabedErrorContentView()->addSubview(grabErrorDescLabel_);
    }
    return grabErrorDescLabel_;
}

const std::shared_ptr<ui::Label>& RMRedEnvelopeGrabedInfoView::grabedHongbaoDescLabel() {
    if (!grabedHongbaoDescLabel_) {
        grabedHongbaoDescLabel_ = look::label({10, 0, infoWidth() - 20, 15}, 12, QVColorFromHex(kInfoDark));
        addSubview(grabedHongbaoDescLabel_);
    }
    return grabedHongbaoDescLabel_;
}

const std::shared_ptr<ui::View>& RMRedEnvelopeGrabedInfoView::splitLine() {
    if (!splitLine_) {
        splitLine_ = ui::View::create({10, 0, infoWidth() - 20, 1});
        splitLine_->setBackgroundColor(QVColorFromHex(0xE6E6E6));
        addSubview(splitLine_);
    }
    return splitLine_;
}

void RMRedEnvelopeGrabedInfoView::updateUI(const std::shared_ptr<RMGrabResponseModel>& result) {
    grabedContentView()->setHidden(true);
    hadNotGrabContentView()->setHidden(true);
    grabedErrorContentView()->setHidden(true);
    grabedHongbaoDescLabel()->setTextColor(QVColorFromHex(kInfoDark));

    const std::int64_t coins = result ? result->grabCoins : 0;
    coinsLabel()->setText(ToolsHelper::shortPrice(coins) + "星币");
    if (result) {
        std::string line = infoFill("%@发了", infoText(result->rNickName));
        line += std::to_string(result->rPart) + "个红包，共" + ToolsHelper::shortPrice(result->rCoins) + "星币";
        grabedHongbaoDescLabel()->setText(line);
    } else {
        grabedHongbaoDescLabel()->setText("");
    }

    double height = kFullHeight;
    if (coins >= 1) {
        grabedContentView()->setHidden(false);
        grabedHongbaoDescLabel()->setTextColor(gfx::Color::whiteColor());
        setTop(*grabedHongbaoDescLabel(), bottom(*coinsLabel()) + 10);
    } else if (result && result->grabStatus == RMGrabResponseModel::kNotGrabbedYet) {
        hadNotGrabContentView()->setHidden(false);
        setTop(*grabedHongbaoDescLabel(), bottom(*grabBtn()) + 15);
    } else {
        height = kReasonHeight;
        setGrabedErrorText(result);
        grabedErrorContentView()->setHidden(false);
        setTop(*grabedHongbaoDescLabel(), bottom(*grabErrorDescLabel()) + 20);
    }
    setHeight(*this, height);
    setTop(*splitLine(), height - 10);
}

void RMRedEnvelopeGrabedInfoView::setGrabedErrorText(const std::shared_ptr<RMGrabResponseModel>& result) {
    auto label = grabErrorDescLabel();
    label->setAttributedText(nullptr);
    if (!result) {
        label->setText("");
        return;
    }
    switch (result->grabStatus) {
    case RMGrabResponseModel::kExpired:
        label->setText("很遗憾，已经过期了");
        return;
    case RMGrabResponseModel::kAllGone:
        label->setText("太抢手了，红包已经抢光");
        return;
    case 2: {
        if (infoText(result->message) == kShareFirstMessage) {
            // Sharing is the condition: the server's own words say so.
            result->grabStatus = -1;
            setGrabedErrorText(result);
            return;
        }
        const std::string level = infoText(result->statusName);
        const std::string text = infoFill("活跃等级在%@以上才可以抢哦", level);
        auto attributed = typeset::AttributedString::make(
            text, typeset::TextAttributes(typeset::Font::systemFont(18), QVColorFromHex(0x828282)));
        // The level name starts at the sixth character.
        const std::size_t levelLength = base::String::make(level)->length();
        attributed->setForegroundColor({5, levelLength}, QVColorFromHex(kInfoLevelGreen));
        label->setText(text);
        label->setAttributedText(attributed);
        return;
    }
    default:
        label->setText(infoText(result->message));
        return;
    }
}
