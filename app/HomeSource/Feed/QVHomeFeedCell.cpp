#include "app/HomeSource/Feed/QVHomeFeedCell.h"

#include <algorithm>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/NumberQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"

QV_REGISTER_CLASS(QVHomeFeedCell)

namespace {

struct HomeCellEntry {
    const base::Class* cls = nullptr;
    QVHomeFeedCell::Factory make;
};

using HomeCellRegistry = std::map<std::uint64_t, std::map<std::uint64_t, HomeCellEntry>>;

HomeCellRegistry& rawRegistry() {
    static HomeCellRegistry registry;
    return registry;
}

// The feed's row classes register themselves the first time the registry is used.
HomeCellRegistry& homeCellRegistry() {
    static const bool loaded = [] {
        QVHomeFeedPublicCell::load();
        QVHomeFeedFollowedCell::load();
        QVHomeFeedCommentCell::load();
        QVHomeFeedToolCell::load();
        QVHomeLiveNormalCell::load();
        return true;
    }();
    (void)loaded;
    return rawRegistry();
}

std::shared_ptr<base::String> copyTextOfItem(const base::ObjectPtr& item) {
    if (auto comment = base::as<QVFGCommentItem>(item)) return comment->text;
    if (auto post = base::as<QVFGFeedNormalItem>(item)) return post->text;
    if (auto mood = base::as<QVFGFeedMoodItem>(item)) return mood->text;
    return nullptr;
}

// A button whose picture carries its words: scripts and tests read them.
class HomeIconButton : public ui::Button {
public:
    HomeIconButton() : ui::Button(ui::ButtonType::Custom) {}
    std::string displayedText() const override { return drawnText; }
    std::string drawnText;
    std::string iconKey;
};

double pixel() {
    const double scale = ui::Screen::main().scale();
    return scale > 0 ? 1 / scale : 1;
}

void bounce(const std::weak_ptr<ui::View>& weak, const std::vector<double>& scales, std::size_t step, double duration) {
    auto view = weak.lock();
    if (!view || step >= scales.size()) return;
    const auto options = ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState |
                         ui::AnimationOptions::AllowAnimatedContent;
    const double s = scales[step];
    ui::View::animate(duration, 0, options, [view, s] { view->setTransform(gfx::AffineTransform::scale(s, s)); },
                      [weak, scales, step, duration](bool) { bounce(weak, scales, step + 1, duration); });
}

} // namespace

// ---- The registry

void QVHomeFeedCell::registClass(const base::Class* cls, Factory make, std::uint64_t type, std::uint64_t style) {
    auto& registry = rawRegistry();
    if (!cls || !make) {
        registry[type].erase(style);
        return;
    }
    registry[type][style] = HomeCellEntry{cls, std::move(make)};
}

const base::Class* QVHomeFeedCell::classForType(std::uint64_t type, std::uint64_t style) {
    const auto& registry = homeCellRegistry();
    auto kind = registry.find(type);
    if (kind == registry.end()) return nullptr;
    auto found = kind->second.find(style);
    return found == kind->second.end() ? nullptr : found->second.cls;
}

std::map<std::uint64_t, std::map<std::uint64_t, const base::Class*>> QVHomeFeedCell::classDic() {
    std::map<std::uint64_t, std::map<std::uint64_t, const base::Class*>> classes;
    for (const auto& [type, styles] : homeCellRegistry())
        for (const auto& [style, entry] : styles) classes[type][style] = entry.cls;
    return classes;
}

std::shared_ptr<QVHomeFeedCell> QVHomeFeedCell::cellWithLayout(const std::shared_ptr<QVHomeFeedLayout>& layout,
                                                               std::weak_ptr<QVHomeFeedCellDelegate> delegate) {
    if (!layout) return nullptr;
    // The style is not part of the identifier: one feed uses one style.
    const std::string identifier = std::to_string(layout->type());
    std::shared_ptr<QVHomeFeedCell> cell;
    const auto& registry = homeCellRegistry();
    if (auto kind = registry.find(layout->type()); kind != registry.end()) {
        if (auto found = kind->second.find(layout->style()); found != kind->second.end())
            cell = found->second.make(identifier);
    }
    if (!cell) cell = create<QVHomeFeedCell>(identifier);
    cell->setLayout(layout);
    cell->setDelegate(std::move(delegate));
    return cell;
}

