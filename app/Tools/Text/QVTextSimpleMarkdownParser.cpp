#include "app/Tools/Text/QVTextSimpleMarkdownParser.h"

#include <algorithm>
#include <vector>

#include "app/Tools/Category/FontQVAdd.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

struct QVTextSimpleMarkdownParser::Expressions {
    std::optional<base::Regex> escape, header, h1, h2, breakline, emphasis, strong, strongEmphasis, underline,
        strikethrough, inlineCode, link, linkRefer, list, blockQuote, codeBlock, notEmptyLine;
};

namespace {

std::optional<base::Regex> qvMarkdownCompile(std::string_view pattern, bool lines) {
    base::RegexOptions options;
    options.anchorsMatchLines = lines;
    auto compiled = base::Regex::compile(pattern, options);
    if (!compiled) return std::nullopt;
    return std::move(compiled.value());
}

bool qvMarkdownIsWhite(char16_t c) { return c == u'\t' || c == u'\n' || c == u' '; }

std::shared_ptr<const typeset::Font> qvMarkdownOr(std::shared_ptr<typeset::Font> font,
                                                  const std::shared_ptr<const typeset::Font>& fallback) {
    return font ? std::shared_ptr<const typeset::Font>(std::move(font)) : fallback;
}

} // namespace

QVTextSimpleMarkdownParser::QVTextSimpleMarkdownParser() {
    updateFonts();
    setColorWithBrightTheme();
    initRegex();
}

void QVTextSimpleMarkdownParser::setFontSize(double size) {
    fontSize_ = size < 1 ? 12 : size;
    updateFonts();
}

void QVTextSimpleMarkdownParser::setHeaderFontSize(double size) {
    headerFontSize_ = size < 1 ? 20 : size;
    updateFonts();
}

void QVTextSimpleMarkdownParser::updateFonts() {
    font_ = typeset::Font::systemFont(fontSize_);
    for (int k = 1; k <= 6; ++k) {
        double size = headerFontSize_ - (k - 1) * (headerFontSize_ - fontSize_) / 5;
        headerFonts_[k - 1] = typeset::Font::systemFont(size);
    }
    boldFont_ = qvMarkdownOr(FontQVAdd::fontWithBold(*font_), font_);
    italicFont_ = qvMarkdownOr(FontQVAdd::fontWithItalic(*font_), font_);
    boldItalicFont_ = qvMarkdownOr(FontQVAdd::fontWithBoldItalic(*font_), font_);
    std::shared_ptr<const typeset::Font> mono = typeset::Font::withPostScriptName("Menlo", fontSize_);
    if (!mono) mono = typeset::Font::withPostScriptName("Courier", fontSize_);
    // Neither is on every machine: any monospace face the system has.
    if (!mono) mono = typeset::Font::create("monospace", fontSize_);
    monospaceFont_ = mono ? mono : font_;
}

void QVTextSimpleMarkdownParser::setColorWithBrightTheme() {
    textColor = gfx::Color::blackColor();
    controlTextColor = gfx::Color::fromWhite(0.749);
    headerTextColor = gfx::Color(1, 0.502, 0);
    inlineTextColor = gfx::Color::fromWhite(0.15);
    codeTextColor = gfx::Color::fromWhite(0.15);
    linkTextColor = gfx::Color(0, 0.478, 0.962);
    border_ = std::make_shared<QVTextBorder>();
    border_->lineStyle = QVTextLineStyleSingle;
    border_->fillColor = gfx::Color::fromWhite(0.184, 0.09);
    border_->strokeColor = gfx::Color::fromWhite(0.546, 0.65);
    border_->insets = gfx::EdgeInsets{-1, 0, -1, 0};
    border_->cornerRadius = 2;
    border_->strokeWidth = 1 / QVScreenScale();
}

void QVTextSimpleMarkdownParser::setColorWithDarkTheme() {
    textColor = gfx::Color::whiteColor();
    controlTextColor = gfx::Color::fromWhite(0.604);
    headerTextColor = gfx::Color(0.558, 1, 0.502);
    inlineTextColor = gfx::Color(1, 0.862, 0.387);
    codeTextColor = gfx::Color::fromWhite(0.906);
    linkTextColor = gfx::Color(0, 0.646, 1);
    border_ = std::make_shared<QVTextBorder>();
    border_->lineStyle = QVTextLineStyleSingle;
    border_->fillColor = gfx::Color::fromWhite(0.82, 0.13);
    border_->strokeColor = gfx::Color::fromWhite(1, 0.28);
    border_->insets = gfx::EdgeInsets{-1, 0, -1, 0};
    border_->cornerRadius = 2;
    border_->strokeWidth = 1 / QVScreenScale();
}

