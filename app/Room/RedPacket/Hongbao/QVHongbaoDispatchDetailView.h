#pragma once

// The grab detail of a live house's community packet: a panel that slides up
// from the bottom of the host room with the grabbers' list, whose header
// says what the user got, why the grab failed, or offers "我也抢！" when the
// user has not grabbed. A tap on the panel above the list hides it. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Room/RedPacket/Hongbao/QVGrabHongbaoResultObj.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

class QVHongBaoDetailProtocol {
public:
    virtual ~QVHongBaoDetailProtocol() = default;
    virtual void didHongbaoDetailGrabBtnClick() = 0;
};

// The list's header, one of three faces: grabbed, not grabbed, error.
class QVHongbaoGrabedInfoView : public ui::View {
public:
    static std::shared_ptr<QVHongbaoGrabedInfoView> create();
    explicit QVHongbaoGrabedInfoView(const gfx::Rect& frame);
    void updateUI(const QVGrabHongbaoResultObj& result);
    void setGrabedErrorText(const QVGrabHongbaoResultObj& result);

    const std::shared_ptr<ui::View>& grabedContentView() const { return grabedContentView_; }
    const std::shared_ptr<ui::View>& hadNotGrabContentView() const { return hadNotGrabContentView_; }
    const std::shared_ptr<ui::View>& grabedErrorContentView() const { return grabedErrorContentView_; }
    const std::shared_ptr<ui::Label>& coinsLabel() const { return coinsLabel_; }
    const std::shared_ptr<ui::Label>& grabErrorDescLabel() const { return grabErrorDescLabel_; }
    const std::shared_ptr<ui::Label>& grabedHongbaoDescLabel() const { return grabedHongbaoDescLabel_; }
    const std::shared_ptr<ui::Button>& grabBtn() const { return grabBtn_; }

private:
    void build();

    std::shared_ptr<ui::View> grabedContentView_;
    std::shared_ptr<ui::View> hadNotGrabContentView_;
    std::shared_ptr<ui::View> grabedErrorContentView_;
    std::shared_ptr<ui::Label> coinsLabel_;
    std::shared_ptr<ui::Label> grabErrorDescLabel_;
    std::shared_ptr<ui::Label> grabedHongbaoDescLabel_;
    std::shared_ptr<ui::Button> grabBtn_;
    std::shared_ptr<ui::View> splitLine_;
};

class QVHongbaoDispatchDetailCell : public ui::TableViewCell {
public:
    QVHongbaoDispatchDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void setObject(const QVHongbaoGrabedUserInfo& info);
    void layoutSubviews() override;
    const std::shared_ptr<ui::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<ui::Label>& coinsLabel() const { return coinsLabel_; }

private:
    std::shared_ptr<ui::Label> userNameLabel_;
    std::shared_ptr<ui::Label> coinsLabel_;
};

class QVHongbaoDispatchDetailView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 30;
    static constexpr const char* kCellIdentifier = "HongbaoDispatchDetailCell";

    static std::shared_ptr<QVHongbaoDispatchDetailView> create();
    explicit QVHongbaoDispatchDetailView(const gfx::Rect& frame);

    std::shared_ptr<QVHongBaoDetailProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVHongBaoDetailProtocol> delegate) { delegate_ = std::move(delegate); }
    void setDetailViewHeight(double height);
    void updateUI(const std::shared_ptr<QVGrabHongbaoResultObj>& result);
    void showDetailInView(const std::shared_ptr<ui::View>& view);
    void hideDetailView();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVHongbaoGrabedInfoView>& headerInfoView() const { return headerInfoView_; }
    const std::shared_ptr<QVGrabHongbaoResultObj>& resultObj() const { return resultObj_; }

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    std::string dumpClassName() const override { return "QVHongbaoDispatchDetailView"; }

private:
    void build();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<QVGrabHongbaoResultObj> resultObj_;
    std::shared_ptr<QVHongbaoGrabedInfoView> headerInfoView_;
    std::weak_ptr<QVHongBaoDetailProtocol> delegate_;
};
