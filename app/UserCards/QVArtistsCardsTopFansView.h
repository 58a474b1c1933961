#pragma once

// The artists card's top fans of this show: "本场粉丝榜" over a hairline and
// a plain table of the rows (rank, name, coins), at least five. Main thread.

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}
class QVLHFansInArtistsCardsViewModel;

class QVLHArtistsCardsFansRankCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVLHArtistsCardsFansRankCellIdentifier";
    QVLHArtistsCardsFansRankCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<QVLHFansInArtistsCardsViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<QVLHFansInArtistsCardsViewModel> viewModel);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> indexLabel() const { return indexLabel_.lock(); }
    std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_.lock(); }
    std::shared_ptr<ui::Label> coinsLabel() const { return coinsLabel_.lock(); }

private:
    std::shared_ptr<QVLHFansInArtistsCardsViewModel> viewModel_;
    std::weak_ptr<ui::Label> indexLabel_;
    std::weak_ptr<ui::Label> nameLabel_;
    std::weak_ptr<ui::Label> coinsLabel_;
};

class QVArtistsCardsTopFansView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 21;
    static constexpr double kFittingHeight = 135;

    static std::shared_ptr<QVArtistsCardsTopFansView> create(const gfx::Rect& frame);
    explicit QVArtistsCardsTopFansView(const gfx::Rect& frame);

    const std::vector<std::shared_ptr<QVLHFansInArtistsCardsViewModel>>& list() const { return list_; }
    void setList(std::vector<std::shared_ptr<QVLHFansInArtistsCardsViewModel>> list);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    std::shared_ptr<ui::View> lineView() const { return lineView_.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::TableView> listView() const { return listView_.lock(); }

private:
    void setUp();
    std::vector<std::shared_ptr<QVLHFansInArtistsCardsViewModel>> list_;
    std::weak_ptr<ui::View> lineView_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::TableView> listView_;
};