// ---- The cell

double QVHomeFeedCell::screenWidth() { return QVHomeFeedLayout::screenWidth(); }

QVHomeFeedCell::QVHomeFeedCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

QVHomeFeedCell::~QVHomeFeedCell() = default;

void QVHomeFeedCell::buildViews() {
    if (innerView_) return;
    const double width = screenWidth();
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame({0, 0, width, 13});
    contentView()->setBackgroundColor(gfx::Color::fromWhite(0.875, 0));
    contentView()->setFrame({0, 0, width, 13});
    innerView_ = ui::View::create({0, 12, width, 1});
    innerView_->setBackgroundColor(gfx::Color::whiteColor());
    innerView_->setClipsToBounds(true);
    contentView()->addSubview(innerView_);

    longPressGesture_ = std::make_shared<ui::LongPressGestureRecognizer>();
    auto weak = weakSelf<QVHomeFeedCell>();
    longPressGesture_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (auto cell = weak.lock()) cell->doShowMenu(recognizer);
    });
    longPressGesture_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(weak.lock()));
    innerView_->addGestureRecognizer(longPressGesture_);
}

void QVHomeFeedCell::setLayout(std::shared_ptr<QVHomeFeedLayout> layout) {
    layout_ = std::move(layout);
    // The card keeps its top gap and fills the rest of the row.
    const double height = layout_ ? std::ceil(layout_->height()) : 13;
    const double width = screenWidth();
    setFrame({frame().origin.x, frame().origin.y, width, height});
    contentView()->setFrame({0, 0, width, height});
    const double top = innerView_->frame().origin.y;
    innerView_->setFrame({0, top, width, std::max(0.0, height - top)});
}

// ---- Button pictures

std::shared_ptr<gfx::Image> QVHomeFeedCell::imageForIcon(const std::shared_ptr<gfx::Image>& icon,
                                                         const std::string& text) {
    const auto font = typeset::Font::systemFont(12);
    const gfx::Size size{widthForFont(text, font) + 33, 25};
    QVImageContext canvas(size, false, 0);
    if (icon) {
        const gfx::Size iconSize = icon->size();
        canvas.context().drawImage(*icon, {8, (25 - iconSize.height) / 2, iconSize.width, iconSize.height});
    }
    typeset::TextAttributes attributes;
    attributes.set(typeset::attr::kFont, font);
    attributes.set(typeset::attr::kForegroundColor,
                   std::make_shared<gfx::ColorObject>(ColorQVAdd::colorWithHexString("aaaaaa").value_or(gfx::Color())));
    typeset::AttributedString words(text, std::move(attributes));
    typeset::drawAttributedText(canvas.context(), typeset::layoutAttributedText(words, {0, 0}), {28, 5});
    return canvas.image();
}

std::shared_ptr<ui::Button> QVHomeFeedCell::makeIconButton() {
    auto button = std::make_shared<HomeIconButton>();
    button->setExclusiveTouch(true);
    return button;
}

void QVHomeFeedCell::setIconImage(ui::Button& button, const std::string& iconKey, const std::string& text) {
    if (auto* icon = dynamic_cast<HomeIconButton*>(&button)) {
        icon->drawnText = text;
        icon->iconKey = iconKey;
    }
    button.setImage(imageForIcon(ImageResource::imageForKey(iconKey), text));
}

std::string QVHomeFeedCell::iconKeyOf(const ui::Button& button) {
    const auto* icon = dynamic_cast<const HomeIconButton*>(&button);
    return icon ? icon->iconKey : std::string();
}

