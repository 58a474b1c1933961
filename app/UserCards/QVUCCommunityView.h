#pragma once

// The older card's community block: "本直播间信息" over a hairline, the
// guardian time left (hidden without one), and two round gauges, spending on
// the left and activity on the right. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/FansGroup/QVCommunityRankCircleView.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}
class QVComunityRankCircleObject;

// A 62-point gauge without the gauge's own title.
class _QVUCRoundProgressView : public QVCommunityRankCircleView {
public:
    static std::shared_ptr<_QVUCRoundProgressView> create();
    static std::shared_ptr<_QVUCRoundProgressView> create(const gfx::Rect& frame);
    explicit _QVUCRoundProgressView(const gfx::Rect& frame);
};

class QVUCCommunityView : public ui::View {
public:
    static constexpr double kHeightWithoutTime = 127;
    static constexpr double kHeightWithTime = 156;

    static std::shared_ptr<QVUCCommunityView> create(const gfx::Rect& frame);
    explicit QVUCCommunityView(const gfx::Rect& frame);

    std::shared_ptr<QVComunityRankCircleObject> consumerObject() const;
    void setConsumerObject(std::shared_ptr<QVComunityRankCircleObject> circle);
    std::shared_ptr<QVComunityRankCircleObject> activeObject() const;
    void setActiveObject(std::shared_ptr<QVComunityRankCircleObject> circle);
    const std::optional<std::string>& remainingTimeText() const { return remainingTimeText_; }
    void setRemainingTimeText(std::optional<std::string> text);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    std::shared_ptr<ui::View> lineView() const { return lineView_.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::Label> remainingTimeLabel() const { return remainingTimeLabel_.lock(); }
    std::shared_ptr<_QVUCRoundProgressView> leftProgressView() const { return leftProgressView_.lock(); }
    std::shared_ptr<_QVUCRoundProgressView> rightProgressView() const { return rightProgressView_.lock(); }

private:
    void setUp();
    std::weak_ptr<ui::View> lineView_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::Label> remainingTimeLabel_;
    std::weak_ptr<_QVUCRoundProgressView> leftProgressView_;
    std::weak_ptr<_QVUCRoundProgressView> rightProgressView_;
    std::optional<std::string> remainingTimeText_;
};
