#include "app/Room/RedPacket/Hongbao/QVHongbaoDispatchDetailView.h"

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"

namespace {

gfx::Size detailScreen() {
    const auto size = ui::Screen::main().bounds().size;
    return {std::min(size.width, size.height), std::max(size.width, size.height)};
}

std::shared_ptr<ui::Label> detailLabel(const gfx::Rect& frame, double size, std::uint32_t rgb, const std::string& text = {}) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(gfx::Color::fromRgb(rgb));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

void detailSetTop(ui::View& view, double top) {
    auto frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

} // namespace

// ---- the header

std::shared_ptr<QVHongbaoGrabedInfoView> QVHongbaoGrabedInfoView::create() {
    auto view = std::make_shared<QVHongbaoGrabedInfoView>(gfx::Rect{0, 0, detailScreen().width, 160});
    view->build();
    return view;
}

QVHongbaoGrabedInfoView::QVHongbaoGrabedInfoView(const gfx::Rect& frame) : ui::View(frame) {}

void QVHongbaoGrabedInfoView::build() {
    const double width = bounds().size.width;
    setBackgroundColor(gfx::Color::whiteColor());
    grabedContentView_ = ui::View::create({0, 0, width, 150});
    auto picture = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, width, 78});
    picture->setImage(ImageResource::imageForKey("qianghongbao_BG"));
    picture->setBackgroundColor(gfx::Color::fromRgb(0xE64040));
    auto info = ui::View::create({0, 78, width, 72});
    info->setBackgroundColor(gfx::Color::fromRgb(0xE64040));
    auto desc = detailLabel({0, 29, width, 20}, 16, 0xFFFFFF, "好人品！您获得了");
    coinsLabel_ = detailLabel({0, 78, width, 35}, 30, 0xFDBC51);
    grabedContentView_->addSubview(picture);
    grabedContentView_->addSubview(info);
    grabedContentView_->addSubview(desc);
    grabedContentView_->addSubview(coinsLabel_);
    hadNotGrabContentView_ = ui::View::create({0, 0, width, 150});
    hadNotGrabContentView_->addSubview(detailLabel({0, 20, width, 20}, 16, 0x2D2D2D, "我就静静地看着你们抢..."));
    grabBtn_ = ui::Button::create(ui::ButtonType::Custom, {20, 50, width - 40, 40});
    grabBtn_->setBackgroundColor(gfx::Color::fromRgb(0xFDBC51));
    grabBtn_->setCornerRadius(4);
    grabBtn_->setTitle("我也抢！");
    hadNotGrabContentView_->addSubview(grabBtn_);
    grabedErrorContentView_ = ui::View::create({0, 0, width, 125});
    grabErrorDescLabel_ = detailLabel({10, 20, width - 20, 30}, 18, 0x828282);
    grabedErrorContentView_->addSubview(grabErrorDescLabel_);
    grabedHongbaoDescLabel_ = detailLabel({10, 0, width - 20, 15}, 12, 0x2D2D2D);
    splitLine_ = ui::View::create({10, 0, width - 20, 1});
    splitLine_->setBackgroundColor(gfx::Color::fromRgb(0xE6E6E6));
    for (const auto& view : {grabedContentView_, hadNotGrabContentView_, grabedErrorContentView_}) addSubview(view);
    addSubview(grabedHongbaoDescLabel_);
    addSubview(splitLine_);
}

void QVHongbaoGrabedInfoView::updateUI(const QVGrabHongbaoResultObj& result) {
    grabedContentView_->setHidden(true);
    hadNotGrabContentView_->setHidden(true);
    grabedErrorContentView_->setHidden(true);
    grabedHongbaoDescLabel_->setTextColor(gfx::Color::fromRgb(0x2D2D2D));
    coinsLabel_->setText(ToolsHelper::shortPrice(result.grabedCoins) + "星币");
    grabedHongbaoDescLabel_->setText(result.senderName + "发了" + std::to_string(result.piecesCount) + "个红包，共" +
                                     ToolsHelper::shortPrice(result.allCoins) + "星币");
    auto frame = this->frame();
    if (result.grabedCoins >= 1) {
        frame.size.height = 160;
        grabedContentView_->setHidden(false);
        grabedHongbaoDescLabel_->setTextColor(gfx::Color::whiteColor());
        detailSetTop(*splitLine_, 150);
        detailSetTop(*grabedHongbaoDescLabel_, coinsLabel_->frame().maxY() + 10);
    } else if (result.type == 11) {
        frame.size.height = 160;
        hadNotGrabContentView_->setHidden(false);
        detailSetTop(*splitLine_, 150);
        detailSetTop(*grabedHongbaoDescLabel_, grabBtn_->frame().maxY() + 15);
    } else {
        setGrabedErrorText(result);
        frame.size.height = 135;
        grabedErrorContentView_->setHidden(false);
        detailSetTop(*splitLine_, 125);
        detailSetTop(*grabedHongbaoDescLabel_, grabErrorDescLabel_->frame().maxY() + 20);
    }
    setFrame(frame);
}

