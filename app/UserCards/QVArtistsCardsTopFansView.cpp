#include "app/UserCards/QVArtistsCardsTopFansView.h"

#include "app/UserCards/QVLHFansInArtistsCardsViewModel.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> fansRowLabel(ui::TextAlignment alignment, std::uint32_t colour) {
    auto label = ui::Label::create();
    label->setFont(typeset::Font::systemFont(12));
    label->setTextColor(gfx::Color::fromRgb(colour));
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

QVLHArtistsCardsFansRankCell::QVLHArtistsCardsFansRankCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto index = fansRowLabel(ui::TextAlignment::Center, 0xF39400);
    auto name = fansRowLabel(ui::TextAlignment::Left, 0x2D2D2D);
    auto coins = fansRowLabel(ui::TextAlignment::Right, 0x828282);
    for (const auto& label : {index, name, coins}) contentView()->addSubview(label);
    indexLabel_ = index;
    nameLabel_ = name;
    coinsLabel_ = coins;
}

void QVLHArtistsCardsFansRankCell::setViewModel(std::shared_ptr<QVLHFansInArtistsCardsViewModel> viewModel) {
    viewModel_ = std::move(viewModel);
    if (!viewModel_) return;
    if (auto index = indexLabel_.lock()) index->setText(viewModel_->indexText());
    if (auto name = nameLabel_.lock()) name->setText(viewModel_->nickname());
    if (auto coins = coinsLabel_.lock()) coins->setText(viewModel_->coinsText());
}

void QVLHArtistsCardsFansRankCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const gfx::Rect b = contentView()->bounds();
    if (auto index = indexLabel_.lock()) index->setFrame({10, 0, 20, b.height()});
    if (auto name = nameLabel_.lock()) name->setFrame({36, 0, b.width() * 0.45, b.height()});
    if (auto coins = coinsLabel_.lock()) coins->setFrame({b.width() * 0.45 + 40, 0, b.width() * 0.55 - 50, b.height()});
}

std::shared_ptr<QVArtistsCardsTopFansView> QVArtistsCardsTopFansView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVArtistsCardsTopFansView>(frame);
    view->setUp();
    return view;
}

QVArtistsCardsTopFansView::QVArtistsCardsTopFansView(const gfx::Rect& frame) : ui::View(frame) {}

void QVArtistsCardsTopFansView::setUp() {
    const double w = bounds().width();
    auto line = ui::View::create({0, 0, w, 0.5});
    line->setBackgroundColor(gfx::Color::fromRgb(0xF3F3F3));
    addSubview(line);
    lineView_ = line;
    auto title = ui::Label::create({(w - 80) / 2, 18, 80, 12});
    title->setText(userCardsLocalized("本场粉丝榜"));
    title->setFont(typeset::Font::systemFont(12));
    title->setTextColor(gfx::Color::fromRgb(0xB6B6B6));
    title->setBackgroundColor(gfx::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    addSubview(title);
    titleLabel_ = title;
    auto table = ui::TableView::create({0, title->frame().maxY() + 8, w, bounds().height() - title->frame().maxY() - 16});
    table->setAllowsSelection(false);
    table->setRowHeight(kRowHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->registerCellClass<QVLHArtistsCardsFansRankCell>(QVLHArtistsCardsFansRankCell::kReuseIdentifier);
    auto self = std::static_pointer_cast<QVArtistsCardsTopFansView>(sharedView());
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(table);
    listView_ = table;
}

void QVArtistsCardsTopFansView::setList(std::vector<std::shared_ptr<QVLHFansInArtistsCardsViewModel>> list) {
    list_ = std::move(list);
    if (auto table = listView_.lock()) table->reloadData();
}

gfx::Size QVArtistsCardsTopFansView::sizeThatFits(gfx::Size size) const { return {size.width, kFittingHeight}; }

void QVArtistsCardsTopFansView::layoutSubviews() {
    const gfx::Rect b = bounds();
    auto title = titleLabel_.lock();
    auto line = lineView_.lock();
    auto table = listView_.lock();
    if (!title || !line || !table) return;
    title->setFrame({(b.width() - 80) / 2, 18, 80, 12});
    line->setFrame({0, title->frame().midY() - 0.25, b.width(), 0.5});
    table->setFrame({0, title->frame().maxY() + 8, b.width(), std::max(0.0, b.height() - title->frame().maxY() - 16)});
}

int QVArtistsCardsTopFansView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(list_.size()); }

std::shared_ptr<ui::TableViewCell> QVArtistsCardsTopFansView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVLHArtistsCardsFansRankCell>(
        table.dequeueReusableCell(QVLHArtistsCardsFansRankCell::kReuseIdentifier, path));
    if (cell && path.row >= 0 && static_cast<std::size_t>(path.row) < list_.size()) cell->setViewModel(list_[path.row]);
    return cell;
}
