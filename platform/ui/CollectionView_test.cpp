#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

using testing::Finger;

class NumberCell : public CollectionViewCell {
public:
    int number = -1;
};

class Items : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    std::vector<std::vector<int>> sections;
    int made = 0;
    std::vector<std::string> log;
    int numberOfSectionsInCollectionView(CollectionView&) override { return int(sections.size()); }
    int numberOfItemsInSection(CollectionView&, int s) override { return int(sections[std::size_t(s)].size()); }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& p) override {
        auto cell = std::static_pointer_cast<NumberCell>(view.dequeueReusableCell("n", p));
        cell->number = sections[std::size_t(p.section)][std::size_t(p.row)];
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& view,
                                                                              const std::string& kind,
                                                                              const IndexPath& p) override {
        return view.dequeueReusableSupplementaryView(kind, "h", p);
    }
    void didHighlightItemAtIndexPath(CollectionView&, const IndexPath& p) override {
        log.push_back("highlight " + p.description());
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& p) override {
        log.push_back("select " + p.description());
    }
};

class CollectionViewTest : public ::testing::Test {
protected:
    void make(std::shared_ptr<CollectionViewFlowLayout> flow, gfx::Size size = {320, 480}) {
        layout = flow;
        window = Window::create({0, 0, size.width, size.height});
        view = CollectionView::create({0, 0, size.width, size.height}, flow);
        auto counter = items;
        view->registerClass(
            [counter] {
                ++counter->made;
                return std::make_shared<NumberCell>();
            },
            "n");
        view->registerSupplementaryClass([] { return std::make_shared<CollectionReusableView>(); },
                                         kCollectionElementKindSectionHeader, "h");
        view->setDataSource(items);
        view->setDelegate(items);
        window->addSubview(view);
        window->layoutTree();
    }
    int numberIn(const IndexPath& p) {
        auto cell = std::static_pointer_cast<NumberCell>(view->cellForItemAtIndexPath(p));
        return cell ? cell->number : -1;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Items> items = std::make_shared<Items>();
    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::shared_ptr<Window> window;
    std::shared_ptr<CollectionView> view;
};

std::vector<int> numbers(int count) {
    std::vector<int> list;
    for (int i = 0; i < count; ++i) list.push_back(i);
    return list;
}

TEST_F(CollectionViewTest, AVerticalFlowLayoutFillsLinesWithinTheSectionInsets) {
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->itemSize = {90, 100};
    flow->minimumInteritemSpacing = 10;
    flow->minimumLineSpacing = 20;
    flow->sectionInset = {10, 10, 10, 10};
    flow->headerReferenceSize = {0, 30};
    items->sections = {numbers(7), numbers(2)};
    make(flow);
    // 300 points across: three a line, spread evenly (15 between).
    auto a = [&](int s, int i) { return view->layoutAttributesForItemAtIndexPath(IndexPath::forItem(i, s))->frame; };
    EXPECT_EQ(a(0, 0), (gfx::Rect{10, 40, 90, 100}));
    EXPECT_EQ(a(0, 1), (gfx::Rect{115, 40, 90, 100}));
    EXPECT_EQ(a(0, 2), (gfx::Rect{220, 40, 90, 100}));
    EXPECT_EQ(a(0, 3), (gfx::Rect{10, 160, 90, 100}));
    EXPECT_EQ(a(0, 6).minY(), 280);
    // Section 1 starts after the bottom inset, with its header.
    auto header = flow->layoutAttributesForSupplementaryView(kCollectionElementKindSectionHeader, {1, 0});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame, (gfx::Rect{0, 390, 320, 30}));
    EXPECT_EQ(a(1, 0).minY(), 430);
    EXPECT_EQ(view->contentSize(), (gfx::Size{320, 540}));
    EXPECT_EQ(view->indexPathForItemAtPoint({130, 200}), IndexPath::forItem(4, 0));
    EXPECT_FALSE(view->indexPathForItemAtPoint({107, 200}));  // in a gap
}

TEST_F(CollectionViewTest, AHorizontalPagingFlowReusesCellsAndStopsOnPages) {
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->scrollDirection = CollectionViewScrollDirection::Horizontal;
    flow->itemSize = {320, 200};
    flow->minimumLineSpacing = 0;
    items->sections = {numbers(50)};
    make(flow, {320, 200});
    view->setPagingEnabled(true);
    EXPECT_EQ(view->contentSize(), (gfx::Size{320 * 50, 200}));
    Finger f(*window, clock);
    for (int page = 1; page <= 5; ++page) {
        f.flick({250, 100}, {150, 100}, 3);
        Finger::waitUntil(clock, [&] { return !view->isDecelerating(); });
        EXPECT_DOUBLE_EQ(view->contentOffset().x, page * 320.0);
        EXPECT_EQ(numberIn(IndexPath::forItem(page, 0)), page);
    }
    EXPECT_LE(items->made, 4);
    view->scrollToItemAtIndexPath(IndexPath::forItem(40, 0), CollectionViewScrollPosition::Left, false);
    EXPECT_DOUBLE_EQ(view->contentOffset().x, 40 * 320.0);
    EXPECT_EQ(numberIn(IndexPath::forItem(40, 0)), 40);
}

