#include "app/Tools/Text/QVTextArchiveHolders.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "app/Tools/Text/QVTextRubyAnnotation.h"
#include "app/Tools/Text/QVTextRunDelegate.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"

QV_REGISTER_CLASS(_QVCGColor)
QV_REGISTER_CLASS(_QVCGImage)
QV_REGISTER_CLASS(_QVTextFont)
QV_REGISTER_CLASS(_QVTextParagraphStyle)
QV_REGISTER_CLASS(_QVTextAttributedString)

namespace {

using QVHolderSpecifier = typeset::TypesetParagraphStyle::Specifier;

// A stored number as an integer within [lo, hi] (NaN reads as lo), never
// through a cast of a value out of range.
int qvHolderInt(double value, int lo, int hi) {
    if (!(value >= lo)) return lo;
    if (value > hi) return hi;
    return static_cast<int>(value);
}

// A stored paragraph value within [lo, hi] (NaN reads as 0, the unset
// value): a pasted archive with an indent or line height of NaN or 1e300 lays
// out with no lines at all, so its text would be invisible.
double qvHolderBounded(double value, double lo, double hi) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, lo, hi);
}

// The bounds of decoded paragraph values, in points unless named otherwise.
constexpr double kQVHolderMaxIndent = 100;
constexpr double kQVHolderMaxTailPosition = 10000;  // a positive tail indent is a position
constexpr double kQVHolderMaxSpacing = 400;          // spacings and the minimum line height
constexpr double kQVHolderMaxLineHeight = 10000;     // a maximum; 0 is none
constexpr double kQVHolderMaxLineHeightMultiple = 10;
constexpr double kQVHolderMaxTabPosition = 10000;

// One typesetter paragraph setting's value within its bounds.
double qvHolderBoundedSetting(QVHolderSpecifier specifier, double value) {
    switch (specifier) {
    case QVHolderSpecifier::Alignment: return qvHolderInt(value, 0, 4);
    case QVHolderSpecifier::LineBreakMode: return qvHolderInt(value, 0, 5);
    case QVHolderSpecifier::BaseWritingDirection: return qvHolderInt(value, -1, 1);
    case QVHolderSpecifier::FirstLineHeadIndent:
    case QVHolderSpecifier::HeadIndent: return qvHolderBounded(value, 0, kQVHolderMaxIndent);
    case QVHolderSpecifier::TailIndent: return qvHolderBounded(value, -kQVHolderMaxIndent, kQVHolderMaxTailPosition);
    case QVHolderSpecifier::DefaultTabInterval: return qvHolderBounded(value, 0, kQVHolderMaxTabPosition);
    case QVHolderSpecifier::LineHeightMultiple: return qvHolderBounded(value, 0, kQVHolderMaxLineHeightMultiple);
    case QVHolderSpecifier::MaximumLineHeight:
    case QVHolderSpecifier::MaximumLineSpacing: return qvHolderBounded(value, 0, kQVHolderMaxLineHeight);
    case QVHolderSpecifier::LineSpacingAdjustment:
        return qvHolderBounded(value, -kQVHolderMaxSpacing, kQVHolderMaxSpacing);
    case QVHolderSpecifier::TabStops:
    case QVHolderSpecifier::MinimumLineHeight:
    case QVHolderSpecifier::LineSpacing:
    case QVHolderSpecifier::ParagraphSpacing:
    case QVHolderSpecifier::ParagraphSpacingBefore:
    case QVHolderSpecifier::MinimumLineSpacing: return qvHolderBounded(value, 0, kQVHolderMaxSpacing);
    }
    return 0;
}

bool qvHolderIsValue(const base::Object& object) {
    return object.valueKind() != base::ValueKind::Other || base::is<base::Value>(&object);
}

base::ObjectPtr qvHolderNumbers(std::initializer_list<double> values) {
    std::vector<base::ObjectPtr> numbers;
    for (double v : values) numbers.push_back(base::Number::make(v));
    return base::Array::make(std::move(numbers));
}

