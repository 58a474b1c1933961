#include "app/Discover/QVDiscoverViewController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <unicode/utf16.h>

#include "app/BaseUI/QVScrollView.h"
#include "app/Discover/DCAnchorViewModel.h"
#include "app/Discover/DCBannerObject.h"
#include "app/Discover/DCCategoryPageView.h"
#include "app/Discover/DCCycleBannerView.h"
#include "app/Discover/DCLinkOpener.h"
#include "app/Discover/DCSearchHistory.h"
#include "app/Discover/DCSearchView.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVNavTabbar.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Host.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace {
constexpr double kTitleWidth = 240;
constexpr double kBarHeight = 44;
constexpr double kBannerAspect = 0.4;

constexpr gfx::Color kDiscoverTint = gfx::Color::fromRgb(0xFF4E7A);

std::shared_ptr<ui::Button> dcBarButton(const char* title) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 44, 30});
    button->setTitle(title);
    button->setTitleColor(kDiscoverTint);
    return button;
}
}  // namespace

// The pages' scroll events, kept apart from the base table's delegate.
class QVDiscoverViewController::PagesDelegate : public ui::ScrollViewDelegate {
public:
    explicit PagesDelegate(std::weak_ptr<QVDiscoverViewController> owner) : owner_(std::move(owner)) {}
    void scrollViewWillBeginDragging(ui::ScrollView&) override {
        if (auto owner = owner_.lock()) owner->pagesBeganDragging();
    }
    void scrollViewDidScroll(ui::ScrollView&) override {
        if (auto owner = owner_.lock()) owner->pagesDidScroll();
    }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
        if (decelerate) return;
        if (auto owner = owner_.lock()) owner->pagesCameToRest();
    }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override {
        if (auto owner = owner_.lock()) owner->pagesCameToRest();
    }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override {
        if (auto owner = owner_.lock()) owner->pagesCameToRest();
    }

private:
    std::weak_ptr<QVDiscoverViewController> owner_;
};

QVDiscoverViewController::QVDiscoverViewController() {
    const auto& item = tabBarItem();
    auto bundle = base::Bundle::main();
    item->setTitle(bundle ? bundle->localizedString("发现", "", "QuenVar") : std::string("发现"));
    item->setImage(ImageResource::QVImageNamed("TabBar_find"));
    item->setSelectedImage(ImageResource::QVImageNamed("TabBar_find_selected"));
    setTabbarType(kTabFind);
}

QVDiscoverViewController::~QVDiscoverViewController() {
    if (indexRequest_) indexRequest_->cancel();
}

void QVDiscoverViewController::viewDidLoad() {
    HomeBaseViewController::viewDidLoad();
    // The pages take the base table's place.
    if (const auto& table = tableView()) table->removeFromSuperview();
    setTableView(nullptr);
    const auto& root = view();
    auto self = std::static_pointer_cast<QVDiscoverViewController>(shared_from_this());
    std::weak_ptr<QVDiscoverViewController> weakSelf = self;

    pagesView_ = QVScrollView::create(root->bounds());
    pagesView_->setPagingEnabled(true);
    pagesView_->setShowsHorizontalScrollIndicator(false);
    pagesView_->setShowsVerticalScrollIndicator(false);
    pagesView_->setScrollsToTop(false);
    pagesView_->setDirectionalLockEnabled(true);
    pagesDelegate_ = std::make_shared<PagesDelegate>(weakSelf);
    pagesView_->setDelegate(pagesDelegate_);
    root->addSubview(pagesView_);

    // The row's white titles on the app's colour, whatever the bar's.
    navTabbar_ = QVNavTabbar::create({0, 0, kTitleWidth, kBarHeight - 10});
    navTabbar_->setBackgroundColor(kDiscoverTint);
    navTabbar_->setCornerRadius((kBarHeight - 10) / 2);
    navTabbar_->setClipsToBounds(true);
    navTabbar_->setSelectedAction([weakSelf](std::size_t index, const std::string&) {
        if (auto strong = weakSelf.lock()) strong->showPage(index, true);
    });
    searchButton_ = dcBarButton("搜索");
    searchButton_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto strong = weakSelf.lock()) strong->beginSearch();
    });
    cancelButton_ = dcBarButton("取消");
    cancelButton_->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto strong = weakSelf.lock()) strong->endSearch();
    });
    searchField_ = ui::TextField::create({0, 0, kTitleWidth, 30});
    searchField_->setPlaceholder("搜索主播昵称或ID");
    searchField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    searchField_->setBackgroundColor(gfx::Color::whiteColor());
    searchField_->setFont(typeset::Font::systemFont(14));
    searchField_->setReturnKeyType(ui::ReturnKeyType::Search);
    searchField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    showTitleRow();
}

