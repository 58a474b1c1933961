#include "app/LiveHouse/Views/QVRoomTabSegment.h"

#include <algorithm>
#include <cmath>

#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Screen.h"

std::shared_ptr<QVRoomTabSegment> QVRoomTabSegment::create(double width) {
    return std::make_shared<QVRoomTabSegment>(width);
}

QVRoomTabSegment::QVRoomTabSegment(double width) : ui::View({0, 0, width, kHeight}) {
    setBackgroundColor(gfx::Color::whiteColor());
    const double hairline = 1 / std::max(1.0, ui::Screen::main().scale());
    auto line = ui::View::create({0, kHeight - hairline, width, hairline});
    line->setUserInteractionEnabled(false);
    line->setBackgroundColor(gfx::Color::fromWhite(0, 0.11));
    addSubview(line);
    tabIndicatorView_ = ui::View::create({0, kHeight - kIndicatorHeight, 10, kIndicatorHeight});
    tabIndicatorView_->setUserInteractionEnabled(false);
    tabIndicatorView_->setBackgroundColor(ColorQVAdd::colorWithHexString("ffd805").value_or(gfx::Color::whiteColor()));
    addSubview(tabIndicatorView_);
}

void QVRoomTabSegment::setTabTypes(std::uint64_t types) {
    tabTypes_ = types;
    rebuild();
}

void QVRoomTabSegment::setSortedTabTypes(std::vector<std::uint64_t> types) {
    sortedTabTypes_ = std::move(types);
    rebuild();
}

void QVRoomTabSegment::setCurrentTabIndex(double index) {
    currentTabIndex_ = index;
    updateTabsSegmentHighlight();
    updateTabIndicator();
}

void QVRoomTabSegment::setPaddingRight(double padding) {
    paddingRight_ = padding;
    updateTabsSegmentViews();
    updateTabIndicator();
}

void QVRoomTabSegment::setTitle(const std::optional<Title>& title, std::uint64_t type) {
    if (title) tabTitles_[type] = *title;
    else tabTitles_.erase(type);
    rebuild();
}

std::string QVRoomTabSegment::titleForTab(std::uint64_t type) const {
    auto found = tabTitles_.find(type);
    if (found == tabTitles_.end()) return {};
    if (auto plain = std::get_if<std::string>(&found->second)) return *plain;
    const auto& attributed = std::get<std::shared_ptr<const typeset::AttributedString>>(found->second);
    return attributed ? attributed->string() : std::string();
}

bool QVRoomTabSegment::hasNotifyOnTab(std::uint64_t type) const {
    auto found = tabNotifys_.find(type);
    return found != tabNotifys_.end() && found->second;
}

void QVRoomTabSegment::setShowNotify(bool show, std::uint64_t type) {
    tabNotifys_[type] = show;
    for (const auto& cell : tabSegments_)
        if (cell->type() == type) cell->setNotifyPointVisible(show);
}

std::shared_ptr<QVRoomTabSegmentCell> QVRoomTabSegment::tabViewForType(std::uint64_t type) const {
    for (const auto& cell : tabSegments_)
        if (cell->superview() && cell->type() == type) return cell;
    return nullptr;
}

void QVRoomTabSegment::rebuild() {
    updateTabsSegmentViews();
    updateTabsSegmentHighlight();
    updateTabIndicator();
}

