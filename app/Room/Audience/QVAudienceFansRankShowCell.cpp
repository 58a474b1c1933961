#include "app/Room/Audience/QVAudienceFansRankShowCell.h"

#include "app/NetWork/Reachability.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Audience/QVAudienceView.h"
#include "app/Room/Audience/QVContributeRankModels.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVCharUtils.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

QV_REGISTER_CLASS(QVrankThreeCell)
QV_REGISTER_CLASS(QVAudienceFansRankShowCell)

QV_AUDIENCE_CELL(QVAudienceFansRankShowCell, 1);

namespace {

constexpr double kTitleBarHeight = 44;
const gfx::Color kRankLine = gfx::Color::fromRgb(0xF1F1F1);

std::string rankText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Sized to its text anew (a label sizes within its current frame otherwise).
gfx::Size fitted(const std::shared_ptr<ui::Label>& label) {
    label->setFrame({});
    label->sizeToFit();
    return label->frame().size;
}

std::int64_t rankNetworkStatus() {
    auto config = QVApp::sharedApp().config();
    auto monitor = config ? Reachability::reachabilityWithHostName(config->webHostName()) : nullptr;
    return monitor ? monitor->currentReachabilityStatus() : static_cast<std::int64_t>(ReachableViaWiFi);
}

} // namespace

// ---- One place

QVrankThreeCell::QVrankThreeCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseAudienceCell(style, std::move(reuseIdentifier)) {
    bottomLineView_ = std::make_shared<ui::View>();
    bottomLineView_->setBackgroundColor(kRankLine);
    numLabel_ = std::make_shared<ui::Label>();
    numLabel_->setFont(typeset::Font::systemFont(13)->withSymbolicTraits(typeset::Font::kTraitItalic));
    numLabel_->setTextColor(gfx::Color::lightGrayColor());
    faceImageView_ = QVWebImageView::create();
    faceImageView_->setCornerRadius(13);
    faceImageView_->setClipsToBounds(true);
    faceImageView_->setBackgroundColor(gfx::Color::lightGrayColor());
    titleLabel_ = std::make_shared<ui::Label>();
    priceLabel_ = std::make_shared<ui::Label>();
    priceLabel_->setFont(typeset::Font::systemFont(11));
    priceLabel_->setTextColor(gfx::Color::fromRgb(0x828282));
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
    levelMedalIcon_ = std::make_shared<ui::ImageView>();
    for (const std::shared_ptr<ui::View>& view :
         {bottomLineView_, std::static_pointer_cast<ui::View>(numLabel_), std::static_pointer_cast<ui::View>(faceImageView_),
          std::static_pointer_cast<ui::View>(titleLabel_), std::static_pointer_cast<ui::View>(priceLabel_),
          std::static_pointer_cast<ui::View>(levelMedalIcon_)})
        contentView()->addSubview(view);
}

void QVrankThreeCell::setModel(const base::ObjectPtr& model) {
    const bool known = base::as<QVNormalAllContributeRankModel>(model) || base::as<QVLiveHouseAllContributeRankItem>(model);
    model_ = known ? model : nullptr;
    setNeedsLayout();
}

