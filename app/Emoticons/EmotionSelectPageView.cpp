#include "app/Emoticons/EmotionSelectPageView.h"

#include <algorithm>
#include <cmath>

#include "app/Emoticons/EmotionCell.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Ascii.h"
#include "platform/ui/ImageView.h"

namespace {

bool emotionPageNameLess(const EmoticonEntry& a, const EmoticonEntry& b) {
    return std::lexicographical_compare(a.imageName.begin(), a.imageName.end(), b.imageName.begin(),
                                        b.imageName.end(), [](char x, char y) {
                                            return static_cast<unsigned char>(base::asciiLower(x)) <
                                                   static_cast<unsigned char>(base::asciiLower(y));
                                        });
}

} // namespace

std::shared_ptr<EmotionSelectPageView> EmotionSelectPageView::create(
    const gfx::Rect& frame, std::shared_ptr<const std::vector<EmoticonEntry>> emotions) {
    return std::make_shared<EmotionSelectPageView>(frame, std::move(emotions));
}

EmotionSelectPageView::EmotionSelectPageView(const gfx::Rect& frame,
                                             std::shared_ptr<const std::vector<EmoticonEntry>> emotions)
    : ui::ScrollView(frame) {
    setBackgroundColor(gfx::Color::clearColor());
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setScrollEnabled(true);
    setScrollsToTop(false);
    if (emotions) emotions_ = *emotions;
    std::stable_sort(emotions_.begin(), emotions_.end(), emotionPageNameLess);
}

std::int32_t EmotionSelectPageView::layoutEmotions() {
    for (const auto& cell : cells_) cell->removeFromSuperview();
    cells_.clear();
    const double w = bounds().width(), h = bounds().height();
    const auto cw = static_cast<double>(static_cast<float>(w / kColumns));
    const auto ch = static_cast<double>(static_cast<float>(h * 0.25));
    const std::size_t perPage = static_cast<std::size_t>(kColumns * kRows);
    // Every emoticon and the delete key after them.
    const std::size_t keys = emotions_.size() + 1;
    const std::size_t pages = (keys + perPage - 1) / perPage;
    setContentSize({static_cast<double>(pages) * std::trunc(w), h});
    setContentOffset({0, 0});
    setPagingEnabled(true);

    auto place = [&](std::size_t index, const std::string& code, const std::string& image) {
        const std::size_t page = index / perPage, row = (index % perPage) / kColumns, column = index % kColumns;
        auto cell = EmotionCell::create(
            {static_cast<double>(column) * cw + static_cast<double>(page) * w, static_cast<double>(row) * ch, cw, ch});
        cell->setEmotionCellDelegate(delegate_);
        cell->setEmotionString(code);
        cell->icon()->setImage(ImageResource::imageForKey(image));
        addSubview(cell);
        cells_.push_back(std::move(cell));
    };
    for (std::size_t i = 0; i < emotions_.size(); ++i) place(i, emotions_[i].code, emotions_[i].imageName);
    place(emotions_.size(), std::string(EmoticonTables::kDeleteCode), std::string(EmoticonTables::kDeleteImage));
    return static_cast<std::int32_t>(pages);
}