std::vector<double> qvHolderReadNumbers(base::KeyedUnarchiver& coder, std::string_view key) {
    std::vector<double> out;
    auto array = coder.decodeObjectOfClass<base::Array>(key);
    if (!array) return out;
    for (std::size_t i = 0; i < array->count(); ++i) {
        auto number = base::as<base::Number>(array->objectAtIndex(i));
        if (!number) {
            coder.failWithError(base::Error("QVTextArchive", 1, "a number was expected"));
            return {};
        }
        out.push_back(number->doubleValue());
    }
    return out;
}

void qvEncodeTabs(base::KeyedArchiver& coder, const std::vector<typeset::TextTab>& tabs) {
    std::vector<base::ObjectPtr> numbers;
    for (const auto& tab : tabs) {
        numbers.push_back(base::Number::make(static_cast<int>(tab.alignment)));
        numbers.push_back(base::Number::make(tab.location));
    }
    coder.encodeObject(base::Array::make(std::move(numbers)), "tabs");
}

std::vector<typeset::TextTab> qvDecodeTabs(base::KeyedUnarchiver& coder) {
    std::vector<double> n = qvHolderReadNumbers(coder, "tabs");
    std::vector<typeset::TextTab> tabs;
    for (std::size_t i = 0; i + 1 < n.size() && tabs.size() < 256; i += 2) {
        int alignment = qvHolderInt(n[i], -1, 5);
        tabs.push_back({static_cast<typeset::TextAlignment>(alignment >= 0 && alignment <= 4 ? alignment : 0),
                        qvHolderBounded(n[i + 1], 0, kQVHolderMaxTabPosition), nullptr});
    }
    return tabs;
}

// The text of runs [lo, hi) with their attributes, joined by halves: every
// edit of a string copies all its runs, so joining halves costs n log n where
// setting the runs one by one cost n² (20,000 runs took 1.7 s).
std::shared_ptr<typeset::AttributedString> qvHolderJoinRuns(const std::u16string& units,
                                                           const std::vector<typeset::AttributeRun>& runs,
                                                           std::size_t lo, std::size_t hi) {
    if (hi - lo == 1) {
        const auto& run = runs[lo];
        return typeset::AttributedString::make(std::u16string_view(units).substr(run.range.location, run.range.length),
                                               run.attributes);
    }
    const std::size_t middle = lo + (hi - lo) / 2;
    auto joined = qvHolderJoinRuns(units, runs, lo, middle);
    joined->append(*qvHolderJoinRuns(units, runs, middle, hi));
    return joined;
}

} // namespace

void _QVCGColor::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(qvHolderNumbers({color.red, color.green, color.blue, color.alpha}), "color");
}

bool _QVCGColor::initWithCoder(base::KeyedUnarchiver& coder) {
    std::vector<double> c = qvHolderReadNumbers(coder, "color");
    if (c.size() != 4) return false;
    color = gfx::Color(c[0], c[1], c[2], c[3]);
    return !coder.hasFailed();
}

void _QVCGImage::encodeWithCoder(base::KeyedArchiver& coder) const {
    if (!image) return;
    auto png = image->pngData();
    if (!png) return;
    coder.encodeObject(base::Data::make(std::span<const std::uint8_t>(png->data(), png->size())), "image");
    coder.encodeDouble(image->scale(), "scale");
}

bool _QVCGImage::initWithCoder(base::KeyedUnarchiver& coder) {
    auto data = coder.decodeObjectOfClass<base::Data>("image");
    if (!data) return !coder.hasFailed();
    std::span<const std::uint8_t> bytes(data->bytes(), data->length());
    if (bytes.size() > kMaxBytes) return false;
    auto info = gfx::readImageInfo(bytes);
    if (!info || static_cast<long long>(info->width) * info->height > kMaxPixels) return false;
    double scale = coder.decodeDouble("scale");
    auto decoded = gfx::Image::fromData(bytes, scale > 0 && scale <= 4 ? scale : 1);
    if (!decoded) return false;
    image = *decoded;
    return !coder.hasFailed();
}

void _QVTextFont::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(base::String::make(family), "family");
    coder.encodeDouble(size, "size");
    coder.encodeInt32(weight, "weight");
}