void QVTextSimpleMarkdownParser::initRegex() {
    auto e = std::make_shared<Expressions>();
    e->escape = qvMarkdownCompile(R"((\\\\|\\\`|\\\*|\\\_|\\\(|\\\)|\\\[|\\\]|\\#|\\\+|\\\-|\\\!))", false);
    e->header = qvMarkdownCompile(R"(^((\#{1,6}[^#].*)|(\#{6}.+))$)", true);
    e->h1 = qvMarkdownCompile(R"(^[^=\n][^\n]*\n=+$)", true);
    e->h2 = qvMarkdownCompile(R"(^[^-\n][^\n]*\n-+$)", true);
    e->breakline = qvMarkdownCompile(R"(^[ \t]*([*-])[ \t]*((\1)[ \t]*){2,}[ \t]*$)", true);
    e->emphasis = qvMarkdownCompile(
        R"(((?<!\*)\*(?=[^ \t*])(.+?)(?<=[^ \t*])\*(?!\*)|(?<!_)_(?=[^ \t_])(.+?)(?<=[^ \t_])_(?!_)))", false);
    e->strong = qvMarkdownCompile(R"((?<!\*)\*{2}(?=[^ \t*])(.+?)(?<=[^ \t*])\*{2}(?!\*))", false);
    e->strongEmphasis = qvMarkdownCompile(
        R"(((?<!\*)\*{3}(?=[^ \t*])(.+?)(?<=[^ \t*])\*{3}(?!\*)|(?<!_)_{3}(?=[^ \t_])(.+?)(?<=[^ \t_])_{3}(?!_)))",
        false);
    e->underline = qvMarkdownCompile(R"((?<!_)__(?=[^ \t_])(.+?)(?<=[^ \t_])\__(?!_))", false);
    e->strikethrough = qvMarkdownCompile(R"((?<!~)~~(?=[^ \t~])(.+?)(?<=[^ \t~])\~~(?!~))", false);
    e->inlineCode = qvMarkdownCompile("(?<!`)(`{1,3})([^`\n]+?)\\1(?!`)", false);
    e->link = qvMarkdownCompile(R"(!?\[([^\[\]]+)\](\(([^\(\)]+)\)|\[([^\[\]]+)\]))", false);
    e->linkRefer = qvMarkdownCompile(R"(^[ \t]*\[[^\[\]]\]:)", true);
    e->list = qvMarkdownCompile(R"(^[ \t]*([*+-]|\d+[.])[ \t]+)", true);
    e->blockQuote = qvMarkdownCompile(R"(^[ \t]*>[ \t>]*)", true);
    e->codeBlock = qvMarkdownCompile(R"((^\s*$\n)((( {4}|\t).*(\n|\z))|(^\s*$\n))+)", true);
    e->notEmptyLine = qvMarkdownCompile(R"(^[ \t]*[^ \t]+[ \t]*$)", true);
    regex_ = std::move(e);
}

std::size_t QVTextSimpleMarkdownParser::lenghOfBeginWhiteInString(std::u16string_view string, base::Range range) {
    for (std::size_t i = 0; i < range.length; ++i) {
        std::size_t at = range.location + i;
        if (at >= string.size() || !qvMarkdownIsWhite(string[at])) return i;
    }
    return string.size();
}

std::size_t QVTextSimpleMarkdownParser::lenghOfEndWhiteInString(std::u16string_view string, base::Range range) {
    for (std::size_t i = 0; i < range.length; ++i) {
        std::size_t at = range.location + range.length - 1 - i;
        if (at >= string.size() || !qvMarkdownIsWhite(string[at])) return i;
    }
    return string.size();
}

std::size_t QVTextSimpleMarkdownParser::lenghOfBeginChar(char16_t c, std::u16string_view string, base::Range range) {
    for (std::size_t i = 0; i < range.length; ++i) {
        std::size_t at = range.location + i;
        if (at >= string.size() || string[at] != c) return i;
    }
    return string.size();
}

