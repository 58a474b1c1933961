// The app's list stack against the toolkit's plain table, in one run: the
// 10,000 rows of the scrolling benchmark (a 60 x 60 cover and two labels per
// 80-point row, flung and dragged the same way at 60 Hz offscreen) shown
// once through a QVTableView in a BaseViewController, fed by a
// BaseTableViewDataSource subclass with BaseTableViewCell cells whose covers
// are web image views served from the warmed memory cache, a pull-to-refresh
// header attached (a refresh ends at once), and once through
// a plain table with plain cells and image views. The two alternate, four
// rounds each; each frame's main-thread time counts. Ratios: our p99 over
// the plain table's, and our p99 over 8 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/BaseTableViewDataSource.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/QVTableView.h"
#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"
#include "tests/toolkit/DemoList.h"

// A row of the app's list: the same cover, title and subtitle as the plain row.
class BenchListCoverCell : public BaseTableViewCell {
    QV_CLASS(BenchListCoverCell, BaseTableViewCell)
public:
    BenchListCoverCell(ui::TableViewCellStyle style, std::string identifier)
        : BaseTableViewCell(style, std::move(identifier)) {
        cover_ = QVWebImageView::create();
        cover_->setCornerRadius(6);
        cover_->setClipsToBounds(true);
        title_ = ui::Label::create();
        title_->setFont(typeset::Font::systemFont(15));
        subtitle_ = ui::Label::create();
        subtitle_->setFont(typeset::Font::systemFont(12));
        subtitle_->setTextColor(gfx::Color::fromRgb(0x8E8E93));
    }
    static double tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return demo::kListRowHeight; }
    static std::string coverURL(std::int64_t row) {
        return "http://covers.bench.invalid/" + std::to_string(row % demo::kCoverCount) + ".png";
    }
    void setObject(base::ObjectPtr object) override {
        BaseTableViewCell::setObject(object);
        // Added once the cell has its owner (a view added in the constructor would not know its superview).
        if (!added_) {
            added_ = true;
            for (const auto& view : {std::static_pointer_cast<ui::View>(cover_), std::static_pointer_cast<ui::View>(title_),
                                     std::static_pointer_cast<ui::View>(subtitle_)}) {
                view->setUserInteractionEnabled(false);
                contentView()->addSubview(view);
            }
        }
        auto number = base::as<base::Number>(object);
        std::int64_t row = number ? number->longLongValue() : 0;
        cover_->setImageWithURL(coverURL(row));
        title_->setText("第 " + std::to_string(row) + " 行");
        subtitle_->setText("副标题 " + std::to_string(row));
    }
    void layoutSubviews() override {
        BaseTableViewCell::layoutSubviews();
        double width = bounds().size.width;
        cover_->setFrame({15, 10, 60, 60});
        title_->setFrame({90, 16, width - 105, 22});
        subtitle_->setFrame({90, 44, width - 105, 18});
    }

private:
    std::shared_ptr<QVWebImageView> cover_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    bool added_ = false;
};
QV_REGISTER_CLASS(BenchListCoverCell)

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBenchFrames = 3000;
// Rounds alternate between the two lists, so that a busy moment of the machine falls on both.
constexpr int kBenchRounds = 4;
constexpr auto kBenchFrame = std::chrono::nanoseconds(16'666'667);

class BenchListSource : public BaseTableViewDataSource,
                        public ui::TableViewDelegate,
                        public VUNRefreshTableHeaderDelegate {
public:
    std::shared_ptr<VUNRefreshTableHeaderView> header;
    int refreshes = 0;

    BenchListSource() {
        auto section = std::make_shared<BaseTableViewSectionObject>();
        section->items().reserve(demo::kListRows);
        for (int i = 0; i < demo::kListRows; ++i) section->items().push_back(base::Number::make(std::int64_t(i)));
        sections().push_back(section);
    }
    const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView& table,
                                                             const base::ObjectPtr& object) override {
        if (base::is<base::Number>(object)) return BaseTableViewCellClass::of<BenchListCoverCell>();
        return BaseTableViewDataSource::tableViewCellClassForObject(table, object);
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        return rowHeightAtIndexPath(table, path);
    }
    void scrollViewDidScroll(ui::ScrollView& scroll) override { header->vunRefreshScrollViewDidScroll(scroll); }
    void scrollViewDidEndDragging(ui::ScrollView& scroll, bool) override {
        header->vunRefreshScrollViewDidEndDragging(scroll);
    }
    void scrollViewDidEndDecelerating(ui::ScrollView& scroll) override {
        header->vunRefreshScrollViewDidEndDecelerating(scroll);
    }
    // A refresh ends at once: the rows stay as they are.
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View& view) override {
        ++refreshes;
        if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view.superview()))
            header->vunRefreshScrollViewDataSourceDidFinishedLoading(*scroll);
    }
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return false; }
};

