#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Me/Moods/QVMoodsSelectView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/TimePoint.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Event.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {

std::vector<std::shared_ptr<QVMoodObject>> moods(int count) {
    std::vector<std::shared_ptr<QVMoodObject>> out;
    for (int i = 0; i < count; ++i) {
        auto mood = std::make_shared<QVMoodObject>();
        mood->moodDesc = "心情" + std::to_string(i);
        mood->moodImageKey = "mood_happy";
        mood->moodType = i + 1;
        out.push_back(mood);
    }
    return out;
}

class Picked : public MoodsCellProtocol {
public:
    void requestToSelectMood(const std::shared_ptr<QVMoodObject>& mood) override { picked.push_back(mood); }
    std::vector<std::shared_ptr<QVMoodObject>> picked;
};

TEST(QVMoodsSelectView, PagesOfEightAndTheLastPageAtTheTopLeft) {
    auto panel = QVMoodsSelectView::create();
    panel->setFrame({0, 451, 375, 216});
    EXPECT_EQ(panel->collectionView()->frame(), gfx::Rect(0, 0, 375, 216));
    const struct {
        int moods;
        int pages;
    } cases[] = {{0, 0}, {8, 1}, {9, 2}};
    for (const auto& c : cases) {
        panel->setMoodsArray(moods(c.moods));
        EXPECT_EQ(panel->numberOfItemsInSection(*panel->collectionView(), 0), c.pages) << c.moods;
    }
    auto cell = std::make_shared<MoodsCollectionViewCell>(gfx::Rect{0, 0, 375, 216});
    cell->setMoods(moods(8));
    ASSERT_EQ(cell->moodViews().size(), 8u);
    EXPECT_EQ(cell->moodViews()[0]->superview(), cell);
    EXPECT_EQ(cell->moodViews()[0]->moodImageView()->superview(), cell->moodViews()[0]);
    EXPECT_EQ(cell->moodViews()[5]->frame(), gfx::Rect(375.0 / 4, 15 + 93, 375.0 / 4, 93));
    // Reused for one mood: the others vanish.
    cell->setMoods(moods(1));
    EXPECT_EQ(cell->moodViews()[0]->frame(), gfx::Rect(0, 15, 375.0 / 4, 93));
    for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(cell->moodViews()[i]->frame(), gfx::Rect()) << i;
    // The picture is a square centred in its cell, the caption under it.
    const auto& first = *cell->moodViews()[0];
    const double side = std::min(375.0 / 4 - 10, 93.0 - 25);
    EXPECT_EQ(first.moodImageView()->frame(), gfx::Rect((375.0 / 4 - side) / 2 + 5, 5, side, side));
    EXPECT_DOUBLE_EQ(first.moodDescLabel()->frame().minY(), 5 + side + 5);
    EXPECT_EQ(first.moodDescLabel()->text(), "心情0");
}

TEST(QVMoodsSelectView, ATapSelectsADoubleTapDoesNotAndBothSpringBack) {
    auto cell = std::make_shared<MoodsCollectionViewCell>(gfx::Rect{0, 0, 375, 216});
    auto picked = std::make_shared<Picked>();
    cell->setCellDelegate(picked);
    cell->setMoods(moods(8));
    auto mood = cell->moodViews()[2];
    for (int taps : {1, 2}) {
        auto touch = std::make_shared<ui::Touch>(mood, nullptr, gfx::Point{200, 40}, base::TimePoint{}, taps);
        ui::TouchSet touches{touch};
        ui::Event event(base::TimePoint{}, touches);
        cell->touchesBegan(touches, event);
        EXPECT_EQ(mood->moodImageView()->transform(), gfx::AffineTransform::scale(0.6, 0.6)) << taps;
        cell->touchesEnded(touches, event);
        EXPECT_TRUE(mood->moodImageView()->transform().isIdentity()) << taps;
    }
    ASSERT_EQ(picked->picked.size(), 1u);
    EXPECT_EQ(picked->picked[0]->moodType, 3);
    // A gone delegate gets nothing.
    picked.reset();
    auto touch = std::make_shared<ui::Touch>(mood, nullptr, gfx::Point{200, 40}, base::TimePoint{}, 1);
    ui::Event event(base::TimePoint{}, {touch});
    cell->touchesEnded({touch}, event);
}

TEST(QVMoodObject, FromADictionaryOrAnEmptyOne) {
    QVMoodObject empty(*base::Dictionary::make());
    EXPECT_EQ(empty.moodDesc, "");
    EXPECT_EQ(empty.moodImageKey, "");
    EXPECT_EQ(empty.moodType, 0);
    QVMoodObject full(*base::Dictionary::make({{"moodDesc", base::String::make("开心")},
                                               {"moodImageName", base::String::make("mood_happy")},
                                               {"moodTag", base::Number::make(std::int64_t{3})}}));
    EXPECT_EQ(full.moodDesc, "开心");
    EXPECT_EQ(full.moodImageKey, "mood_happy");
    EXPECT_EQ(full.moodType, 3);
}

} // namespace
