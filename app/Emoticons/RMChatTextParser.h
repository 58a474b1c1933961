#pragma once

// The live rooms' text parser: every known emoticon code of a message becomes
// one inline image sized from the font at its place, with the code kept as the
// image's backed text (copying gives the code back). Presets are shared by
// every thread; their tables are built once and only read afterwards.

#include <memory>
#include <string>
#include <unordered_set>

#include "app/Emoticons/EmoticonTables.h"
#include "app/Tools/Text/QVTextParser.h"
#include "platform/base/Object.h"
#include "platform/base/Range.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END
namespace typeset {
class AttributedString;
}

class RMChatTextParser : public base::Object, public QVTextParser {
public:
    RMChatTextParser() = default;

    static std::shared_ptr<RMChatTextParser> parserForChat();
    static std::shared_ptr<RMChatTextParser> parserForDanmaku();
    static std::shared_ptr<RMChatTextParser> parserForInput();
    static std::shared_ptr<RMChatTextParser> parserForInputWithEx();
    static const icu::RegexPattern& emoticonRegex();
    // Every code of the chat preset's merged table.
    static const std::unordered_set<std::u16string>& emoticonSet();

    // Code to image name: the normal table, and the noble one with the normal one over it.
    const EmoticonCodeTable& emoticonDic() const;
    const EmoticonCodeTable& emoticonWithExDic() const;

    bool allowEmoticon() const { return allowEmoticon_; }
    void setAllowEmoticon(bool allow) { allowEmoticon_ = allow; }
    bool allowExEmoticon() const { return allowExEmoticon_; }
    void setAllowExEmoticon(bool allow) { allowExEmoticon_ = allow; }

    // Replaces the known codes in place; moves the selection (when given) with
    // each replacement. NO for an empty text, with no emoticons allowed, or
    // without anything shaped like a code.
    bool parseText(typeset::AttributedString& text, base::Range* selectedRange) override;

    // The selection after (range) was replaced by `length` characters.
    static base::Range _replaceTextInRange(base::Range range, std::size_t length, base::Range selectedRange);

private:
    bool allowEmoticon_ = false;
    bool allowExEmoticon_ = false;
};