void QVHongbaoGrabedInfoView::setGrabedErrorText(const QVGrabHongbaoResultObj& result) {
    switch (result.type) {
    case 5: grabErrorDescLabel_->setText("很遗憾，已经过期了"); break;
    case 3: grabErrorDescLabel_->setText("太抢手了，红包已经抢光"); break;
    case 2: {
        auto text = typeset::AttributedString::make("活跃等级在" + result.statusName + "以上才可以抢哦");
        const auto level = typeset::AttributedString(result.statusName).length();
        text->setForegroundColor({5, level}, gfx::Color::fromRgb(0x8BC44A));
        grabErrorDescLabel_->setAttributedText(text);
        break;
    }
    default: grabErrorDescLabel_->setText(result.message); break;
    }
}

// ---- a grabber's row

QVHongbaoDispatchDetailCell::QVHongbaoDispatchDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    userNameLabel_ = detailLabel({0, 0, 150, 15}, 12, 0x2D2D2D);
    userNameLabel_->setTextAlignment(ui::TextAlignment::Left);
    coinsLabel_ = detailLabel({0, 0, 150, 15}, 12, 0xFDBC51);
    coinsLabel_->setTextAlignment(ui::TextAlignment::Right);
}

void QVHongbaoDispatchDetailCell::setObject(const QVHongbaoGrabedUserInfo& info) {
    if (!userNameLabel_->superview()) {
        contentView()->addSubview(userNameLabel_);
        contentView()->addSubview(coinsLabel_);
    }
    userNameLabel_->setText(info.userName);
    coinsLabel_->setText(ToolsHelper::shortPrice(info.coins) + "星币");
    setNeedsLayout();
}

void QVHongbaoDispatchDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    userNameLabel_->setFrame({20, (size.height - 15) / 2, 150, 15});
    coinsLabel_->setFrame({size.width - 20 - 150, (size.height - 15) / 2, 150, 15});
}

// ---- the panel

std::shared_ptr<QVHongbaoDispatchDetailView> QVHongbaoDispatchDetailView::create() {
    const auto screen = detailScreen();
    auto view = std::make_shared<QVHongbaoDispatchDetailView>(gfx::Rect{0, 0, screen.width, screen.height});
    view->build();
    return view;
}

QVHongbaoDispatchDetailView::QVHongbaoDispatchDetailView(const gfx::Rect& frame) : ui::View(frame) {}

void QVHongbaoDispatchDetailView::build() {
    setBackgroundColor(gfx::Color::clearColor());
    auto self = std::static_pointer_cast<QVHongbaoDispatchDetailView>(shared_from_this());
    tableView_ = ui::TableView::create(bounds());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    tableView_->setBackgroundColor(gfx::Color::whiteColor());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->registerCellClass<QVHongbaoDispatchDetailCell>(kCellIdentifier);
    addSubview(tableView_);
    headerInfoView_ = QVHongbaoGrabedInfoView::create();
    tableView_->setTableHeaderView(headerInfoView_);
    std::weak_ptr<QVHongbaoDispatchDetailView> weak = self;
    headerInfoView_->grabBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto panel = weak.lock();
        auto delegate = panel ? panel->delegate() : nullptr;
        if (delegate) delegate->didHongbaoDetailGrabBtnClick();
    });
}

void QVHongbaoDispatchDetailView::setDetailViewHeight(double height) {
    auto frame = tableView_->frame();
    frame.size.height = height;
    tableView_->setFrame(frame);
}

void QVHongbaoDispatchDetailView::updateUI(const std::shared_ptr<QVGrabHongbaoResultObj>& result) {
    resultObj_ = result;
    if (result) headerInfoView_->updateUI(*result);
    tableView_->setTableHeaderView(headerInfoView_);
    tableView_->reloadData();
}

void QVHongbaoDispatchDetailView::showDetailInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    view->addSubview(sharedView());
    const double height = bounds().size.height;
    detailSetTop(*tableView_, height);
    auto table = tableView_;
    const double listHeight = table->frame().size.height;
    ui::View::animate(0.3, [table, height, listHeight] { detailSetTop(*table, height - listHeight); });
}

void QVHongbaoDispatchDetailView::hideDetailView() {
    std::weak_ptr<QVHongbaoDispatchDetailView> weak = std::static_pointer_cast<QVHongbaoDispatchDetailView>(shared_from_this());
    auto table = tableView_;
    const double height = bounds().size.height;
    ui::View::animate(0.3, [table, height] { detailSetTop(*table, height); }, [weak](bool) {
        if (auto panel = weak.lock()) panel->removeFromSuperview();
    });
}

int QVHongbaoDispatchDetailView::numberOfRowsInSection(ui::TableView&, int) {
    return resultObj_ ? static_cast<int>(resultObj_->userList.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> QVHongbaoDispatchDetailView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVHongbaoDispatchDetailCell>(table.dequeueReusableCell(kCellIdentifier, path));
    if (!cell) cell = std::make_shared<QVHongbaoDispatchDetailCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const auto row = static_cast<std::size_t>(path.row);
    if (resultObj_ && row < resultObj_->userList.size()) cell->setObject(resultObj_->userList[row]);
    return cell;
}

void QVHongbaoDispatchDetailView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    auto offset = scrollView.contentOffset();
    if (offset.y < 0) scrollView.setContentOffset({offset.x, 0});
}

void QVHongbaoDispatchDetailView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    for (const auto& touch : touches) {
        auto view = touch ? touch->view() : nullptr;
        if (view.get() == this) {
            hideDetailView();
            return;
        }
    }
    ui::View::touchesBegan(touches, event);
}
