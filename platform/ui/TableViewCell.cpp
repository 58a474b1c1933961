#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Touch.h"

namespace ui {
namespace {

constexpr gfx::Color kTint{0, 122 / 255.0, 1};
constexpr gfx::Color kDetailGrey{142 / 255.0, 142 / 255.0, 147 / 255.0};
constexpr gfx::Color kChevronGrey{199 / 255.0, 199 / 255.0, 204 / 255.0};
constexpr gfx::Color kSelectedGrey{217 / 255.0, 217 / 255.0, 217 / 255.0};

// The standard accessories, drawn.
class AccessoryGlyph : public View {
public:
    explicit AccessoryGlyph(TableViewCellAccessoryType type) : View({0, 0, accessoryWidth(type), 24}), type_(type) {
        setUserInteractionEnabled(false);
    }
    static double accessoryWidth(TableViewCellAccessoryType type) {
        switch (type) {
        case TableViewCellAccessoryType::DisclosureIndicator: return 8;
        case TableViewCellAccessoryType::Checkmark: return 14;
        case TableViewCellAccessoryType::DetailButton: return 22;
        case TableViewCellAccessoryType::DetailDisclosureButton: return 40;
        case TableViewCellAccessoryType::None: return 0;
        }
        return 0;
    }
    void draw(gfx::Context& context, const gfx::Rect&) override {
        gfx::Rect b = bounds();
        context.setLineWidth(2);
        auto chevron = [&](double x) {
            gfx::Path path;
            path.moveTo({x, b.midY() - 6.5});
            path.lineTo({x + 6.5, b.midY()});
            path.lineTo({x, b.midY() + 6.5});
            context.setStrokeColor(kChevronGrey);
            context.strokePath(path);
        };
        auto info = [&](double x) {
            gfx::Rect circle{x + 1, b.midY() - 10, 20, 20};
            context.setLineWidth(1);
            context.setStrokeColor(kTint);
            context.strokeEllipse(circle);
            context.setFillColor(kTint);
            context.fillRect({circle.midX() - 1, circle.midY() - 2, 2, 8});
            context.fillEllipse({circle.midX() - 1.25, circle.minY() + 4, 2.5, 2.5});
        };
        switch (type_) {
        case TableViewCellAccessoryType::DisclosureIndicator: chevron(0.5); break;
        case TableViewCellAccessoryType::Checkmark: {
            gfx::Path path;
            path.moveTo({1, b.midY()});
            path.lineTo({5, b.midY() + 5});
            path.lineTo({13, b.midY() - 6});
            context.setStrokeColor(kTint);
            context.strokePath(path);
            break;
        }
        case TableViewCellAccessoryType::DetailButton: info(0); break;
        case TableViewCellAccessoryType::DetailDisclosureButton:
            info(0);
            chevron(31);
            break;
        case TableViewCellAccessoryType::None: break;
        }
    }

private:
    TableViewCellAccessoryType type_;
};

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View({0, 0, 320, kDefaultHeight}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::whiteColor());
    if (appearance().layoutMargins) layoutMargins_ = *appearance().layoutMargins;
}

TableViewCell::Appearance& TableViewCell::appearance() {
    static Appearance defaults;
    return defaults;
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
}

const std::shared_ptr<View>& TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = View::create(bounds());
        // Asked for inside a subclass's constructor, the cell has no owner yet
        // that the content view could link back to: it goes in once there is one.
        contentViewPending_ = true;
        attachContentView();
    }
    return contentView_;
}

void TableViewCell::attachContentView() {
    if (!contentViewPending_ || !self()) return;
    contentViewPending_ = false;
    addSubview(contentView_);
    setNeedsLayout();
}

void TableViewCell::didMoveToSuperview() { attachContentView(); }

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        double size = style_ == TableViewCellStyle::Value2 ? 12 : 17;
        textLabel_->setFont(style_ == TableViewCellStyle::Value2 ? typeset::Font::boldSystemFont(size)
                                                                 : typeset::Font::systemFont(size));
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setTextColor(kTint);
            textLabel_->setTextAlignment(TextAlignment::Right);
        }
        textLabel_->setHighlightedTextColor(gfx::Color::whiteColor());
        textLabel_->setUserInteractionEnabled(false);
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = Label::create();
        double size = style_ == TableViewCellStyle::Subtitle ? 12 : (style_ == TableViewCellStyle::Value2 ? 15 : 17);
        detailTextLabel_->setFont(typeset::Font::systemFont(size));
        if (style_ == TableViewCellStyle::Value1) {
            detailTextLabel_->setTextColor(kDetailGrey);
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
        detailTextLabel_->setUserInteractionEnabled(false);
        contentView()->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::create();
        imageView_->setUserInteractionEnabled(false);
        contentView()->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (type == accessoryType_) return;
    accessoryType_ = type;
    makeStandardAccessory();
    setNeedsLayout();
}

void TableViewCell::makeStandardAccessory() {
    if (standardAccessory_) standardAccessory_->removeFromSuperview();
    standardAccessory_.reset();
    if (accessoryView_ || accessoryType_ == TableViewCellAccessoryType::None) return;
    standardAccessory_ = std::make_shared<AccessoryGlyph>(accessoryType_);
    addSubview(standardAccessory_);
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    makeStandardAccessory();
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

const std::shared_ptr<View>& TableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        auto view = View::create();
        view->setBackgroundColor(selectionStyle_ == TableViewCellSelectionStyle::Blue ? kTint : kSelectedGrey);
        setSelectedBackgroundView(view);
    }
    return selectedBackgroundView_;
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setAlpha(selected_ || highlighted_ ? 1 : 0);
        selectedBackgroundView_->setUserInteractionEnabled(false);
        insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    }
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    if (selected == selected_) return;
    selected_ = selected;
    showSelection(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    showSelection(animated);
}

