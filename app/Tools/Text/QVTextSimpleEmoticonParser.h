#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/Tools/Text/QVTextParser.h"
#include "platform/base/Regex.h"

namespace gfx {
class Image;
}

// Replaces every key of a string-to-image map found in the text by its image,
// sized to the font there, keeping the key as the text the image stands for.
// The map may be replaced while other threads parse.
class QVTextSimpleEmoticonParser : public QVTextParser {
public:
    using Mapper = std::map<std::string, std::shared_ptr<gfx::Image>>;

    Mapper emoticonMapper() const;
    void setEmoticonMapper(Mapper mapper);

    // True when the text holds anything that matches a key, replaced or not.
    bool parseText(typeset::AttributedString& text, base::Range* selectedRange) override;

    // The alternation of the escaped keys, "(a|b\\)|...)"; empty for no keys.
    static std::string patternForKeys(const Mapper& mapper);

private:
    mutable std::mutex lock_;
    std::shared_ptr<const Mapper> mapper_;
    std::shared_ptr<const base::Regex> regex_;
};
