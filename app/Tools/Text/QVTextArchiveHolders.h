#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

namespace gfx {
class Image;
}

// Archivable stand-ins for what rich text holds but the keyed archiver cannot
// write by itself: colours, images, fonts, paragraph styles and attributed
// strings (whose attribute values are stood in for in turn).

class _QVCGColor : public base::Object, public base::Coding {
    QV_CLASS(_QVCGColor, base::Object)
public:
    gfx::Color color;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// An image as PNG bytes, decoded back within size limits.
class _QVCGImage : public base::Object, public base::Coding {
    QV_CLASS(_QVCGImage, base::Object)
public:
    std::shared_ptr<gfx::Image> image;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr long long kMaxPixels = 4096LL * 4096;
};

class _QVTextFont : public base::Object, public base::Coding {
    QV_CLASS(_QVTextFont, base::Object)
public:
    std::string family;
    double size = 0;
    int weight = 1;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// Either paragraph style form: the interface kit's (every setting) or the
// typesetter's (present settings only).
class _QVTextParagraphStyle : public base::Object, public base::Coding {
    QV_CLASS(_QVTextParagraphStyle, base::Object)
public:
    base::ConstObjectPtr style;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

class _QVTextAttributedString : public base::Object, public base::Coding {
    QV_CLASS(_QVTextAttributedString, base::Object)
public:
    base::ConstObjectPtr string;  // a typeset::AttributedString
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// Deep conversion to and from the archivable forms. `inText` marks attribute
// values, where run delegates and ruby annotations live as their kit objects.
// Anything that can be neither written nor stood in for becomes null.
// `deep` also walks arrays and dictionaries (the archiver's own hooks reach
// their elements by themselves).
base::ObjectPtr QVTextArchivableObject(const base::ConstObjectPtr& object, bool deep = true);
base::ObjectPtr QVTextObjectFromArchive(const base::ObjectPtr& object, bool inText, bool deep = true);
