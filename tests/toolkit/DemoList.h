#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Rect.h"
#include "platform/ui/TableView.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
}

namespace demo {

inline constexpr int kListRows = 10000;
inline constexpr double kListRowHeight = 80;
inline constexpr int kCoverCount = 500;

// Cover `index` (0...499): a picture drawn once and kept, 60 × 60 points at the screen's scale.
std::shared_ptr<gfx::Image> coverImage(int index);

// A row of the list: the cover on the left, a title over a subtitle beside it.
class CoverCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cover";
    CoverCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void show(int row);
    void layoutSubviews() override;
    const std::shared_ptr<ui::Label>& title() const { return title_; }

private:
    std::shared_ptr<ui::ImageView> cover_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    bool added_ = false;
};

// The 10,000 rows: row i shows cover i mod 500, "第 i 行" and "副标题 i".
class CoverList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Told where the list came to rest after a drag or a fling.
    std::function<void(double offset)> onRest;
    // Told of a tapped row.
    std::function<void(int row)> onSelect;

    int numberOfRowsInSection(ui::TableView&, int) override { return kListRows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidEndDragging(ui::ScrollView& view, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& view) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
};

// The list in a table of `frame`, drawing from `source`.
std::shared_ptr<ui::TableView> makeCoverTable(const gfx::Rect& frame, const std::shared_ptr<CoverList>& source);

} // namespace demo
