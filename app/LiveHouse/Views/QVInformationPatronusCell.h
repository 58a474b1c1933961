#pragma once

// The guardian row of the information page: the title with the count, one
// seat per guardian (four to a row, at most 32), the empty seat that invites
// a viewer who is not a guardian, the line that expands or collapses a list
// of more than eight, and the join button. After a purchase it plays the
// arrival on the user's seat. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/LiveHouse/Views/QVBaseInformationCell.h"
#include "app/LiveHouse/Views/QVInformationLayout.h"

class PatronusView;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class QVInformationPatronusCell : public QVBaseInformationCell {
public:
    QVInformationPatronusCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    void setLayout(std::shared_ptr<QVInformationLayout> layout) override;
    bool isPatronusForSelf() const;
    void buySuccessAnimate();
    void playBaaaaaangAnimOnIndex(std::size_t index);
    // The tap on the expand line, handled on the next turn of the main queue.
    void toggleShowMore();

    const QVInformationLayout::PatronusList& patronusArray() const { return patronusArray_; }
    const std::vector<std::shared_ptr<PatronusView>>& allPatronusArray() const { return allPatronusArray_; }
    bool isShowMore() const { return isShowMore_; }
    std::int32_t pLoadType() const { return pLoadType_; }
    const std::shared_ptr<ui::ImageView>& blockImView() const { return blockImView_; }
    const std::shared_ptr<ui::Label>& cribeLabel() const { return cribeLabel_; }
    const std::shared_ptr<ui::Label>& moreBtnLabel() const { return moreBtnLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowsView() const { return arrowsView_; }
    const std::shared_ptr<ui::Button>& joinBtn() const { return joinBtn_; }
    // Where seat i stands on the card.
    gfx::Point seatOrigin(std::size_t index) const;
    std::string dumpClassName() const override { return "QVInformationPatronusCell"; }

private:
    std::shared_ptr<PatronusView> seatAt(std::size_t index);
    void placeSeat(PatronusView& seat, std::size_t index);

    QVInformationLayout::PatronusList patronusArray_;
    std::vector<std::shared_ptr<PatronusView>> allPatronusArray_;
    bool isShowMore_ = false;
    std::int32_t pLoadType_ = 0;
    std::shared_ptr<ui::ImageView> blockImView_;
    std::shared_ptr<ui::Label> cribeLabel_;
    std::shared_ptr<ui::Label> moreBtnLabel_;
    std::shared_ptr<ui::ImageView> arrowsView_;
    std::shared_ptr<ui::Button> joinBtn_;
};
