#pragma once

// One row of the gift total rank block, 44 high: the place, the level badge,
// the name cut at display length 7, the coins and the coin icon, between
// two separators. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

class QVRankUserTipCell : public ui::View {
public:
    static constexpr double kHeight = 44;
    static std::shared_ptr<QVRankUserTipCell> create();
    QVRankUserTipCell();

    void setRank(std::int64_t rank);
    void setLevel(std::int64_t level);
    void setName(const std::string& name);
    void setCoins(std::int64_t coins);

    const std::shared_ptr<ui::Label>& rankLabel() const { return rankLabel_; }
    const std::shared_ptr<ui::ImageView>& levelView() const { return levelView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& coinLabel() const { return coinLabel_; }
    const std::shared_ptr<ui::ImageView>& coinIcon() const { return coinIcon_; }
    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    std::string dumpClassName() const override { return "QVRankUserTipCell"; }

private:
    void build();
    std::shared_ptr<ui::Label> rankLabel_;
    std::shared_ptr<ui::ImageView> levelView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> coinLabel_;
    std::shared_ptr<ui::ImageView> coinIcon_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> bottomLine_;
};
