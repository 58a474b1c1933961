#include "platform/typeset/ParagraphStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace typeset {
namespace {
const std::shared_ptr<const std::vector<TextTab>>& paragraphDefaultTabs() {
    static const auto tabs = std::make_shared<const std::vector<TextTab>>(ParagraphStyle::defaultTabStops());
    return tabs;
}

// Settings arrive as doubles from anywhere: out-of-range values must not reach a cast.
int paragraphSettingInt(double value, int fallback) {
    if (!std::isfinite(value)) return fallback;
    return static_cast<int>(std::clamp(value, -1000.0, 1000.0));
}
} // namespace

TextAlignment alignmentFromInterfaceAlignment(int value) {
    switch (value) {
    case 0: return TextAlignment::Left;
    case 1: return TextAlignment::Center;
    case 2: return TextAlignment::Right;
    case 3: return TextAlignment::Justified;
    default: return TextAlignment::Natural;
    }
}

int interfaceAlignmentFromAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Left: return 0;
    case TextAlignment::Center: return 1;
    case TextAlignment::Right: return 2;
    case TextAlignment::Justified: return 3;
    case TextAlignment::Natural: return 4;
    }
    return 4;
}

const std::shared_ptr<const ParagraphStyle>& ParagraphStyle::defaultStyle() {
    static const std::shared_ptr<const ParagraphStyle> style = std::make_shared<ParagraphStyle>();
    return style;
}

std::vector<TextTab> ParagraphStyle::defaultTabStops() {
    std::vector<TextTab> tabs;
    for (int i = 1; i <= 12; ++i) tabs.push_back({TextAlignment::Left, kDefaultTabInterval * i, nullptr});
    return tabs;
}

bool ParagraphStyle::isEqual(const base::Object& other) const {
    auto o = dynamic_cast<const ParagraphStyle*>(&other);
    return o && lineSpacing == o->lineSpacing && paragraphSpacing == o->paragraphSpacing &&
           alignment == o->alignment && firstLineHeadIndent == o->firstLineHeadIndent &&
           headIndent == o->headIndent && tailIndent == o->tailIndent && lineBreakMode == o->lineBreakMode &&
           minimumLineHeight == o->minimumLineHeight && maximumLineHeight == o->maximumLineHeight &&
           baseWritingDirection == o->baseWritingDirection && lineHeightMultiple == o->lineHeightMultiple &&
           paragraphSpacingBefore == o->paragraphSpacingBefore && tabStops == o->tabStops &&
           defaultTabInterval == o->defaultTabInterval && hyphenationFactor == o->hyphenationFactor;
}

std::size_t ParagraphStyle::hash() const {
    return std::hash<double>()(lineSpacing) ^ (static_cast<std::size_t>(alignment) << 3) ^
           (static_cast<std::size_t>(lineBreakMode) << 6);
}

std::string ParagraphStyle::description() const {
    return fmt::format("<ParagraphStyle alignment {} lineSpacing {} lineBreakMode {} tabs {}>",
                       static_cast<int>(alignment), lineSpacing, static_cast<int>(lineBreakMode), tabStops.size());
}

base::ObjectPtr ParagraphStyle::copy() const { return std::make_shared<ParagraphStyle>(*this); }

std::size_t TypesetParagraphStyle::valueSize(Specifier specifier) {
    switch (specifier) {
    case Specifier::Alignment:
    case Specifier::LineBreakMode:
    case Specifier::BaseWritingDirection: return 1;
    default: return 8;
    }
}

TypesetParagraphStyle::TypesetParagraphStyle(const std::vector<Setting>& settings) {
    for (const Setting& setting : settings) {
        int i = static_cast<int>(setting.specifier);
        if (i < 0 || i >= kSpecifierCount) continue;
        present_[i] = true;
        if (setting.specifier == Specifier::TabStops)
            tabs_ = setting.tabs;
        else
            numbers_[i] = setting.number;
    }
}

bool TypesetParagraphStyle::getValue(Specifier specifier, std::size_t size, void* out) const {
    int i = static_cast<int>(specifier);
    if (i < 0 || i >= kSpecifierCount || !present_[i] || !out || size != valueSize(specifier)) return false;
    if (specifier == Specifier::TabStops) return false;  // read through tabStops()
    if (size == 1) {
        int whole = paragraphSettingInt(numbers_[i], 0);
        if (specifier == Specifier::BaseWritingDirection) {
            auto value = static_cast<std::int8_t>(std::clamp(whole, -128, 127));
            std::memcpy(out, &value, 1);
        } else {
            auto value = static_cast<std::uint8_t>(std::clamp(whole, 0, 255));
            std::memcpy(out, &value, 1);
        }
    } else {
        std::memcpy(out, &numbers_[i], sizeof(double));
    }
    return true;
}

