#pragma once

// Scene-setting for the gift panel tests: a data root holding a catalogue
// made here, a signed-in user with a balance, a phone screen of a chosen
// width in an offscreen window with a host view, the virtual clock, fingers,
// and an owner that records what the panel hands it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Room/Views/PresentVerticalViewDelegate.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

class PresentCell;
class PresentCollectionContentView;

namespace gift_testing {

// One recorded send: which call, and the arguments.
struct Send {
    std::string call;  // "present", "redpacket" or "pack"
    std::string giftId;
    std::string name;
    std::int64_t count = 0;
    std::string actId;
    PresentVerticalViewDelegate::Done suc;
    PresentVerticalViewDelegate::Done fail;
};

class RecordingOwner : public PresentVerticalViewDelegate {
public:
    bool liveHouse = false;
    bool answers = true;
    std::shared_ptr<ui::View> host;
    std::vector<Send> sends;
    int recharges = 0;
    int reloads = 0;
    Done reloadSuc;
    Done reloadFail;

    bool isLiveHouse() override { return liveHouse; }
    std::shared_ptr<ui::View> suView() override { return host; }
    bool respondsTo(PresentOwnerCall call) const override { return answers && call != PresentOwnerCall::RequestAnchors; }
    void tapRechageButton() override { ++recharges; }
    void tagSendPresentButton(const std::string& id, const std::string& name, std::int64_t count, const std::string& act,
                              Done suc, Done fail) override {
        sends.push_back({"present", id, name, count, act, std::move(suc), std::move(fail)});
    }
    void tagSendRedPacketButton(const std::string& id, const std::string& name, std::int64_t count,
                                const std::string& act, Done suc, Done fail) override {
        sends.push_back({"redpacket", id, name, count, act, std::move(suc), std::move(fail)});
    }
    void tapSendPackButton(const std::string& id, const std::string& name, std::int64_t count, const std::string& act,
                           Done suc, Done fail) override {
        sends.push_back({"pack", id, name, count, act, std::move(suc), std::move(fail)});
    }
    void reloadGiftSuc(Done suc, Done fail) override {
        ++reloads;
        reloadSuc = std::move(suc);
        reloadFail = std::move(fail);
    }
};

// The catalogue as JSON text: gifts "<id>" priced as given, sections per
// show key, and count lists. Stored through the shared catalogue.
struct CatalogueGift {
    int id;
    std::int64_t price;
    int multi = 1;  // the count list; 0 for none
    bool lucky = false;
    bool weak = false;
};
void storeCatalogue(const std::vector<CatalogueGift>& gifts,
                    const std::vector<std::pair<std::string, std::vector<std::vector<int>>>>& shows,
                    const std::string& multiConf);
// "1": 1 一心一意 … 1314 一生一世 (6 entries).
std::string sixCounts();

// A phone screen `width` points wide (the panels read it at each use).
class PanelScene {
public:
    explicit PanelScene(double width = 375, double height = 667);
    ~PanelScene();
    PanelScene(const PanelScene&) = delete;
    PanelScene& operator=(const PanelScene&) = delete;

    // Runs the clock in frames for `time`.
    void run(std::chrono::milliseconds time);
    void tap(gfx::Point at);
    // A touch moved from one point to another over some frames.
    void drag(gfx::Point from, gfx::Point to, int frames = 12);
    // A view's centre in window coordinates.
    gfx::Point centerOf(const ui::View& view) const;
    void tapView(const ui::View& view) { tap(centerOf(view)); }
    // Lays the window out and lets the collection views make their cells.
    void settle();
    void setCoins(std::int64_t coins);

    base::testing::ScopedDataRoot root;
    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> host;
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();

private:
    double oldWidth_;
    double oldHeight_;
};

// The cell showing row `row` of a page (laid out first); null when none.
std::shared_ptr<PresentCell> cellAt(PresentCollectionContentView& page, int row);

} // namespace gift_testing