class BenchListScreen : public BaseViewController {
public:
    std::shared_ptr<BenchListSource> source = std::make_shared<BenchListSource>();
    std::shared_ptr<QVTableView> table;
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        table = QVTableView::create(view()->bounds());
        table->setDataSource(source);
        table->setDelegate(source);
        view()->addSubview(table);
        gfx::Rect bounds = view()->bounds();
        source->header = VUNRefreshTableHeaderView::create({0, -bounds.height(), bounds.width(), bounds.height()});
        source->header->setDelegate(source);
        source->header->setOffsetToRefresh(60);
        source->header->setScrollViewOriginalInset(table->contentInset());
        table->addSubview(source->header);
        source->header->refreshLastUpdatedDate();
    }
};

// The scrolling benchmark's gesture: a slow drag, a flick, every fourth cycle back up.
std::vector<double> benchListScroll(base::ScopedVirtualClock& clock, ui::Window& window, ui::OffscreenHost& host) {
    auto send = [&](ui::PointerEvent::Kind kind, double y) {
        ui::PointerEvent event;
        event.kind = kind;
        event.location = {180, y};
        event.timestamp = base::Clock::now();
        window.handlePointerEvent(event);
    };
    std::vector<double> frames;
    frames.reserve(kBenchFrames);
    const int cycle = 240;
    for (int frame = 0; frame < kBenchFrames; ++frame) {
        auto start = Clock::now();
        clock.advance(kBenchFrame);
        int at = frame % cycle;
        bool back = (frame / cycle) % 4 == 3;
        double from = back ? 150 : 600;
        double step = back ? 12 : -12;
        if (at == 0) send(ui::PointerEvent::Kind::Down, from);
        if (at > 0 && at <= 40) send(ui::PointerEvent::Kind::Move, from + step * at * 0.25);
        if (at > 40 && at <= 44) send(ui::PointerEvent::Kind::Move, from + step * (10 + (at - 40) * 2.5));
        if (at == 44) send(ui::PointerEvent::Kind::Up, from + step * 20);
        base::RunLoop::main().runPending();
        host.renderFrame();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return frames;
}

double benchListP99(std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    return frames[std::min(frames.size() - 1, std::size_t(double(frames.size()) * 0.99))];
}

double benchListMedian(std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    return frames[frames.size() / 2];
}

std::vector<double> benchPlainRound(base::ScopedVirtualClock& clock, const gfx::Rect& bounds) {
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto source = std::make_shared<demo::CoverList>();
    auto table = demo::makeCoverTable(bounds, source);
    window->setRootView(table);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();
    auto frames = benchListScroll(clock, *window, *host);
    std::printf("plain table: final offset %.0f\n", table->contentOffset().y);
    window->setHidden(true);
    return frames;
}

std::vector<double> benchAppRound(base::ScopedVirtualClock& clock, const gfx::Rect& bounds) {
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto screen = std::make_shared<BenchListScreen>();
    window->setRootViewController(screen);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();
    auto frames = benchListScroll(clock, *window, *host);
    std::printf("app list: final offset %.0f, cells %zu, refreshes %d\n", screen->table->contentOffset().y,
                screen->table->cellCount(), screen->source->refreshes);
    window->setRootViewController(nullptr);
    window->setHidden(true);
    return frames;
}

} // namespace

int main() {
    base::ScopedVirtualClock clock;
    gfx::Rect bounds = ui::Screen::main().bounds();
    auto& memory = webimage::ImageManager::shared().memoryCache();
    for (int i = 0; i < demo::kCoverCount; ++i) memory.setImage(BenchListCoverCell::coverURL(i), demo::coverImage(i));

    std::vector<double> plain, ours;
    std::vector<std::vector<double>> plainRounds, ourRounds;
    for (int round = 0; round < kBenchRounds; ++round) {
        auto p = benchPlainRound(clock, bounds);
        plain.insert(plain.end(), p.begin(), p.end());
        plainRounds.push_back(std::move(p));
        auto o = benchAppRound(clock, bounds);
        ours.insert(ours.end(), o.begin(), o.end());
        ourRounds.push_back(std::move(o));
    }
    double plainP99 = benchListP99(plain), oursP99 = benchListP99(ours);
    std::printf("plain table: median %.2f ms, p99 %.2f ms over %zu frames\n", benchListMedian(plain), plainP99,
                plain.size());
    std::printf("app list:    median %.2f ms, p99 %.2f ms over %zu frames\n", benchListMedian(ours), oursP99,
                ours.size());
    bench_timing::printP99Spread("plain table", plainRounds);
    bench_timing::printP99Spread("app list", ourRounds);
    std::printf("RATIO base_list_vs_plain_table %.3f\n", oursP99 / plainP99);
    std::printf("RATIO base_list_p99_vs_8ms %.3f\n", oursP99 / 8.0);
    return 0;
}
