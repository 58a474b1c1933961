#include "app/HomeSource/HomeBaseViewController.h"

#include "app/BaseUI/LoadErrorView.h"
#include "platform/base/Error.h"
#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

HomeBaseViewController::HomeBaseViewController() = default;
HomeBaseViewController::~HomeBaseViewController() = default;

void HomeBaseViewController::endSearch() { searching_ = false; }

void HomeBaseViewController::headerBeginRefreshing() {
    loadViewIfNeeded();
    if (feedListView_) feedListView_->headerBeginRefreshing();
}

void HomeBaseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The rows start below the bar, not under it.
    setEdgesForExtendedLayout(0);
    const auto& root = view();
    root->setBackgroundColor(gfx::Color::whiteColor());
    std::weak_ptr<HomeBaseViewController> weakSelf =
        std::static_pointer_cast<HomeBaseViewController>(shared_from_this());
    feedListView_ = HomeFeedListView::create(
        root->bounds(),
        [weakSelf](HomeFeedListView::Loaded done) {
            if (auto self = weakSelf.lock()) self->requestFeed(std::move(done));
        },
        [weakSelf](const HomeFeedRow& row) {
            if (auto self = weakSelf.lock()) self->didSelectFeedRow(row);
        });
    feedListView_->setLoadEnded([weakSelf](const std::optional<base::Error>& error) {
        if (auto self = weakSelf.lock()) self->feedLoadEnded(error);
    });
    root->addSubview(feedListView_);
}

void HomeBaseViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    if (feedListView_) feedListView_->setFrame(view()->bounds());
}

void HomeBaseViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (loadedOnce_ || !feedListView_) return;
    loadedOnce_ = true;
    feedListView_->requestToReLoadData();
}

void HomeBaseViewController::requestToReLoadData() {
    if (feedListView_) feedListView_->requestToReLoadData();
}

void HomeBaseViewController::feedLoadEnded(const std::optional<base::Error>& error) {
    const auto& panel = loadErrorView();
    if (!error) {
        if (panel) {
            panel->removeFromSuperview();
            panel->setHidden(true);
        }
        return;
    }
    if (panel && feedListView_) {
        // Over the rows, inside the list, so a pull can still reload.
        const auto& table = feedListView_->tableView();
        panel->setErrorCode(error->code);
        panel->setFrame({0, 0, table->bounds().width(), table->bounds().height()});
        table->addSubview(panel);
        panel->setHidden(false);
    }
    dealWithError(&*error);
}

void HomeBaseViewController::requestFeed(HomeFeedListView::Loaded done) { done({}, std::nullopt); }
