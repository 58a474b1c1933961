#pragma once

// The panel a live-house player shows while nobody presents: a title over up
// to four live rooms recommended for the house's anchor. A tap on a room
// hands its id and cover to `chooseRoom`. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class BaseRequest;
class QVRecommendObject;
namespace ui {
class Label;
}

class QVPlayerRecommendView : public ui::View {
public:
    static constexpr std::size_t kMaxRooms = 4;
    static constexpr double kTitleTop = 26;
    static constexpr double kTilesTop = 54;

    static std::shared_ptr<QVPlayerRecommendView> create(const gfx::Rect& frame);
    explicit QVPlayerRecommendView(const gfx::Rect& frame);
    ~QVPlayerRecommendView() override;

    // Asks the recommendations for the anchor (once per anchor while shown).
    void loadForAnchor(const std::string& anchorId);
    void setRooms(const std::vector<std::shared_ptr<QVRecommendObject>>& rooms);
    const std::vector<std::shared_ptr<QVRecommendObject>>& rooms() const { return rooms_; }
    std::function<void(const std::string& roomId, const std::string& cover)> chooseRoom;
    // The room id a recommendation's link names ("" when none).
    static std::string roomIdOfLink(const std::string& link);

    void layoutSubviews() override;
    std::string dumpClassName() const override { return "QVPlayerRecommendView"; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::vector<std::shared_ptr<ui::View>> tiles_;
    std::vector<std::shared_ptr<QVRecommendObject>> rooms_;
    std::shared_ptr<BaseRequest> request_;
    std::string anchorId_;
};
