#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

// The text an emoticon placeholder replaced, or the text of a link.
class QVRichTextBackedStr : public base::Object {
public:
    explicit QVRichTextBackedStr(std::string str) : str(std::move(str)) {}
    static std::shared_ptr<QVRichTextBackedStr> initWithStr(std::string str) {
        return std::make_shared<QVRichTextBackedStr>(std::move(str));
    }

    std::string str;

    std::string description() const override { return "Backed:" + str; }
};