bool _QVTextFont::initWithCoder(base::KeyedUnarchiver& coder) {
    auto name = coder.decodeObjectOfClass<base::String>("family");
    if (!name) return false;
    family = name->utf8();
    size = coder.decodeDouble("size");
    weight = coder.decodeInt32("weight");
    return !coder.hasFailed() && size > 0 && size < 10000;
}

void _QVTextParagraphStyle::encodeWithCoder(base::KeyedArchiver& coder) const {
    if (auto plain = std::dynamic_pointer_cast<const typeset::ParagraphStyle>(style)) {
        coder.encodeObject(qvHolderNumbers({plain->lineSpacing, plain->paragraphSpacing, static_cast<double>(plain->alignment),
                                            plain->firstLineHeadIndent, plain->headIndent, plain->tailIndent,
                                            static_cast<double>(plain->lineBreakMode), plain->minimumLineHeight,
                                            plain->maximumLineHeight, static_cast<double>(plain->baseWritingDirection),
                                            plain->lineHeightMultiple, plain->paragraphSpacingBefore,
                                            plain->defaultTabInterval, plain->hyphenationFactor}),
                           "plain");
        qvEncodeTabs(coder, plain->tabStops);
    } else if (auto ct = std::dynamic_pointer_cast<const typeset::TypesetParagraphStyle>(style)) {
        std::vector<base::ObjectPtr> settings;
        for (int s = 0; s < typeset::TypesetParagraphStyle::kSpecifierCount; ++s) {
            auto specifier = static_cast<QVHolderSpecifier>(s);
            if (!ct->has(specifier) || specifier == QVHolderSpecifier::TabStops) continue;
            settings.push_back(base::Number::make(s));
            settings.push_back(base::Number::make(ct->number(specifier).value_or(0)));
        }
        coder.encodeObject(base::Array::make(std::move(settings)), "settings");
        if (const auto* tabs = ct->tabStops()) qvEncodeTabs(coder, *tabs);
    }
}

bool _QVTextParagraphStyle::initWithCoder(base::KeyedUnarchiver& coder) {
    if (coder.containsValueForKey("plain")) {
        std::vector<double> n = qvHolderReadNumbers(coder, "plain");
        // Archives written before the hyphenation factor hold 13 settings.
        if (n.size() != 13 && n.size() != 14) return false;
        auto plain = typeset::ParagraphStyle::make();
        plain->lineSpacing = qvHolderBounded(n[0], 0, kQVHolderMaxSpacing);
        plain->paragraphSpacing = qvHolderBounded(n[1], 0, kQVHolderMaxSpacing);
        plain->alignment = static_cast<typeset::TextAlignment>(qvHolderInt(n[2], 0, 4));
        plain->firstLineHeadIndent = qvHolderBounded(n[3], 0, kQVHolderMaxIndent);
        plain->headIndent = qvHolderBounded(n[4], 0, kQVHolderMaxIndent);
        plain->tailIndent = qvHolderBounded(n[5], -kQVHolderMaxIndent, kQVHolderMaxTailPosition);
        plain->lineBreakMode = static_cast<typeset::LineBreakMode>(qvHolderInt(n[6], 0, 5));
        plain->minimumLineHeight = qvHolderBounded(n[7], 0, kQVHolderMaxSpacing);
        plain->maximumLineHeight = qvHolderBounded(n[8], 0, kQVHolderMaxLineHeight);
        plain->baseWritingDirection = static_cast<typeset::WritingDirection>(qvHolderInt(n[9], -1, 1));
        plain->lineHeightMultiple = qvHolderBounded(n[10], 0, kQVHolderMaxLineHeightMultiple);
        plain->paragraphSpacingBefore = qvHolderBounded(n[11], 0, kQVHolderMaxSpacing);
        plain->defaultTabInterval = qvHolderBounded(n[12], 0, kQVHolderMaxTabPosition);
        if (n.size() == 14) plain->hyphenationFactor = static_cast<float>(qvHolderBounded(n[13], 0, 1));
        plain->tabStops = qvDecodeTabs(coder);
        style = plain;
        return !coder.hasFailed();
    }
    std::vector<double> n = qvHolderReadNumbers(coder, "settings");
    std::vector<typeset::TypesetParagraphStyle::Setting> settings;
    for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
        if (!(n[i] >= 0 && n[i] < typeset::TypesetParagraphStyle::kSpecifierCount)) return false;
        auto specifier = static_cast<QVHolderSpecifier>(static_cast<int>(n[i]));
        settings.push_back({specifier, qvHolderBoundedSetting(specifier, n[i + 1]), {}});
    }
    if (coder.containsValueForKey("tabs")) settings.push_back({QVHolderSpecifier::TabStops, 0, qvDecodeTabs(coder)});
    style = typeset::TypesetParagraphStyle::make(settings);
    return !coder.hasFailed();
}