void QVrankThreeCell::layoutSubviews() {
    QVBaseAudienceCell::layoutSubviews();
    const double h = contentView()->bounds().height();
    const double w = contentView()->bounds().width();
    bottomLineView_->setFrame({0, h - 0.5, w, 0.5});
    numLabel_->setText(numberStr);
    const gfx::Size number = fitted(numLabel_);
    numLabel_->setFrame({17 - number.width / 2, 15, number.width, number.height});
    faceImageView_->setHidden(false);
    faceImageView_->setImage(ImageResource::imageForKey("morenFace"));
    if (isFace) faceImageView_->setFrame({numLabel_->frame().maxX() + 10, h / 2 - 13, 26, 26});
    else faceImageView_->setFrame({numLabel_->frame().maxX(), 5, 0, 0});
    titleLabel_->setText("虚位以待");
    titleLabel_->setFont(typeset::Font::systemFont(13));
    titleLabel_->setTextColor(gfx::Color::fromRgb(0xB6B6B6));
    gfx::Size name = fitted(titleLabel_);
    titleLabel_->setFrame({faceImageView_->frame().maxX() + 10, (h - name.height) / 2, name.width, name.height});
    priceLabel_->setText("--,--,--");
    gfx::Size price = fitted(priceLabel_);
    priceLabel_->setFrame({w - 10 - price.width, (h - price.height) / 2, price.width, price.height});
    levelMedalIcon_->setImage(nullptr);

    std::string nickName;
    std::string faceUrl;
    std::int64_t level = 0;
    std::int64_t coins = 0;
    bool entry = false;
    bool ordinary = false;
    if (auto normal = base::as<QVNormalAllContributeRankModel>(model_)) {
        nickName = rankText(normal->nickName), faceUrl = rankText(normal->faceUrl), level = normal->guizuL, coins = normal->consumeCoin;
        entry = true, ordinary = true;
    } else if (auto item = base::as<QVLiveHouseAllContributeRankItem>(model_)) {
        nickName = rankText(item->nickName), faceUrl = rankText(item->faceUrl), level = item->level, coins = item->sendCoins;
        entry = true;
    }
    if (!entry) return;
    if (isFace) faceImageView_->setImageWithURL(faceUrl, ImageResource::imageForKey("morenFace"), ImageResource::imageForKey("morenFace"));
    else faceImageView_->setHidden(true);
    titleLabel_->setText(nickName);
    titleLabel_->setFont(typeset::Font::create("Helvetica", 13));
    titleLabel_->setTextColor(gfx::Color::fromRgb(0x414141));
    name = fitted(titleLabel_);
    titleLabel_->setFrame({faceImageView_->frame().maxX() + 10, (h - name.height) / 2, name.width, name.height});
    const bool noBadge = ordinary ? level < 1 : level < 0;
    auto badge = noBadge ? nullptr : LevelImageManager::getLevelImage(level, 1);
    levelMedalIcon_->setImage(badge);
    if (badge) {
        const gfx::Size size = badge->size();
        levelMedalIcon_->setFrame({titleLabel_->frame().maxX() + 4, titleLabel_->frame().maxY() - size.height - 2, size.width, size.height});
    }
    priceLabel_->setText(QVCharUtils::ChangeNumberFormat(std::to_string(coins)) + "星币");
    price = fitted(priceLabel_);
    priceLabel_->setFrame({w - 10 - price.width, (h - price.height) / 2, price.width, price.height});
}

// ---- The card

QVAudienceFansRankShowCell::QVAudienceFansRankShowCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseAudienceCell(style, std::move(reuseIdentifier)), modelArr_(base::Array::make()) {
    myTableView_ = ui::TableView::create({}, ui::TableViewStyle::Plain);
    myTableView_->setBackgroundColor(gfx::Color::clearColor());
    myTableView_->setScrollEnabled(false);
    myTableView_->setBounces(false);
    myTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentView()->addSubview(myTableView_);

    headerView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 0, 96});
    headerView_->setBackgroundColor(gfx::Color::whiteColor());
    titleView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 0, kTitleBarHeight});
    titleView_->setBackgroundColor(gfx::Color::whiteColor());
    leftView_ = std::make_shared<ui::View>();
    leftView_->setBackgroundColor(gfx::Color::fromRgb(0x0BABD1));
    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setFont(typeset::Font::systemFont(16));
    titleLabel_->setTextColor(gfx::Color::fromRgb(0x2D2D2D));
    titleLabel_->setText("本场热度");
    titleLabel_->setHidden(true);
    hotNumLabel_ = std::make_shared<ui::Label>();
    hotNumLabel_->setFont(typeset::Font::systemFont(12));
    hotNumLabel_->setTextColor(gfx::Color::lightGrayColor());
    hotNumLabel_->setHidden(true);
    titleView_->addSubview(leftView_);
    titleView_->addSubview(titleLabel_);
    titleView_->addSubview(hotNumLabel_);
    headerView_->addSubview(titleView_);
    desLabel_ = std::make_shared<ui::Label>();
    desLabel_->setFont(typeset::Font::systemFont(12));
    desLabel_->setNumberOfLines(2);
    desLabel_->setTextColor(gfx::Color::lightGrayColor());
    desLabel_->setBackgroundColor(gfx::Color::whiteColor());
    headerView_->addSubview(desLabel_);
    segView_ = std::make_shared<ui::ImageView>();
    segView_->setUserInteractionEnabled(true);
    curBtn_ = ui::Button::create(ui::ButtonType::Custom);
    curBtn_->setTitle("本场");
    curBtn_->setTag(kCurrentTag);
    allBtn_ = ui::Button::create(ui::ButtonType::Custom);
    allBtn_->setTitle("总榜");
    allBtn_->setTag(kAllTag);
    for (const auto& button : {curBtn_, allBtn_}) {
        button->titleLabel()->setFont(typeset::Font::systemFont(13));
        segView_->addSubview(button);
    }
    linView_ = std::make_shared<ui::View>();
    linView_->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
    segView_->addSubview(linView_);
    headerView_->addSubview(segView_);
    myTableView_->setTableHeaderView(headerView_);
}