void QVRoomTabSegment::updateTabsSegmentViews() {
    auto pool = std::move(tabSegments_);
    tabSegments_.clear();
    for (const auto& old : pool) old->removeFromSuperview();
    std::weak_ptr<QVRoomTabSegment> weak = std::static_pointer_cast<QVRoomTabSegment>(shared_from_this());
    std::size_t next = 0;
    for (auto type : sortedTabTypes_) {
        if (!(tabTypes_ & type)) continue;
        std::shared_ptr<QVRoomTabSegmentCell> cell;
        if (next < pool.size()) {
            cell = pool[next++];
        } else {
            cell = QVRoomTabSegmentCell::create({});
            cell->tapAction = [weak](QVRoomTabSegmentCell& tapped) {
                auto bar = weak.lock();
                if (bar && bar->tapAction) bar->tapAction(tapped.type());
            };
        }
        tabSegments_.push_back(cell);
        addSubview(cell);
        cell->setType(type);
        auto title = tabTitles_.find(type);
        if (title == tabTitles_.end()) cell->setTitle(std::nullopt);
        else if (auto plain = std::get_if<std::string>(&title->second)) cell->setTitle(*plain);
        else cell->setAttributedTitle(std::get<std::shared_ptr<const typeset::AttributedString>>(title->second));
        cell->setNotifyPointVisible(hasNotifyOnTab(type));
    }
    std::vector<double> widths;
    for (const auto& cell : tabSegments_) widths.push_back(cell->titleWidth());
    const auto spans = cellSpans(widths, bounds().size.width, paddingRight_);
    for (std::size_t i = 0; i < tabSegments_.size(); ++i)
        tabSegments_[i]->setFrame({spans[i].first, 0, spans[i].second, kHeight});
}

std::vector<std::pair<double, double>> QVRoomTabSegment::cellSpans(const std::vector<double>& titleWidths,
                                                                  double barWidth, double paddingRight) {
    std::vector<std::pair<double, double>> spans;
    if (titleWidths.empty()) return spans;
    double titles = 0;
    for (double width : titleWidths) titles += width;
    const double count = static_cast<double>(titleWidths.size());
    const double gap = std::max(1.0, (barWidth - titles - paddingRight) / (count + 1));
    double x = gap / 2;
    for (double width : titleWidths) {
        spans.emplace_back(std::round(x), std::round(gap + width));
        x += gap + width;
    }
    return spans;
}

std::vector<double> QVRoomTabSegment::highlights(double a, std::size_t count) {
    std::vector<double> alphas(count, 0);
    const double r = std::round(a);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i);
        if (std::abs(a - r) <= 0.01) {
            alphas[i] = at == r ? 1 : 0;
        } else if (std::abs(at - a) < 1) {
            const double fraction = a - std::floor(a);
            alphas[i] = at <= a ? 1 - fraction : fraction;
        }
    }
    return alphas;
}

std::pair<double, double> QVRoomTabSegment::indicator(double index, const std::vector<double>& centers,
                                                      const std::vector<double>& titleWidths) {
    if (centers.empty()) return {0, 0};
    const double last = static_cast<double>(centers.size() - 1);
    const double e = std::clamp(index, 0.0, last);
    const double f = std::round(e);
    if (std::abs(e - f) < 0.01) {
        const auto at = static_cast<std::size_t>(f);
        return {centers[at], titleWidths[at]};
    }
    const auto l = static_cast<std::size_t>(std::floor(e));
    const double d = e - std::floor(e);
    return {centers[l] + d * (centers[l + 1] - centers[l]), (1 - d) * titleWidths[l] + d * titleWidths[l + 1]};
}

void QVRoomTabSegment::updateTabsSegmentHighlight() {
    if (tabSegments_.empty()) return;
    const auto alphas = highlights(currentTabIndex_, tabSegments_.size());
    for (std::size_t i = 0; i < tabSegments_.size(); ++i) tabSegments_[i]->setHighlightAlpha(alphas[i]);
    bringSubviewToFront(tabIndicatorView_);
}

void QVRoomTabSegment::updateTabIndicator() {
    if (tabSegments_.empty()) {
        tabIndicatorView_->setHidden(true);
        return;
    }
    tabIndicatorView_->setHidden(false);
    std::vector<double> centers, widths;
    for (const auto& cell : tabSegments_) {
        centers.push_back(cell->frame().midX());
        widths.push_back(cell->titleWidth());
    }
    const auto [centerX, width] = indicator(currentTabIndex_, centers, widths);
    auto frame = tabIndicatorView_->frame();
    frame.size.width = width;
    frame.origin.x = centerX - width / 2;
    tabIndicatorView_->setFrame(frame);
}