void TableViewCell::showSelection(bool animated) {
    bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (on || selectedBackgroundView_) {
        auto background = selectedBackgroundView();
        if (animated)
            View::animate(0.25, [&] { background->setAlpha(on ? 1 : 0); });
        else
            View::performWithoutAnimation([&] { background->setAlpha(on ? 1 : 0); });
    }
    bool labelsHighlighted = on && selectionStyle_ == TableViewCellSelectionStyle::Blue;
    if (textLabel_) textLabel_->setHighlighted(labelsHighlighted);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(labelsHighlighted);
    if (imageView_) imageView_->setHighlighted(on);
}

void TableViewCell::setSeparatorInset(const gfx::EdgeInsets& insets) {
    separatorInset_ = insets;
    setNeedsLayout();
}

void TableViewCell::setLayoutMargins(const gfx::EdgeInsets& margins) {
    layoutMargins_ = margins;
    setNeedsLayout();
}

void TableViewCell::setIndentationLevel(int level) {
    indentationLevel_ = std::max(0, level);
    setNeedsLayout();
}

void TableViewCell::setSeparator(TableViewCellSeparatorStyle style, const gfx::Color& color) {
    if (style == TableViewCellSeparatorStyle::None) {
        if (separator_) separator_->setHidden(true);
        return;
    }
    if (!separator_) {
        separator_ = View::create();
        separator_->setUserInteractionEnabled(false);
        addSubview(separator_);
        setNeedsLayout();
    }
    separator_->setHidden(false);
    separator_->setBackgroundColor(color);
}

void TableViewCell::setTrailingReserve(double width) {
    if (width == trailingReserve_) return;
    trailingReserve_ = width;
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    attachContentView();
    gfx::Rect b = bounds();
    double right = b.size.width - trailingReserve_;
    std::shared_ptr<View> accessory = accessoryView_ ? accessoryView_ : standardAccessory_;
    if (accessory) {
        gfx::Size size = accessory->bounds().size;
        double x = right - layoutMargins_.right - size.width;
        accessory->setFrame({x, (b.size.height - size.height) / 2, size.width, size.height});
        right = x - 10;
    }
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    if (separator_) {
        double thickness = 0.5;
        separator_->setFrame({separatorInset_.left, b.size.height - thickness,
                              std::max(0.0, b.size.width - separatorInset_.left - separatorInset_.right), thickness});
    }
    if (!contentView_) return;
    gfx::Rect content{0, 0, b.size.width - trailingReserve_, b.size.height};
    if (accessory) content.size.width = std::max(0.0, right);
    contentView_->setFrame(content);

    double x = layoutMargins_.left + indentationLevel_ * 10.0;
    double end = content.size.width - (accessory ? 0 : layoutMargins_.right);
    double h = content.size.height;
    if (imageView_ && imageView_->image()) {
        gfx::Size size = imageView_->image()->size();
        double side = std::min(size.height, h - 4);
        double width = size.height > 0 ? size.width * side / size.height : side;
        imageView_->setFrame({x, (h - side) / 2, width, side});
        x += width + 15;
    } else if (imageView_) {
        imageView_->setFrame({x, h / 2, 0, 0});
    }
    auto lineHeight = [](const std::shared_ptr<Label>& label) {
        return label ? std::ceil(label->sizeThatFits({10000, 10000}).height) : 0.0;
    };
    bool hasDetail = detailTextLabel_ && !detailTextLabel_->text().empty();
    switch (style_) {
    case TableViewCellStyle::Default:
        if (textLabel_) textLabel_->setFrame({x, 0, std::max(0.0, end - x), h});
        break;
    case TableViewCellStyle::Subtitle: {
        double top = lineHeight(textLabel_);
        double bottom = hasDetail ? lineHeight(detailTextLabel_) : 0;
        double y = (h - top - bottom) / 2;
        if (textLabel_) textLabel_->setFrame({x, y, std::max(0.0, end - x), top});
        if (detailTextLabel_) detailTextLabel_->setFrame({x, y + top, std::max(0.0, end - x), bottom});
        break;
    }
    case TableViewCellStyle::Value1: {
        double detailWidth = hasDetail ? std::min(detailTextLabel_->sizeThatFits({10000, 10000}).width, (end - x) / 2) : 0;
        if (detailTextLabel_) detailTextLabel_->setFrame({end - detailWidth, 0, detailWidth, h});
        if (textLabel_) textLabel_->setFrame({x, 0, std::max(0.0, end - detailWidth - x - 6), h});
        break;
    }
    case TableViewCellStyle::Value2: {
        double labelWidth = 67;
        if (textLabel_) textLabel_->setFrame({x, 0, labelWidth, h});
        if (detailTextLabel_) detailTextLabel_->setFrame({x + labelWidth + 6, 0, std::max(0.0, end - x - labelWidth - 6), h});
        break;
    }
    }
}

// ---- Touches select the row through the table.

void TableViewCell::touchesBegan(const TouchSet&, const Event&) {
    if (auto table = table_.lock()) table->cellTouchBegan(*this);
}

void TableViewCell::touchesMoved(const TouchSet&, const Event&) {}

void TableViewCell::touchesEnded(const TouchSet& touches, const Event&) {
    auto table = table_.lock();
    if (!table) return;
    bool inside = !touches.empty() && bounds().contains(touches.front()->locationInView(this));
    table->cellTouchEnded(*this, inside);
}

void TableViewCell::touchesCancelled(const TouchSet&, const Event&) {
    if (auto table = table_.lock()) table->cellTouchEnded(*this, false);
}

} // namespace ui