void _QVTextAttributedString::encodeWithCoder(base::KeyedArchiver& coder) const {
    auto text = std::dynamic_pointer_cast<const typeset::AttributedString>(string);
    if (!text) return;
    coder.encodeObject(base::String::fromUtf16(text->utf16()), "string");
    std::vector<base::ObjectPtr> runs;
    for (const auto& run : text->runs()) {
        auto attributes = base::MutableDictionary::make();
        for (const auto& [name, value] : run.attributes.entries()) {
            if (auto archivable = QVTextArchivableObject(value)) attributes->setObjectForKey(archivable, name);
        }
        runs.push_back(base::Array::make({base::Number::make(static_cast<unsigned long long>(run.range.location)),
                                          base::Number::make(static_cast<unsigned long long>(run.range.length)),
                                          attributes}));
    }
    coder.encodeObject(base::Array::make(std::move(runs)), "runs");
}

bool _QVTextAttributedString::initWithCoder(base::KeyedUnarchiver& coder) {
    auto text = coder.decodeObjectOfClass<base::String>("string");
    auto runs = coder.decodeObjectOfClass<base::Array>("runs");
    if (!text || coder.hasFailed()) return false;
    const std::u16string& units = text->utf16();
    if (!runs || runs->count() == 0) {
        string = typeset::AttributedString::make(std::u16string_view(units));
        return true;
    }
    // The runs follow one another from the start to the end, as they were written.
    std::vector<typeset::AttributeRun> read;
    read.reserve(runs->count());
    std::size_t end = 0;
    for (std::size_t i = 0; i < runs->count(); ++i) {
        auto run = base::as<base::Array>(runs->objectAtIndex(i));
        if (!run || run->count() != 3) return false;
        auto location = base::as<base::Number>(run->objectAtIndex(0));
        auto length = base::as<base::Number>(run->objectAtIndex(1));
        auto attributes = base::as<base::Dictionary>(run->objectAtIndex(2));
        if (!location || !length || !attributes) return false;
        base::Range range{static_cast<std::size_t>(location->unsignedLongLongValue()),
                          static_cast<std::size_t>(length->unsignedLongLongValue())};
        if (range.location != end || range.length == 0 || !range.fitsIn(units.size())) return false;
        end = range.end();
        typeset::TextAttributes values;
        bool ok = true;
        attributes->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
            auto name = base::as<base::String>(key);
            if (!name) {
                ok = false;
                return;
            }
            if (auto restored = QVTextObjectFromArchive(value, true)) values.set(name->utf8(), restored);
        });
        if (!ok) return false;
        read.push_back({range, std::move(values)});
    }
    if (end != units.size()) return false;
    string = qvHolderJoinRuns(units, read, 0, read.size());
    return true;
}

