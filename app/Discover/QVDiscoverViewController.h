#pragma once

// The Discover tab's root (tab item "发现" from the string table "QuenVar").
// Its title is a tab row of the categories that "v4/show/index" names (one
// page "推荐" when none come), above one paging page per category; a page
// loads when it is first shown, and the first carries the banner. A card of a
// living anchor opens the room through the navigator, any other the anchor's
// page; a banner's link opens through the router or the web screen. The
// search bar item turns the title into a search field over the search view
// until "取消". Base table removed; tabbarType 1. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/HomeSource/HomeBaseViewController.h"
#include "platform/ui/TextField.h"

class BaseRequest;
class DCAnchorViewModel;
class DCBannerObject;
class DCCategoryPageView;
class DCCycleBannerView;
class DCSearchView;
class QVNavTabbar;
class QVScrollView;
namespace ui {
class Button;
}

class QVDiscoverViewController : public HomeBaseViewController, public ui::TextFieldDelegate {
public:
    struct Category {
        std::string id;
        std::string name;
    };
    static constexpr const char* kDefaultCategoryName = "推荐";

    QVDiscoverViewController();
    ~QVDiscoverViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The first time: the index, then the first page.
    void viewDidAppear(bool animated) override;
    // The page on screen loads page 1 again (the index instead while it never came).
    void headerBeginRefreshing() override;
    void beginSearch() override;
    void endSearch() override;
    // What the field's return key does.
    void searchWithText(const std::string& text);
    // A card's or a row's anchor: the room when living, else the anchor's page.
    void openAnchor(const DCAnchorViewModel& model);
    void openBanner(const DCBannerObject& banner);
    void showPage(std::size_t index, bool animated);

    const std::vector<Category>& categories() const { return categories_; }
    const std::vector<std::shared_ptr<DCCategoryPageView>>& pages() const { return pages_; }
    std::size_t currentPageIndex() const { return currentPage_; }
    const std::shared_ptr<QVNavTabbar>& navTabbar() const { return navTabbar_; }
    const std::shared_ptr<QVScrollView>& pagesView() const { return pagesView_; }
    const std::shared_ptr<DCCycleBannerView>& bannerView() const { return banner_; }
    const std::shared_ptr<DCSearchView>& searchView() const { return searchView_; }
    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

    bool textFieldShouldReturn(ui::TextField& field) override;
    // The field stops at the search length (a paste past it is cut).
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Range range, const std::string& replacement) override;

private:
    class PagesDelegate;

    void loadIndex();
    void buildPages(std::vector<Category> categories, std::vector<std::shared_ptr<DCBannerObject>> banners,
                    const base::Error* indexError = nullptr);
    void pagesDidScroll();
    void pagesBeganDragging();
    void pagesCameToRest();
    void showTitleRow();
    void watchFirstScreen();

    std::vector<Category> categories_;
    std::vector<std::shared_ptr<DCCategoryPageView>> pages_;
    std::size_t currentPage_ = 0;
    std::shared_ptr<QVNavTabbar> navTabbar_;
    std::shared_ptr<QVScrollView> pagesView_;
    std::shared_ptr<PagesDelegate> pagesDelegate_;
    std::shared_ptr<DCCycleBannerView> banner_;
    std::shared_ptr<DCSearchView> searchView_;
    std::shared_ptr<ui::TextField> searchField_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<BaseRequest> indexRequest_;
    bool indexAsked_ = false;
    // Until the index has come, a pull, a re-tap or a retry asks for it again.
    bool indexLoaded_ = false;
    bool firstRowsShown_ = false;
};