void QVAudienceFansRankShowCell::didCreate() {
    auto me = std::static_pointer_cast<QVAudienceFansRankShowCell>(sharedView());
    myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    std::weak_ptr<QVAudienceFansRankShowCell> weak = me;
    for (const auto& button : {curBtn_, allBtn_}) {
        const std::int64_t tag = button->tag();
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, tag](ui::Control&) {
            if (auto cell = weak.lock()) cell->tapSeg(tag);
        });
    }
}

void QVAudienceFansRankShowCell::setModels(base::ObjectPtr models) {
    QVBaseAudienceCell::setModels(models);
    datas_ = models;
    auto list = base::as<base::Array>(models);
    auto first = list && list->count() > 0 ? list->objectAtIndex(0) : nullptr;
    if (auto board = base::as<QVLiveHouseAllContributeRankModel>(first)) {
        modelArr_ = board->rank ? board->rank : base::Array::make();
        lhModel_ = board;
        headerHeight_ = rankText(board->desc).empty() ? 74 : 106;
        titleLabel_->setText(rankText(board->title));
    } else if (base::as<QVNormalAllContributeRankModel>(first)) {
        modelArr_ = list;
    } else if (!list || list->count() == 0) {
        // Nothing, or an emptied board.
        modelArr_ = base::Array::make();
    }
    myTableView_->reloadData();
    setNeedsLayout();
}

void QVAudienceFansRankShowCell::setHotStr(const std::string& hot) {
    if (!liveHouseObject) return;
    liveHouseObject->hotValue = std::atoll(hot.c_str());
    hotNumLabel_->setText("(" + std::to_string(liveHouseObject->hotValue) + ")");
    fitted(hotNumLabel_);
}

bool QVAudienceFansRankShowCell::segmentAll() const {
    for (auto view = superview(); view; view = view->superview())
        if (auto page = std::dynamic_pointer_cast<QVAudienceView>(view)) return page->isALLSeg();
    return false;
}