void QVDiscoverViewController::showTitleRow() {
    const auto& item = navigationItem();
    item->setTitleView(navTabbar_);
    item->setRightBarButtonItem(ui::BarButtonItem::withCustomView(searchButton_));
}

void QVDiscoverViewController::viewDidLayoutSubviews() {
    HomeBaseViewController::viewDidLayoutSubviews();
    const auto bounds = view()->bounds();
    if (pagesView_->frame() != bounds) {
        pagesView_->setFrame(bounds);
        for (std::size_t i = 0; i < pages_.size(); ++i)
            pages_[i]->setFrame({static_cast<double>(i) * bounds.width(), 0, bounds.width(), bounds.height()});
        pagesView_->setContentSize({static_cast<double>(pages_.size()) * bounds.width(), bounds.height()});
        pagesView_->setContentOffset({static_cast<double>(currentPage_) * bounds.width(), 0});
    }
    if (searchView_) searchView_->setFrame(bounds);
}

void QVDiscoverViewController::viewDidAppear(bool animated) {
    HomeBaseViewController::viewDidAppear(animated);
    if (!indexAsked_) {
        loadIndex();
        watchFirstScreen();
    }
}

namespace {

// Pictures of the views under `view` that are in the window's bounds and still loading.
std::size_t picturesToCome(const std::shared_ptr<ui::View>& view, const gfx::Rect& screen) {
    if (view->hidden() || view->alpha() <= 0) return 0;
    const auto frame = view->convertRectToView(view->bounds(), nullptr);
    if (!frame.intersects(screen)) return 0;
    std::size_t count = 0;
    if (auto picture = std::dynamic_pointer_cast<QVWebImageView>(view); picture && picture->isLoading()) ++count;
    for (const auto& subview : view->subviews()) count += picturesToCome(subview, screen);
    return count;
}

} // namespace

void QVDiscoverViewController::watchFirstScreen() {
    // Logged for the start-up timing: the presented frame that first shows
    // the first page's rows (placeholders where pictures are still loading),
    // then the first one in which every picture on the screen has come.
    std::weak_ptr<QVDiscoverViewController> weakSelf =
        std::static_pointer_cast<QVDiscoverViewController>(shared_from_this());
    ui::Host::afterNextPresent([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        const auto page = self->pages_.empty() ? nullptr : self->pages_.front();
        auto window = page ? page->window() : nullptr;
        if (!window || page->viewModels().empty()) {
            // Until the rows come; a failed index shows its panel instead.
            if (self->indexLoaded_ || self->indexRequest_) self->watchFirstScreen();
            return;
        }
        const auto coming = picturesToCome(page, window->bounds());
        if (!self->firstRowsShown_) {
            self->firstRowsShown_ = true;
            spdlog::info("discover shows its first page, {} pictures to come", coming);
        }
        if (coming > 0) {
            self->watchFirstScreen();
            return;
        }
        spdlog::info("discover shows its first screen complete");
    });
}

