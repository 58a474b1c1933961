#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/Tools/Text/QVTextParser.h"
#include "platform/base/Regex.h"
#include "platform/gfx/Color.h"

namespace typeset {
class Font;
}
class QVTextBorder;

// Styles markdown-like text in place without changing a character: headers,
// emphasis, underline, strikethrough, code, links, lists, quotes and code
// blocks; the markup stays visible in a muted colour. Shared between threads
// only while nobody changes its settings.
class QVTextSimpleMarkdownParser : public QVTextParser {
public:
    QVTextSimpleMarkdownParser();

    double fontSize() const { return fontSize_; }
    void setFontSize(double size);  // below 1: 12
    double headerFontSize() const { return headerFontSize_; }
    void setHeaderFontSize(double size);  // below 1: 20

    gfx::Color textColor;
    gfx::Color controlTextColor;
    gfx::Color headerTextColor;
    gfx::Color inlineTextColor;
    gfx::Color codeTextColor;
    gfx::Color linkTextColor;

    void setColorWithBrightTheme();
    void setColorWithDarkTheme();

    bool parseText(typeset::AttributedString& text, base::Range* selectedRange) override;

    // Header font of a level 1...6.
    const std::shared_ptr<const typeset::Font>& headerFont(int level) const { return headerFonts_[level - 1]; }
    const std::shared_ptr<const typeset::Font>& font() const { return font_; }
    const std::shared_ptr<const typeset::Font>& boldFont() const { return boldFont_; }
    const std::shared_ptr<const typeset::Font>& italicFont() const { return italicFont_; }
    const std::shared_ptr<const typeset::Font>& monospaceFont() const { return monospaceFont_; }

    // Blanks (tab, line feed, space) at the start or end of a range, and the
    // repeats of one character at its start; the whole string's length when
    // the range holds nothing else.
    static std::size_t lenghOfBeginWhiteInString(std::u16string_view string, base::Range range);
    static std::size_t lenghOfEndWhiteInString(std::u16string_view string, base::Range range);
    static std::size_t lenghOfBeginChar(char16_t c, std::u16string_view string, base::Range range);

private:
    void updateFonts();
    void initRegex();

    double fontSize_ = 14;
    double headerFontSize_ = 20;
    std::shared_ptr<const typeset::Font> font_;
    std::array<std::shared_ptr<const typeset::Font>, 6> headerFonts_;
    std::shared_ptr<const typeset::Font> boldFont_, italicFont_, boldItalicFont_, monospaceFont_;
    std::shared_ptr<QVTextBorder> border_;

    struct Expressions;
    std::shared_ptr<const Expressions> regex_;
};