void QVAudienceFansRankShowCell::layoutSubviews() {
    QVBaseAudienceCell::layoutSubviews();
    const gfx::Rect content = contentView()->bounds();
    const double W = content.width();
    auto list = base::as<base::Array>(datas_);
    auto first = list && list->count() > 0 ? list->objectAtIndex(0) : nullptr;
    double height = 74;
    double barWidth = W;
    bool hotShown = false;
    if (base::as<QVLiveHouseAllContributeRankModel>(first)) {
        height = headerHeight_, barWidth = W - 10;
    } else if (base::as<QVNormalAllContributeRankModel>(first)) {
        barWidth = W - 10, hotShown = true;
    } else {
        hotShown = liveHouseObject && liveHouseObject->roomInfoObject && liveHouseObject->roomInfoObject->type == 0;
    }
    headerView_->setFrame({0, 0, W, height});
    titleView_->setFrame({0, 0, barWidth, kTitleBarHeight});
    titleLabel_->setHidden(false);
    hotNumLabel_->setHidden(!hotShown);

    const gfx::Size title = fitted(titleLabel_);
    titleLabel_->setFrame({10, (kTitleBarHeight - title.height) / 2, title.width, title.height});
    const bool all = segmentAll();
    for (const auto& button : {curBtn_, allBtn_}) {
        const bool chosen = (button == allBtn_) == all;
        button->setBackgroundColor(chosen ? gfx::Color::fromRgb(0xF1F1F1) : gfx::Color::clearColor());
        button->setTitleColor(chosen ? gfx::Color::fromRgb(0x2D2D2D) : gfx::Color::fromRgb(0xB6B6B6));
    }
    leftView_->setFrame({0, titleLabel_->frame().minY() - 1, 5, title.height + 1});
    const std::string desc = lhModel_ ? rankText(lhModel_->desc) : std::string();
    if (!desc.empty()) {
        desLabel_->setText(desc);
        desLabel_->setFrame({titleLabel_->frame().minX(), kTitleBarHeight, W - 20, 22});
    } else {
        desLabel_->setFrame({titleLabel_->frame().minX(), kTitleBarHeight, 0, 0});
    }
    desLabel_->setHidden(false);
    const std::int64_t hot = liveHouseObject ? liveHouseObject->hotValue : 0;
    hotNumLabel_->setText("(" + std::to_string(hot) + ")");
    const gfx::Size hotSize = fitted(hotNumLabel_);
    hotNumLabel_->setFrame({titleLabel_->frame().maxX() + 2, titleLabel_->frame().minY() + 4, hotSize.width, hotSize.height});
    myTableView_->setFrame(content);
    const double segTop = desc.empty() ? desLabel_->frame().maxY() : desLabel_->frame().maxY() + 10;
    segView_->setFrame({10, segTop, W - 20, 30});
    segView_->setImage(ImageResource::imageForKey("segBg"));
    const double S = W - 20;
    const double H = 30;
    curBtn_->setFrame({0.5, 0.5, S / 2 - 0.75, H - 1});
    allBtn_->setFrame({curBtn_->frame().maxX() + 0.5, 0.5, S / 2 - 0.75, H - 1});
    linView_->setFrame({curBtn_->frame().maxX(), 0, 0.5, H});
    myTableView_->setTableHeaderView(headerView_);
}

void QVAudienceFansRankShowCell::tapSeg(std::int64_t tag) {
    if (!liveHouseObject || rankText(liveHouseObject->anchorUserID()).empty()) return;
    const std::int64_t status = networkStatus_ ? networkStatus_() : rankNetworkStatus();
    if (status == NotReachable) {
        if (auto window = ui::Window::keyWindow()) showTimedHUD(window, true, "网络连接失败,请稍候再试");
        return;
    }
    auto d = delegate.lock();
    if (!d) return;
    d->showHUD();
    d->didTapSegementWithTag(tag);
}

int QVAudienceFansRankShowCell::numberOfRowsInSection(ui::TableView&, int) { return kPlaces; }

std::shared_ptr<ui::TableViewCell> QVAudienceFansRankShowCell::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVrankThreeCell>(table.dequeueReusableCell("QVrankThreeCell"));
    if (!cell) {
        cell = std::make_shared<QVrankThreeCell>(ui::TableViewCellStyle::Default, "QVrankThreeCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->numberStr = std::to_string(row + 1);
    cell->isFace = row < 3;
    cell->setModel(row < modelArr_->count() ? modelArr_->objectAtIndex(row) : nullptr);
    return cell;
}

std::shared_ptr<ui::View> QVAudienceFansRankShowCell::viewForFooterInSection(ui::TableView&, int) {
    auto footer = std::make_shared<ui::View>();
    footer->setBackgroundColor(kRankLine);
    return footer;
}

void QVAudienceFansRankShowCell::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= modelArr_->count()) return;
    if (auto d = delegate.lock()) d->audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(modelArr_, modelArr_->objectAtIndex(row));
}