TEST_F(CollectionViewTest, BatchUpdatesMoveItemsAndABadOneReloads) {
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->itemSize = {100, 100};
    flow->minimumInteritemSpacing = 10;
    items->sections = {{10, 11, 12, 13, 14, 15}};
    make(flow);
    bool finished = false;
    view->performBatchUpdates(
        [&] {
            auto& list = items->sections[0];
            list.erase(list.begin() + 1);
            list.insert(list.begin() + 3, 99);
            view->deleteItems({IndexPath::forItem(1, 0)});
            view->insertItems({IndexPath::forItem(3, 0)});
        },
        [&](bool) { finished = true; });
    for (int i = 0; i < 6; ++i) EXPECT_EQ(numberIn(IndexPath::forItem(i, 0)), items->sections[0][std::size_t(i)]);
    Finger::wait(clock, 30);
    EXPECT_TRUE(finished);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(numberIn(IndexPath::forItem(i, 0)), items->sections[0][std::size_t(i)]);
    // Counts that do not add up: logged, reloaded, no crash.
    items->sections[0].push_back(7);
    view->deleteItems({IndexPath::forItem(0, 0)});
    EXPECT_EQ(view->numberOfItemsInSection(0), 7);
    EXPECT_EQ(numberIn(IndexPath::forItem(6, 0)), 7);
}

TEST_F(CollectionViewTest, ATapHighlightsThenSelects) {
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->itemSize = {100, 100};
    items->sections = {numbers(12)};
    make(flow);
    Finger f(*window, clock);
    gfx::Point center = view->layoutAttributesForItemAtIndexPath(IndexPath::forItem(4, 0))->frame.center();
    f.down(center);
    Finger::wait(clock, 12);  // past the content-touch delay
    EXPECT_TRUE(view->cellForItemAtIndexPath(IndexPath::forItem(4, 0))->isHighlighted());
    f.up();
    EXPECT_EQ(items->log, (std::vector<std::string>{"highlight [0, 4]", "select [0, 4]"}));
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{IndexPath::forItem(4, 0)}));
    EXPECT_TRUE(view->cellForItemAtIndexPath(IndexPath::forItem(4, 0))->isSelected());
}

} // namespace
} // namespace ui

namespace ui {
namespace {

// A custom layout: one item per 100-point step along a diagonal; flings rest on an item.
class DiagonalLayout : public CollectionViewLayout {
public:
    gfx::Size collectionViewContentSize() const override {
        int count = collectionView() ? collectionView()->numberOfItemsInSection(0) : 0;
        return {100.0 * count + 220, 100.0 * count + 380};
    }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) const override {
        std::vector<CollectionViewLayoutAttributes> found;
        for (int i = 0; collectionView() && i < collectionView()->numberOfItemsInSection(0); ++i)
            if (frameOf(i).intersects(rect)) found.push_back({IndexPath::forItem(i, 0), frameOf(i), {}, 1, 0, {}});
        return found;
    }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& p) const override {
        return CollectionViewLayoutAttributes{p, frameOf(p.item()), {}, 1, 0, {}};
    }
    gfx::Point targetContentOffsetForProposedContentOffset(gfx::Point proposed, gfx::Point) const override {
        double step = std::round(proposed.y / 100) * 100;
        return {step, step};
    }

private:
    static gfx::Rect frameOf(int i) { return {100.0 * i, 100.0 * i, 80, 80}; }
};

TEST_F(CollectionViewTest, ACustomLayoutPlacesTheItemsAndPicksWhereFlingsRest) {
    items->sections = {numbers(40)};
    layout = nullptr;
    window = Window::create({0, 0, 320, 480});
    view = CollectionView::create({0, 0, 320, 480}, std::make_shared<DiagonalLayout>());
    view->registerClass([] { return std::make_shared<NumberCell>(); }, "n");
    view->setDataSource(items);
    window->addSubview(view);
    window->layoutTree();
    EXPECT_EQ(view->contentSize(), (gfx::Size{4220, 4380}));
    EXPECT_EQ(view->cellForItemAtIndexPath(IndexPath::forItem(2, 0))->frame(), (gfx::Rect{200, 200, 80, 80}));
    EXPECT_EQ(view->indexPathsForVisibleItems().size(), 4u);  // 0...3 reach into 320 × 480
    Finger f(*window, clock);
    f.flick({200, 400}, {200, 250}, 4);
    Finger::waitUntil(clock, [&] { return !view->isDecelerating(); });
    gfx::Point offset = view->contentOffset();
    EXPECT_GT(offset.y, 100);
    EXPECT_DOUBLE_EQ(offset.y, std::round(offset.y / 100) * 100);
    EXPECT_DOUBLE_EQ(offset.x, offset.y);
    int first = int(offset.y / 100);
    EXPECT_EQ(numberIn(IndexPath::forItem(first, 0)), first);
}

} // namespace
} // namespace ui