std::optional<double> TypesetParagraphStyle::number(Specifier specifier) const {
    int i = static_cast<int>(specifier);
    if (i < 0 || i >= kSpecifierCount || !present_[i] || specifier == Specifier::TabStops) return std::nullopt;
    return numbers_[i];
}

const std::vector<TextTab>* TypesetParagraphStyle::tabStops() const {
    return present_[static_cast<int>(Specifier::TabStops)] ? &tabs_ : nullptr;
}

int TypesetParagraphStyle::settingCount() const {
    int count = 0;
    for (bool p : present_) count += p ? 1 : 0;
    return count;
}

bool TypesetParagraphStyle::isEqual(const base::Object& other) const {
    auto o = dynamic_cast<const TypesetParagraphStyle*>(&other);
    if (!o) return false;
    for (int i = 0; i < kSpecifierCount; ++i)
        if (present_[i] != o->present_[i] || numbers_[i] != o->numbers_[i]) return false;
    return tabs_ == o->tabs_;
}

std::size_t TypesetParagraphStyle::hash() const { return static_cast<std::size_t>(settingCount()); }

std::string TypesetParagraphStyle::description() const {
    return fmt::format("<TypesetParagraphStyle {} settings>", settingCount());
}

ResolvedParagraph ResolvedParagraph::from(const base::Object* style) {
    ResolvedParagraph r;
    if (auto ps = dynamic_cast<const ParagraphStyle*>(style)) {
        r.alignment = ps->alignment;
        r.firstLineHeadIndent = ps->firstLineHeadIndent;
        r.headIndent = ps->headIndent;
        r.tailIndent = ps->tailIndent;
        r.lineBreakMode = ps->lineBreakMode;
        r.lineHeightMultiple = ps->lineHeightMultiple;
        r.maximumLineHeight = ps->maximumLineHeight;
        r.minimumLineHeight = ps->minimumLineHeight;
        r.lineSpacing = ps->lineSpacing;
        r.paragraphSpacing = ps->paragraphSpacing;
        r.paragraphSpacingBefore = ps->paragraphSpacingBefore;
        r.baseWritingDirection = ps->baseWritingDirection;
        r.tabStops = ps->tabStops == ParagraphStyle::defaultTabStops() ? paragraphDefaultTabs()
                                                                      : std::make_shared<const std::vector<TextTab>>(ps->tabStops);
        r.defaultTabInterval = ps->defaultTabInterval;
    } else if (auto ts = dynamic_cast<const TypesetParagraphStyle*>(style)) {
        using S = TypesetParagraphStyle::Specifier;
        auto num = [&](S s, double fallback) { return ts->number(s).value_or(fallback); };
        int alignment = paragraphSettingInt(num(S::Alignment, 4), 4);
        r.alignment = alignment >= 0 && alignment <= 4 ? static_cast<TextAlignment>(alignment) : TextAlignment::Natural;
        r.firstLineHeadIndent = num(S::FirstLineHeadIndent, 0);
        r.headIndent = num(S::HeadIndent, 0);
        r.tailIndent = num(S::TailIndent, 0);
        int mode = paragraphSettingInt(num(S::LineBreakMode, 0), 0);
        r.lineBreakMode = mode >= 0 && mode <= 5 ? static_cast<LineBreakMode>(mode) : LineBreakMode::WordWrap;
        r.lineHeightMultiple = num(S::LineHeightMultiple, 0);
        r.maximumLineHeight = num(S::MaximumLineHeight, 0);
        r.minimumLineHeight = num(S::MinimumLineHeight, 0);
        r.lineSpacing = num(S::LineSpacing, 0);
        r.paragraphSpacing = num(S::ParagraphSpacing, 0);
        r.paragraphSpacingBefore = num(S::ParagraphSpacingBefore, 0);
        int direction = paragraphSettingInt(num(S::BaseWritingDirection, -1), -1);
        r.baseWritingDirection = direction == 0   ? WritingDirection::LeftToRight
                                 : direction == 1 ? WritingDirection::RightToLeft
                                                  : WritingDirection::Natural;
        if (auto tabs = ts->tabStops()) r.tabStops = std::make_shared<const std::vector<TextTab>>(*tabs);
        r.defaultTabInterval = num(S::DefaultTabInterval, 0);
    } else {
        r.tabStops = paragraphDefaultTabs();
    }
    return r;
}

} // namespace typeset