std::string QVHomeFeedCell::countText(std::uint64_t count, const std::string& zeroWord) {
    if (count == 0) return zeroWord;
    return NumberQVAdd::wrappedDescription(*base::Number::make(static_cast<unsigned long long>(count)));
}

void QVHomeFeedCell::playAnimOnBtn(const std::shared_ptr<ui::View>& view, bool slow) {
    if (!view) return;
    bounce(view, {1.4, 0.85, 1.05, 1.0}, 0, slow ? 0.2 : 0.15);
}

std::shared_ptr<gfx::Image> QVHomeFeedCell::vLineImage() {
    static const std::shared_ptr<gfx::Image> image = [] {
        const gfx::Size size{pixel(), 40};
        QVImageContext canvas(size, false, 0);
        const gfx::Gradient gradient(
            {{0, gfx::Color(0, 0, 0, 0)}, {0.5, gfx::Color(0, 0, 0, 0.2)}, {1, gfx::Color(0, 0, 0, 0)}});
        canvas.context().drawLinearGradient(gradient, {0, size.height * 0.2}, {0, size.height * 0.8});
        return canvas.image();
    }();
    return image;
}

// ---- The copy menu

void QVHomeFeedCell::doShowMenu(const ui::GestureRecognizer& sender) {
    if (sender.state() != ui::GestureRecognizerState::Began) return;
    auto view = sender.view();
    if (!view) return;
    auto rect = view->bounds();
    rect.size.height *= 0.7;
    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({{"复制文字", std::string(kCopyAction)}});
    menu.setTargetRect(rect, view);
    menu.setMenuVisible(true, true);
}

void QVHomeFeedCell::doShowMenu(const std::shared_ptr<ui::View>& sender) {
    if (!sender) return;
    const auto b = sender->bounds();
    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({{"复制文字", std::string(kCopyAction)}});
    menu.setTargetRect({b.origin.x + 5, b.origin.y + 5, b.size.width - 10, b.size.height - 10}, sender);
    menu.setMenuVisible(true, true);
}

void QVHomeFeedCell::performMenuAction(std::string_view action) {
    if (action == kCopyAction) doCopy();
}

void QVHomeFeedCell::doCopy() {
    if (!layout_) return;
    if (auto text = copyTextOfItem(layout_->item())) ui::Pasteboard::general().setString(text->utf8());
}

bool QVHomeFeedCell::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (richLabel_) {
        const auto point = recognizer.locationInView(richLabel_.get());
        return richLabel_->bounds().contains(point);
    }
    return dynamic_cast<QVRichTextLabel*>(recognizer.view().get()) != nullptr;
}

// ---- The load-more row

std::shared_ptr<QVHomeFeedLoadMoreCell> QVHomeFeedLoadMoreCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<QVHomeFeedLoadMoreCell>(reuseIdentifier);
    cell->build();
    return cell;
}

QVHomeFeedLoadMoreCell::QVHomeFeedLoadMoreCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void QVHomeFeedLoadMoreCell::build() {
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto b = bounds();
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    indicator_->setCenter({b.width() / 2, b.height() / 2});
    indicator_->startAnimating();
    indicator_->setHidden(true);
    addSubview(indicator_);
    label_ = ui::Label::create({(b.width() - 250) / 2, (b.height() - 30) / 2, 250, 30});
    label_->setBackgroundColor(gfx::Color::clearColor());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setFont(typeset::Font::systemFont(14));
    label_->setTextColor(gfx::Color::fromWhite(0, 0.48));
    label_->setText("上拉加载更多");
    label_->setHidden(true);
    addSubview(label_);
}

void QVHomeFeedLoadMoreCell::setLoading(bool loading) {
    loading_ = loading;
    indicator_->setHidden(!loading);
    if (loading) indicator_->startAnimating();
    label_->setHidden(loading);
}

void QVHomeFeedLoadMoreCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    indicator_->setCenter({b.width() / 2, b.height() / 2});
    label_->setCenter({b.width() / 2, b.height() / 2});
}
