#pragma once

// The grab detail panel: a full-screen clear layer whose list slides up from
// the bottom with the viewer's result in its header and everyone who grabbed
// below, each with the coins they got. A tap outside the list slides it out;
// the header's "我也抢！" tells the delegate. Made once by the display manager
// and reused: updateUI replaces what it shows.
//
// Sliding out happens only for a panel on screen, and only then does the
// dismiss block run, once, when the list has left; a show while it slides
// out brings it back and the block does not run. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
}
class RMGrabResponseModel;
class RMRedEnvelopeGrabedInfoView;

class RMRedEnvelopeDetailProtocol {
public:
    virtual ~RMRedEnvelopeDetailProtocol() = default;
    virtual void didHongbaoDetailGrabBtnClick() = 0;
};

class RMRedEnvelopeDetailView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kSlideDuration = 0.3;

    static std::shared_ptr<RMRedEnvelopeDetailView> create();
    RMRedEnvelopeDetailView();

    std::shared_ptr<RMRedEnvelopeDetailProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RMRedEnvelopeDetailProtocol> delegate) { delegate_ = std::move(delegate); }
    std::function<void()> detailDismissBlock;

    void setDetailViewHeight(double height);
    void showDetailInView(const std::shared_ptr<ui::View>& view);
    void hideDetailView();
    // On screen and not on its way out.
    bool isShowing() const;
    void updateUI(const std::shared_ptr<RMGrabResponseModel>& result);
    void backButtonClicked(ui::Button& button);

    const std::shared_ptr<RMGrabResponseModel>& resultObj() const { return resultObj_; }
    const std::shared_ptr<ui::TableView>& tableView();
    const std::shared_ptr<ui::Button>& backButton();
    const std::shared_ptr<RMRedEnvelopeGrabedInfoView>& headerInfoView();

    // ui::TableViewDataSource, ui::TableViewDelegate
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    std::string dumpClassName() const override { return "RMRedEnvelopeDetailView"; }

private:
    void build();

    std::weak_ptr<RMRedEnvelopeDetailProtocol> delegate_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<RMGrabResponseModel> resultObj_;
    std::shared_ptr<RMRedEnvelopeGrabedInfoView> headerInfoView_;
    bool hiding_ = false;
    // Each show or hide starts a new one: a slide-out's end that finds a
    // later one does nothing.
    std::uint64_t slideGeneration_ = 0;
};
