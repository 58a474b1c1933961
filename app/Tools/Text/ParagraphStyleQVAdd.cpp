#include "app/Tools/Text/ParagraphStyleQVAdd.h"

#include <vector>

#include "platform/typeset/ParagraphStyle.h"

using QVParagraphSpecifier = typeset::TypesetParagraphStyle::Specifier;

std::shared_ptr<typeset::ParagraphStyle> styleWithCTStyle(const typeset::TypesetParagraphStyle* ct) {
    if (!ct) return nullptr;
    auto style = std::static_pointer_cast<typeset::ParagraphStyle>(typeset::ParagraphStyle::defaultStyle()->copy());
    auto number = [ct](QVParagraphSpecifier s, auto& field) {
        if (auto value = ct->number(s)) field = static_cast<std::remove_reference_t<decltype(field)>>(*value);
    };
    number(QVParagraphSpecifier::LineSpacing, style->lineSpacing);
    number(QVParagraphSpecifier::ParagraphSpacing, style->paragraphSpacing);
    if (auto value = ct->number(QVParagraphSpecifier::Alignment)) style->alignment = static_cast<typeset::TextAlignment>(*value);
    number(QVParagraphSpecifier::FirstLineHeadIndent, style->firstLineHeadIndent);
    number(QVParagraphSpecifier::HeadIndent, style->headIndent);
    number(QVParagraphSpecifier::TailIndent, style->tailIndent);
    if (auto value = ct->number(QVParagraphSpecifier::LineBreakMode)) style->lineBreakMode = static_cast<typeset::LineBreakMode>(*value);
    number(QVParagraphSpecifier::MinimumLineHeight, style->minimumLineHeight);
    number(QVParagraphSpecifier::MaximumLineHeight, style->maximumLineHeight);
    if (auto value = ct->number(QVParagraphSpecifier::BaseWritingDirection))
        style->baseWritingDirection = static_cast<typeset::WritingDirection>(*value);
    number(QVParagraphSpecifier::LineHeightMultiple, style->lineHeightMultiple);
    number(QVParagraphSpecifier::ParagraphSpacingBefore, style->paragraphSpacingBefore);
    if (const auto* tabs = ct->tabStops(); tabs && !tabs->empty()) style->tabStops = *tabs;
    number(QVParagraphSpecifier::DefaultTabInterval, style->defaultTabInterval);
    return style;
}

std::shared_ptr<typeset::TypesetParagraphStyle> CTStyle(const typeset::ParagraphStyle& style) {
    using Setting = typeset::TypesetParagraphStyle::Setting;
    std::vector<Setting> settings = {
        {QVParagraphSpecifier::LineSpacing, style.lineSpacing, {}},
        {QVParagraphSpecifier::ParagraphSpacing, style.paragraphSpacing, {}},
        {QVParagraphSpecifier::Alignment, static_cast<double>(style.alignment), {}},
        {QVParagraphSpecifier::FirstLineHeadIndent, style.firstLineHeadIndent, {}},
        {QVParagraphSpecifier::HeadIndent, style.headIndent, {}},
        {QVParagraphSpecifier::TailIndent, style.tailIndent, {}},
        {QVParagraphSpecifier::LineBreakMode, static_cast<double>(style.lineBreakMode), {}},
        {QVParagraphSpecifier::MinimumLineHeight, style.minimumLineHeight, {}},
        {QVParagraphSpecifier::MaximumLineHeight, style.maximumLineHeight, {}},
        {QVParagraphSpecifier::BaseWritingDirection, static_cast<double>(style.baseWritingDirection), {}},
        {QVParagraphSpecifier::LineHeightMultiple, style.lineHeightMultiple, {}},
        {QVParagraphSpecifier::ParagraphSpacingBefore, style.paragraphSpacingBefore, {}},
    };
    if (!style.tabStops.empty()) settings.push_back({QVParagraphSpecifier::TabStops, 0, style.tabStops});
    settings.push_back({QVParagraphSpecifier::DefaultTabInterval, style.defaultTabInterval, {}});
    return typeset::TypesetParagraphStyle::make(settings);
}
