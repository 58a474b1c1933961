#pragma once

// The tab titles over the live-house tab pages: one cell per visible tab type,
// centred each in an even share of the bar less the right padding, a yellow
// indicator under the current title that slides and stretches while pages
// are swiped (`currentTabIndex` keeps its fraction), and a dot per type for
// unseen news. It knows the types only as numbers. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/LiveHouse/Views/QVRoomTabSegmentCell.h"

class QVRoomTabSegment : public ui::View {
public:
    static constexpr double kHeight = 35;
    static constexpr double kIndicatorHeight = 3;
    using Title = std::variant<std::string, std::shared_ptr<const typeset::AttributedString>>;

    static std::shared_ptr<QVRoomTabSegment> create(double width);
    explicit QVRoomTabSegment(double width);

    std::uint64_t tabTypes() const { return tabTypes_; }
    void setTabTypes(std::uint64_t types);
    const std::vector<std::uint64_t>& sortedTabTypes() const { return sortedTabTypes_; }
    void setSortedTabTypes(std::vector<std::uint64_t> types);
    double currentTabIndex() const { return currentTabIndex_; }
    void setCurrentTabIndex(double index);
    double paddingRight() const { return paddingRight_; }
    void setPaddingRight(double padding);
    std::function<void(std::uint64_t type)> tapAction;

    // A null title removes the entry.
    void setTitle(const std::optional<Title>& title, std::uint64_t type);
    std::string titleForTab(std::uint64_t type) const;
    bool hasNotifyOnTab(std::uint64_t type) const;
    void setShowNotify(bool show, std::uint64_t type);
    std::shared_ptr<QVRoomTabSegmentCell> tabViewForType(std::uint64_t type) const;

    const std::vector<std::shared_ptr<QVRoomTabSegmentCell>>& tabSegments() const { return tabSegments_; }

    // The geometry, apart from any view: each title centred in an even share
    // of the bar less the padding (a gap of at least 1); the highlight of each
    // cell at an index with its fraction; the indicator's centre x and width.
    static std::vector<std::pair<double, double>> cellSpans(const std::vector<double>& titleWidths, double barWidth,
                                                           double paddingRight);
    static std::vector<double> highlights(double index, std::size_t count);
    static std::pair<double, double> indicator(double index, const std::vector<double>& centers,
                                               const std::vector<double>& titleWidths);
    const std::shared_ptr<ui::View>& tabIndicatorView() const { return tabIndicatorView_; }

    std::string dumpClassName() const override { return "QVRoomTabSegment"; }

private:
    void rebuild();
    void updateTabsSegmentViews();
    void updateTabsSegmentHighlight();
    void updateTabIndicator();

    std::uint64_t tabTypes_ = 0;
    std::vector<std::uint64_t> sortedTabTypes_;
    double currentTabIndex_ = 0;
    double paddingRight_ = 0;
    std::shared_ptr<ui::View> tabIndicatorView_;
    std::vector<std::shared_ptr<QVRoomTabSegmentCell>> tabSegments_;
    std::map<std::uint64_t, Title> tabTitles_;
    std::map<std::uint64_t, bool> tabNotifys_;
};