void QVDiscoverViewController::loadIndex() {
    indexAsked_ = true;
    if (indexRequest_) indexRequest_->cancel();
    std::weak_ptr<QVDiscoverViewController> weakSelf =
        std::static_pointer_cast<QVDiscoverViewController>(shared_from_this());
    indexRequest_ = HomeRequestManager::sendGetHomePageEntrance(
        [weakSelf](const base::ObjectPtr& data) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->indexRequest_.reset();
            self->indexLoaded_ = true;
            std::vector<Category> categories;
            if (auto list = qv_objectForKey<base::Array>(data, "categories")) {
                for (const auto& entry : *list) {
                    auto id = stringForKey(entry, "id");
                    auto name = stringForKey(entry, "name");
                    if (id && name && !name->utf8().empty()) categories.push_back({id->utf8(), name->utf8()});
                }
            }
            self->buildPages(std::move(categories),
                             DCBannerObject::listWithJson(qv_objectForKey<base::Array>(data, "banners")));
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->indexRequest_.reset();
            if (self->indexLoaded_) {
                // The pages of the last index stay.
                self->dealWithError(&error);
                return;
            }
            self->buildPages({}, {}, &error);
            self->dealWithError(&error);
        });
}

void QVDiscoverViewController::buildPages(std::vector<Category> categories,
                                          std::vector<std::shared_ptr<DCBannerObject>> banners,
                                          const base::Error* indexError) {
    if (categories.empty()) categories.push_back({std::string(), kDefaultCategoryName});
    for (const auto& page : pages_) {
        page->cancelLoads();
        page->removeFromSuperview();
    }
    pages_.clear();
    categories_ = std::move(categories);
    const auto bounds = view()->bounds();
    std::weak_ptr<QVDiscoverViewController> weakSelf =
        std::static_pointer_cast<QVDiscoverViewController>(shared_from_this());
    DCCategoryPageView::Handlers handlers;
    handlers.selected = [weakSelf](const std::shared_ptr<DCAnchorViewModel>& model) {
        auto self = weakSelf.lock();
        if (self && model) self->openAnchor(*model);
    };
    handlers.failed = [weakSelf](const base::Error& error) {
        if (auto self = weakSelf.lock()) self->dealWithError(&error);
    };
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        auto page = DCCategoryPageView::create(
            {static_cast<double>(i) * bounds.width(), 0, bounds.width(), bounds.height()}, categories_[i].id, handlers);
        pagesView_->addSubview(page);
        pages_.push_back(page);
        titles.push_back(categories_[i].name);
    }
    pagesView_->setContentSize({static_cast<double>(pages_.size()) * bounds.width(), bounds.height()});
    currentPage_ = 0;
    pagesView_->setContentOffset({0, 0});
    navTabbar_->setItems(titles);
    banner_.reset();
    if (!banners.empty()) {
        banner_ = DCCycleBannerView::create({0, 0, bounds.width(), std::round(bounds.width() * kBannerAspect)});
        banner_->setTapped([weakSelf](const std::shared_ptr<DCBannerObject>& banner) {
            auto self = weakSelf.lock();
            if (self && banner) self->openBanner(*banner);
        });
        banner_->setBanners(std::move(banners));
        pages_.front()->setBannerView(banner_);
    }
    if (indexError) {
        pages_.front()->showIndexFailure(*indexError, [weakSelf] {
            if (auto self = weakSelf.lock(); self && !self->indexRequest_) self->loadIndex();
        });
        return;
    }
    pages_.front()->loadIfNeeded();
}

void QVDiscoverViewController::headerBeginRefreshing() {
    loadViewIfNeeded();
    if (!indexLoaded_) {
        if (!indexRequest_) loadIndex();
        return;
    }
    const auto& page = pages_[std::min(currentPage_, pages_.size() - 1)];
    if (!page->hasStartedLoading()) {
        page->loadIfNeeded();
        return;
    }
    page->headerBeginRefreshing();
}

void QVDiscoverViewController::showPage(std::size_t index, bool animated) {
    if (index >= pages_.size()) return;
    currentPage_ = index;
    const double width = pagesView_->bounds().width();
    if (navTabbar_->selectedIndex() != index) navTabbar_->setSelectedIndex(index);
    pagesView_->setContentOffset({static_cast<double>(index) * width, 0}, animated);
    pages_[index]->loadIfNeeded();
}

void QVDiscoverViewController::pagesBeganDragging() {
    if (!pages_.empty()) navTabbar_->beginUpdates();
}

void QVDiscoverViewController::pagesDidScroll() {
    const double width = pagesView_->bounds().width();
    if (navTabbar_->isUpdating() && width > 0) navTabbar_->setIndexProgress(pagesView_->contentOffset().x / width);
}

