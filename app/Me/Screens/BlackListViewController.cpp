#include "app/Me/Screens/BlackListViewController.h"

#include "app/Me/Cells/SetBlackListCell.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/Me/SetBlackModel.h"
#include "app/Me/Views/MeLook.h"
#include "app/NetWork/BaseRequest.h"
#include "platform/base/Dictionary.h"
#include "platform/ui/TableView.h"

// ---- TipStatusView

std::shared_ptr<TipStatusView> TipStatusView::create(const gfx::Rect& frame) {
    auto tip = std::make_shared<TipStatusView>(frame);
    tip->addSubview(tip->titleLabel());
    return tip;
}

TipStatusView::TipStatusView(const gfx::Rect& frame) : ui::View(frame) { setHidden(true); }

const std::shared_ptr<ui::Label>& TipStatusView::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = meLabel(14, "424448");
        titleLabel_->setFrame({0, 0, frame().size.width, frame().size.height});
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    }
    return titleLabel_;
}

void TipStatusView::setTitle(const std::string& title) { titleLabel()->setText(title); }

void TipStatusView::showInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    gfx::Rect start = frame();
    start.origin.y = 64 - start.size.height;
    setFrame(start);
    view->addSubview(sharedView());
    std::weak_ptr<TipStatusView> weakSelf = std::static_pointer_cast<TipStatusView>(sharedView());
    setHidden(false);
    ui::View::animate(
        1.0, 0, ui::AnimationOptions{},
        [weakSelf] {
            auto self = weakSelf.lock();
            if (!self) return;
            gfx::Rect moved = self->frame();
            moved.origin.y += moved.size.height;
            self->setFrame(moved);
        },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock()) self->removeFromSuperview();
        });
}

// ---- BlackListViewController

std::optional<std::string> BlackListViewController::ownerId() const {
    const std::string own = signedInUserId();
    if (own.empty()) return std::nullopt;
    return own;
}

std::shared_ptr<BaseRequest> BlackListViewController::sendPage(
    const std::shared_ptr<const base::Dictionary>& parameters, PageDone done, Failed failed) {
    return QVMeRequestManager::getBlackListParam(
        parameters,
        [done = std::move(done)](const std::shared_ptr<SetBlackModel>& reply) {
            if (!reply) {
                done(std::nullopt);
                return;
            }
            Page page;
            page.hasRows = reply->sourceArray != nullptr;
            if (reply->sourceArray) page.rows.assign(reply->sourceArray->begin(), reply->sourceArray->end());
            page.pageNo = reply->pageNo;
            page.nextPageNo = reply->nextPageNo;
            page.lastPageNo = reply->lastPageNo;
            done(page);
        },
        std::move(failed));
}

std::shared_ptr<QVMeBaseCell> BlackListViewController::makeCell() { return makeMeCell<SetBlackListCell>(cellIdentifier()); }

void BlackListViewController::fillCell(QVMeBaseCell& cell, const base::ObjectPtr& row) { cell.setData(row); }

std::string BlackListViewController::userIdOf(const base::ObjectPtr& row) const {
    auto model = std::dynamic_pointer_cast<SetBlackInModel>(row);
    return model ? meText(model->userId) : std::string();
}

std::shared_ptr<TipStatusView> BlackListViewController::statusView() {
    auto tip = TipStatusView::create({0, 0, view()->bounds().size.width, 44});
    tip->setBackgroundColor(meColor("ffd855").withAlpha(0.5));
    tip->setTitle("移出黑名单成功");
    return tip;
}

void BlackListViewController::removeOutBlack(QVMeBaseCell& cell) {
    currentIndexPath_ = tableView() ? tableView()->indexPathForCell(cell) : std::nullopt;
    if (!currentIndexPath_ || static_cast<std::size_t>(currentIndexPath_->row) >= dataSource_.size()) return;
    auto row = dataSource_[static_cast<std::size_t>(currentIndexPath_->row)];
    showChrysanthemumHUD(true);
    auto parameters = base::Dictionary::make({{"userId", base::String::make(signedInUserId())},
                                              {"targetUser", base::String::make(userIdOf(row))}});
    std::weak_ptr<BlackListViewController> weakSelf =
        std::static_pointer_cast<BlackListViewController>(shared_from_this());
    QVMeRequestManager::removeOutBlackParam(
        parameters,
        [weakSelf, row] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->deleteRow(row);
            if (self->dataSource_.empty()) self->refreshAction();
            self->lastTip_ = self->statusView();
            self->lastTip_->showInView(self->view());
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->dealWithError(&error);
        });
}
