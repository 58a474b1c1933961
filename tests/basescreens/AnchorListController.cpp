#include "tests/basescreens/AnchorListController.h"

#include <fmt/format.h>

#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVLoadMore.h"
#include "app/BaseUI/QVTableView.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Error.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "tests/basescreens/DemoReport.h"

namespace basescreens {

namespace {

constexpr double kAnchorsTopInset = 64;

std::string anchorText(const base::ObjectPtr& item, std::string_view key) {
    auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(item);
    auto value = dictionary ? std::dynamic_pointer_cast<base::String>(dictionary->objectForKey(key)) : nullptr;
    return value ? value->utf8() : std::string();
}

// A row: the anchor's avatar and name.
class AnchorCell : public BaseTableViewCell {
public:
    using BaseTableViewCell::BaseTableViewCell;

    void setObject(base::ObjectPtr object) override {
        BaseTableViewCell::setObject(object);
        if (!avatar_) {
            avatar_ = QVWebImageView::create({15, 10, 40, 40});
            avatar_->setCornerRadius(20);
            avatar_->setClipsToBounds(true);
            contentView()->addSubview(avatar_);
            name_ = ui::Label::create({65, 0, bounds().width() - 80, AnchorListController::kRowHeight});
            name_->setFont(typeset::Font::systemFont(15));
            name_->setTextColor(gfx::Color::fromRgb(0x333333));
            contentView()->addSubview(name_);
        }
        name_->setText(anchorText(object, "nickName"));
        avatar_->setImageWithURL(anchorText(object, "faceUrl"));
    }

private:
    std::shared_ptr<QVWebImageView> avatar_;
    std::shared_ptr<ui::Label> name_;
};

}  // namespace

AnchorListController::AnchorListController() { setTitle("主播列表"); }

void AnchorListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const gfx::Rect bounds = view()->bounds();
    table_ = QVTableView::create(bounds);
    table_->setBackgroundColor(gfx::Color::whiteColor());
    table_->setContentInset({kAnchorsTopInset, 0, 0, 0});
    table_->setContentOffset({0, -kAnchorsTopInset});
    table_->setAlwaysBounceVertical(true);
    auto self = std::dynamic_pointer_cast<AnchorListController>(this->self());
    table_->setDataSource(self);
    table_->setDelegate(self);
    table_->registerClass([](const std::string& id) { return std::make_shared<AnchorCell>(ui::TableViewCellStyle::Default, id); },
                          "anchor");
    view()->addSubview(table_);

    header_ = VUNRefreshTableHeaderView::create({0, -bounds.height(), bounds.width(), bounds.height()});
    header_->setDelegate(self);
    header_->setOffsetToRefresh(60);
    header_->setScrollViewOriginalInset(table_->contentInset());
    table_->addSubview(header_);
    header_->refreshLastUpdatedDate();

    // The base screen makes the error panel; one of our own stands in where it has none.
    if (!loadErrorView()) {
        auto panel = LoadErrorView::create({0, 0, bounds.width(), bounds.height() - kAnchorsTopInset});
        panel->setDelegate(self);
        setLoadErrorView(panel);
    }

    footer_ = QVLoadMore::create({0, 0, bounds.width(), 44});
    table_->setTableFooterView(footer_);
    load(1);
}

void AnchorListController::load(int page) {
    if (loading_) return;
    loading_ = true;
    ++requestsInFlight();
    if (page > 1) footer_->setState(QVLoadMore::kStateLoading);
    std::weak_ptr<AnchorListController> weakSelf = std::dynamic_pointer_cast<AnchorListController>(self());
    request_ = HomeRequestManager::getCategoryAnchors(
        "1", page,
        [weakSelf, page](const base::ObjectPtr& data) {
            --requestsInFlight();
            if (auto self = weakSelf.lock()) self->loaded(page, data);
        },
        [weakSelf, page](const base::Error& error) {
            --requestsInFlight();
            if (auto self = weakSelf.lock()) self->failed(page, error);
        });
}

void AnchorListController::loaded(int page, const base::ObjectPtr& data) {
    auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(data);
    auto items = dictionary ? std::dynamic_pointer_cast<base::Array>(dictionary->objectForKey("items")) : nullptr;
    auto more = dictionary ? std::dynamic_pointer_cast<base::Number>(dictionary->objectForKey("hasNext")) : nullptr;
    if (page == 1) anchors_.clear();
    if (items)
        for (const auto& item : *items) anchors_.push_back(item);
    page_ = page;
    hasNext_ = more && more->longLongValue() != 0;
    footer_->setState(hasNext_ ? QVLoadMore::kStateIdle : QVLoadMore::kStateNoMoreData);
    loadErrorView()->removeFromSuperview();
    loadErrorView()->setHidden(true);
    table_->reloadData();
    endLoad();
    report(fmt::format("anchors page {} {}", page, anchors_.size()));
}

void AnchorListController::failed(int page, const base::Error& error) {
    footer_->setState(QVLoadMore::kStateIdle);
    if (page == 1) {
        loadErrorView()->setErrorCode(error.code);
        loadErrorView()->setFrame({0, 0, view()->bounds().width(), view()->bounds().height() - kAnchorsTopInset});
        table_->addSubview(loadErrorView());
        loadErrorView()->setHidden(false);
    }
    dealWithError(&error);
    endLoad();
    report(fmt::format("anchors failed page {} code {}", page, error.code));
}

void AnchorListController::endLoad() {
    loading_ = false;
    request_.reset();
    if (refreshing_) {
        refreshing_ = false;
        header_->vunRefreshScrollViewDataSourceDidFinishedLoading(*table_);
    }
}

void AnchorListController::requestToReLoadData() {
    report("anchors retry");
    load(1);
}

int AnchorListController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(anchors_.size()); }

std::shared_ptr<ui::TableViewCell> AnchorListController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<AnchorCell>(table.dequeueReusableCell("anchor", path));
    cell->setObject(anchors_[path.row]);
    return cell;
}

void AnchorListController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    header_->vunRefreshScrollViewDidScroll(scrollView);
    // Near the end of a list that has more: the next page.
    const double bottom = scrollView.contentOffset().y + scrollView.bounds().height();
    if (!loading_ && hasNext_ && !anchors_.empty() && bottom > scrollView.contentSize().height - 44)
        load(page_ + 1);
}

void AnchorListController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    header_->vunRefreshScrollViewDidEndDragging(scrollView);
}

void AnchorListController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    header_->vunRefreshScrollViewDidEndDecelerating(scrollView);
}

void AnchorListController::vunRefreshTableHeaderDidTriggerRefresh(ui::View&) {
    refreshing_ = true;
    report("anchors refresh");
    if (loading_) return;
    load(1);
}

std::optional<std::shared_ptr<base::Date>> AnchorListController::vunRefreshTableHeaderDataSourceLastUpdated(ui::View&) {
    return base::Date::now();
}

}  // namespace basescreens
