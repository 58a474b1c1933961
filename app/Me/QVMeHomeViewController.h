#pragma once

// The Me tab's root: a grouped table of the signed-in user's card (avatar,
// name, gender, signature), the entries to his follows, fans and browse
// history (and, for a signed-in non-anchor, the likes count), the wallet
// with his balance, and the settings. It loads the summary each time it
// appears (cancelling the load before), when the network comes back and on a
// re-tap of its tab; each answer also writes the balance into the current
// profile and the follow-list privacy into the preferences. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/BaseUI/BaseViewController.h"
#include "platform/base/Notification.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/TableView.h"

class BaseRequest;
class MeHomeModel;
class QVMeBaseCell;
class QVTableView;

class QVMeHomeViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    QVMeHomeViewController();
    ~QVMeHomeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // Asks for the summary again (the request before is not cancelled).
    virtual void refreshAction();
    // A reachability change of this screen's monitor: reload unless it says no network.
    void networkChanged(const base::Notification& notification);

    int numberOfSectionsInTableView(ui::TableView&) override { return 4; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.000000001; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // Whether section 1 carries the likes row (a summary of a signed-in non-anchor).
    bool showsLikes() const;

    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MeHomeModel>& model() const { return model_; }
    const std::shared_ptr<BaseRequest>& request() const { return request_; }
    bool notFirstLoad() const { return notFirstLoad_; }
    // Summary requests made, and how many of them a later one cancelled.
    int refreshCount() const { return refreshCount_; }
    int cancelCount() const { return cancelCount_; }

    // The settings row's screen; until the settings screen is installed the
    // row only sends its event.
    using SettingsFactory = std::function<std::shared_ptr<ui::ViewController>()>;
    static void setSettingsFactory(SettingsFactory factory);

private:
    void initialize();
    void initTableView();
    void loaded(const std::shared_ptr<MeHomeModel>& summary);
    void failed(const base::Error& error);
    void openOwnPage();

    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<MeHomeModel> model_;
    std::shared_ptr<BaseRequest> request_;
    std::shared_ptr<BaseRequest> enterRequest_;
    bool notFirstLoad_ = false;
    int refreshCount_ = 0;
    int cancelCount_ = 0;
    base::ObserverToken reachabilityToken_;
};