void QVDiscoverViewController::pagesCameToRest() {
    const double width = pagesView_->bounds().width();
    if (pages_.empty() || width <= 0) return;
    const auto index = static_cast<std::size_t>(
        std::clamp<long>(std::lround(pagesView_->contentOffset().x / width), 0, static_cast<long>(pages_.size()) - 1));
    if (navTabbar_->isUpdating()) {
        navTabbar_->setIndexProgress(static_cast<double>(index));
        navTabbar_->endUpdates();
    } else if (navTabbar_->selectedIndex() != index) {
        navTabbar_->setSelectedIndex(index);
    }
    currentPage_ = index;
    pages_[index]->loadIfNeeded();
}

void QVDiscoverViewController::beginSearch() {
    loadViewIfNeeded();
    if (isSearching()) return;
    HomeBaseViewController::beginSearch();
    std::weak_ptr<QVDiscoverViewController> weakSelf =
        std::static_pointer_cast<QVDiscoverViewController>(shared_from_this());
    DCSearchView::Handlers handlers;
    handlers.selected = [weakSelf](const std::shared_ptr<DCAnchorViewModel>& model) {
        auto self = weakSelf.lock();
        if (self && model) self->openAnchor(*model);
    };
    handlers.failed = [weakSelf](const base::Error& error) {
        if (auto self = weakSelf.lock()) self->dealWithError(&error);
    };
    handlers.message = [weakSelf](const std::string& text) {
        if (auto self = weakSelf.lock()) self->showTimedHUD(true, text);
    };
    handlers.historyChosen = [weakSelf](const std::string& text) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->searchField_->setText(text);
        self->searchWithText(text);
    };
    searchView_ = DCSearchView::create(view()->bounds(), std::move(handlers));
    view()->addSubview(searchView_);
    searchView_->showHistory();
    searchField_->setText("");
    const auto& item = navigationItem();
    item->setTitleView(searchField_);
    item->setRightBarButtonItem(ui::BarButtonItem::withCustomView(cancelButton_));
    searchField_->becomeFirstResponder();
}

void QVDiscoverViewController::endSearch() {
    HomeBaseViewController::endSearch();
    if (!isViewLoaded()) return;
    searchField_->resignFirstResponder();
    if (searchView_) {
        searchView_->cancelLoads();
        searchView_->removeFromSuperview();
        searchView_.reset();
    }
    showTitleRow();
}

void QVDiscoverViewController::searchWithText(const std::string& text) {
    if (!searchView_) return;
    if (searchView_->search(text)) searchField_->resignFirstResponder();
}

bool QVDiscoverViewController::textFieldShouldReturn(ui::TextField& field) {
    searchWithText(field.text());
    return false;
}

bool QVDiscoverViewController::shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                                             const std::string& replacement) {
    auto text = base::String::make(field.text())->utf16();
    const auto added = base::String::make(replacement)->utf16();
    if (!range.fitsIn(text.size())) return true;
    const std::size_t kept = text.size() - range.length;
    if (kept + added.size() <= DCSearchHistory::kMaxTextLength) return true;
    // Only as much of the new text as fits goes in, never half a surrogate pair.
    std::size_t room = kept < DCSearchHistory::kMaxTextLength ? DCSearchHistory::kMaxTextLength - kept : 0;
    if (room > 0 && U16_IS_LEAD(added[room - 1])) --room;
    if (room == 0 && range.length == 0) return false;
    text.replace(range.location, range.length, added.substr(0, room));
    field.setText(base::String::fromUtf16(text)->utf8());
    return false;
}

void QVDiscoverViewController::openAnchor(const DCAnchorViewModel& model) {
    auto navigator = QVApp::sharedApp().navigator();
    if (!navigator) return;
    if (model.isLiving() && !model.roomId().empty()) {
        navigator->navToRoomWithRoomID(model.roomId(), model.coverURL());
    } else if (!model.anchorId().empty()) {
        navigator->navToUserPage(model.anchorId());
    }
}

void QVDiscoverViewController::openBanner(const DCBannerObject& banner) { DCLinkOpener::openLink(banner.link); }