bool QVTextSimpleMarkdownParser::parseText(typeset::AttributedString& text, base::Range*) {
    if (text.length() == 0) return false;
    const base::Range all{0, text.length()};
    QVTextRemoveAttributesInRange(text, all);
    QVTextSetFont(text, font_, all);
    QVTextSetColor(text, textColor, all);

    // Escaped markup is masked with two characters of the same length, so
    // positions in the copy and in the text agree.
    std::u16string work = text.utf16();
    const Expressions& e = *regex_;
    if (e.escape) {
        auto masked = typeset::toUtf16(e.escape->replaceAll(typeset::toUtf8(work), "@@").valueOr(typeset::toUtf8(work)));
        if (masked.size() == work.size()) work = std::move(masked);
    }
    const std::string workUtf8 = typeset::toUtf8(work);
    const std::u16string_view w = work;
    auto each = [&](const std::optional<base::Regex>& regex, auto&& apply) {
        if (!regex) return;
        for (const auto& match : regex->matches(workUtf8)) {
            if (match.range.length == 0) continue;
            apply(match.range.location, match.range.length, match);
        }
    };
    auto color = [&](const gfx::Color& c, std::size_t location, std::size_t length) {
        if (length > 0 && location + length <= text.length()) QVTextSetColor(text, c, {location, length});
    };
    auto font = [&](const std::shared_ptr<const typeset::Font>& f, std::size_t location, std::size_t length) {
        if (length > 0 && location + length <= text.length()) QVTextSetFont(text, f, {location, length});
    };

    each(e.header, [&](std::size_t s, std::size_t n, const base::RegexMatch&) {
        std::size_t white = lenghOfBeginWhiteInString(w, {s, n});
        if (white > n) white = n;
        std::size_t level = std::min<std::size_t>(lenghOfBeginChar(u'#', w, {s + white, n - white}), 6);
        color(controlTextColor, s, white + level);
        color(headerTextColor, s + white + level, n - white - level);
        font(headerFonts_[std::max<std::size_t>(level, 1) - 1], s, n);
    });
    auto setext = [&](int level) {
        return [&, level](std::size_t s, std::size_t n, const base::RegexMatch&) {
            auto feed = w.substr(s, n).find(u'\n');
            if (feed == std::u16string_view::npos) return;
            std::size_t p = s + feed;
            color(headerTextColor, s, p - s);
            font(headerFonts_[level - 1], s, p - s + 1);
            color(controlTextColor, p + 1, s + n - p - 1);
        };
    };
    each(e.h1, setext(1));
    each(e.h2, setext(2));
    each(e.breakline, [&](std::size_t s, std::size_t n, const base::RegexMatch&) { color(controlTextColor, s, n); });
    auto marked = [&](std::size_t k, const std::shared_ptr<const typeset::Font>& f) {
        return [&, k, f](std::size_t s, std::size_t n, const base::RegexMatch&) {
            if (n < 2 * k) return;
            color(controlTextColor, s, k);
            color(controlTextColor, s + n - k, k);
            font(f, s + k, n - 2 * k);
        };
    };
    each(e.emphasis, marked(1, italicFont_));
    each(e.strong, marked(2, boldFont_));
    each(e.strongEmphasis, marked(3, boldItalicFont_));
    auto decorated = [&](bool underline) {
        return [&, underline](std::size_t s, std::size_t n, const base::RegexMatch&) {
            if (n < 4) return;
            color(controlTextColor, s, 2);
            color(controlTextColor, s + n - 2, 2);
            auto decoration = QVTextDecoration::decorationWithStyle(QVTextLineStyleSingle, 1, std::nullopt);
            if (underline) QVTextSetTextUnderline(text, decoration, {s + 2, n - 4});
            else QVTextSetTextStrikethrough(text, decoration, {s + 2, n - 4});
        };
    };
    each(e.underline, decorated(true));
    each(e.strikethrough, decorated(false));
    each(e.inlineCode, [&](std::size_t s, std::size_t n, const base::RegexMatch&) {
        std::size_t c = lenghOfBeginChar(u'`', w, {s, n});
        if (2 * c > n) return;
        color(controlTextColor, s, c);
        color(controlTextColor, s + n - c, c);
        color(inlineTextColor, s + c, n - 2 * c);
        font(monospaceFont_, s, n);
        QVTextSetTextBorder(text, std::static_pointer_cast<const QVTextBorder>(border_->copy()), {s, n});
    });
    each(e.link, [&](std::size_t s, std::size_t n, const base::RegexMatch&) { color(linkTextColor, s, n); });
    each(e.linkRefer, [&](std::size_t s, std::size_t n, const base::RegexMatch&) { color(controlTextColor, s, n); });
    each(e.list, [&](std::size_t s, std::size_t n, const base::RegexMatch&) { color(controlTextColor, s, n); });
    each(e.blockQuote, [&](std::size_t s, std::size_t n, const base::RegexMatch&) { color(controlTextColor, s, n); });
    each(e.codeBlock, [&](std::size_t s, std::size_t n, const base::RegexMatch&) {
        std::size_t f = 0;
        if (e.notEmptyLine) {
            auto inner = e.notEmptyLine->matches(typeset::toUtf8(w.substr(s, n)));
            if (!inner.empty()) f = inner.front().range.location;
        }
        std::size_t end = lenghOfEndWhiteInString(w, {s, n});
        if (f + end >= n) return;
        base::Range block{s + f, n - f - end};
        color(codeTextColor, block.location, block.length);
        font(monospaceFont_, block.location, block.length);
        auto border = std::make_shared<QVTextBorder>();
        border->lineStyle = QVTextLineStyleSingle;
        border->fillColor = gfx::Color::fromWhite(0.184, 0.09);
        border->strokeColor = gfx::Color::fromWhite(0.2, 0.3);
        border->insets = gfx::EdgeInsets{-1, 0, -1, 0};
        border->cornerRadius = 3;
        border->strokeWidth = 2 / QVScreenScale();
        QVTextSetTextBlockBorder(text, border, block);
    });
    return true;
}
