#pragma once
// The list of the demo's "web" page: rows like the cover list, whose covers
// are web image views loading the stand-in's covers by URL.

#include <memory>
#include <string>

#include "tests/toolkit/DemoList.h"

class QVWebImageView;

namespace demo {

inline constexpr int kWebListRows = 2000;

// The address of row `row`'s cover: one of 500 distinct covers, 60 points at scale 2.
std::string webCoverURL(const std::string& baseUrl, int row);

class WebCoverCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "webCover";
    WebCoverCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void show(const std::string& baseUrl, int row);
    void layoutSubviews() override;
    const std::shared_ptr<QVWebImageView>& cover() const { return cover_; }

private:
    std::shared_ptr<QVWebImageView> cover_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
    bool added_ = false;
};

class WebCoverList : public CoverList {
public:
    explicit WebCoverList(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}
    int numberOfRowsInSection(ui::TableView&, int) override { return kWebListRows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    std::string baseUrl_;
};

std::shared_ptr<ui::TableView> makeWebCoverTable(const gfx::Rect& frame, const std::shared_ptr<WebCoverList>& source);

} // namespace demo