base::ObjectPtr QVTextArchivableObject(const base::ConstObjectPtr& object, bool deep) {
    if (!object) return nullptr;
    if (auto color = std::dynamic_pointer_cast<const gfx::ColorObject>(object)) {
        auto holder = std::make_shared<_QVCGColor>();
        holder->color = color->color();
        return holder;
    }
    if (auto image = std::dynamic_pointer_cast<const gfx::Image>(object)) {
        auto holder = std::make_shared<_QVCGImage>();
        holder->image = std::const_pointer_cast<gfx::Image>(image);
        return holder;
    }
    if (auto font = std::dynamic_pointer_cast<const typeset::Font>(object)) {
        auto holder = std::make_shared<_QVTextFont>();
        holder->family = font->familyName();
        holder->size = font->pointSize();
        holder->weight = static_cast<int>(font->weight());
        return holder;
    }
    if (std::dynamic_pointer_cast<const typeset::ParagraphStyle>(object) ||
        std::dynamic_pointer_cast<const typeset::TypesetParagraphStyle>(object)) {
        auto holder = std::make_shared<_QVTextParagraphStyle>();
        holder->style = object;
        return holder;
    }
    if (auto text = std::dynamic_pointer_cast<const typeset::AttributedString>(object)) {
        auto holder = std::make_shared<_QVTextAttributedString>();
        holder->string = text;
        return holder;
    }
    if (auto delegate = std::dynamic_pointer_cast<const typeset::RunDelegate>(object)) {
        // Only delegates the kit made carry archivable metrics.
        return std::dynamic_pointer_cast<QVTextRunDelegate>(delegate->payload());
    }
    if (auto ruby = std::dynamic_pointer_cast<const typeset::RubyAnnotation>(object)) {
        return QVTextRubyAnnotation::rubyWithCTRubyRef(ruby.get());
    }
    if (!deep && (base::is<base::Array>(object) || base::is<base::Dictionary>(object)))
        return std::const_pointer_cast<base::Object>(object);
    if (auto array = std::dynamic_pointer_cast<const base::Array>(object)) {
        auto out = base::MutableArray::make();
        for (std::size_t i = 0; i < array->count(); ++i)
            if (auto item = QVTextArchivableObject(array->objectAtIndex(i))) out->addObject(item);
        return out->copy();
    }
    if (auto dictionary = std::dynamic_pointer_cast<const base::Dictionary>(object)) {
        auto out = base::MutableDictionary::make();
        dictionary->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
            if (auto item = QVTextArchivableObject(value)) out->setObjectForKey(item, key);
        });
        return out->copy();
    }
    if (qvHolderIsValue(*object) || dynamic_cast<const base::Coding*>(object.get()))
        return std::const_pointer_cast<base::Object>(object);
    spdlog::debug("QVTextArchiver: a {} is left out of the archive", object->className());
    return nullptr;
}

base::ObjectPtr QVTextObjectFromArchive(const base::ObjectPtr& object, bool inText, bool deep) {
    if (!object) return nullptr;
    if (auto color = base::as<_QVCGColor>(object)) return gfx::ColorObject::make(color->color);
    if (auto image = base::as<_QVCGImage>(object)) return image->image;
    if (auto font = base::as<_QVTextFont>(object)) {
        int weight = std::clamp(font->weight, 0, 3);
        return typeset::Font::create(font->family, font->size, static_cast<typeset::FontWeight>(weight));
    }
    if (auto style = base::as<_QVTextParagraphStyle>(object)) return std::const_pointer_cast<base::Object>(style->style);
    if (auto text = base::as<_QVTextAttributedString>(object)) return std::const_pointer_cast<base::Object>(text->string);
    if (inText) {
        if (auto delegate = base::as<QVTextRunDelegate>(object)) return delegate->CTRunDelegate();
        if (auto ruby = base::as<QVTextRubyAnnotation>(object)) return ruby->CTRubyAnnotation();
    }
    if (!deep) return object;
    if (auto array = base::as<base::Array>(object)) {
        auto out = base::MutableArray::make();
        for (std::size_t i = 0; i < array->count(); ++i)
            if (auto item = QVTextObjectFromArchive(array->objectAtIndex(i), inText)) out->addObject(item);
        return out;
    }
    if (auto dictionary = base::as<base::Dictionary>(object)) {
        auto out = base::MutableDictionary::make();
        dictionary->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
            if (auto item = QVTextObjectFromArchive(value, inText)) out->setObjectForKey(item, key);
        });
        return out;
    }
    return object;
}
