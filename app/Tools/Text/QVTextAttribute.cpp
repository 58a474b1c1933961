#include "app/Tools/Text/QVTextAttribute.h"

#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextCoding.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/Font.h"

QV_REGISTER_CLASS(QVTextBackedString)
QV_REGISTER_CLASS(QVTextBinding)
QV_REGISTER_CLASS(QVTextShadow)
QV_REGISTER_CLASS(QVTextDecoration)
QV_REGISTER_CLASS(QVTextBorder)
QV_REGISTER_CLASS(QVTextAttachment)
QV_REGISTER_CLASS(QVTextHighlight)

namespace {

template <class T>
std::optional<T> qvAttrDecodeStruct(base::KeyedUnarchiver& coder, std::string_view key) {
    auto value = coder.decodeObjectOfClass<base::Value>(key);
    return value ? value->get<T>() : std::nullopt;
}

} // namespace

// ---- Backed string

std::shared_ptr<QVTextBackedString> QVTextBackedString::stringWithString(std::optional<std::string> string) {
    auto value = std::make_shared<QVTextBackedString>();
    value->string = std::move(string);
    return value;
}

base::ObjectPtr QVTextBackedString::copy() const { return stringWithString(string); }

void QVTextBackedString::encodeWithCoder(base::KeyedArchiver& coder) const {
    if (string) coder.encodeObject(base::String::make(*string), "string");
}

bool QVTextBackedString::initWithCoder(base::KeyedUnarchiver& coder) {
    if (auto text = coder.decodeObjectOfClass<base::String>("string")) string = text->utf8();
    return !coder.hasFailed();
}

// ---- Binding

std::shared_ptr<QVTextBinding> QVTextBinding::bindingWithDeleteConfirm(bool deleteConfirm) {
    auto value = std::make_shared<QVTextBinding>();
    value->deleteConfirm = deleteConfirm;
    return value;
}

base::ObjectPtr QVTextBinding::copy() const { return bindingWithDeleteConfirm(deleteConfirm); }

void QVTextBinding::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeBool(deleteConfirm, "deleteConfirm");
}

bool QVTextBinding::initWithCoder(base::KeyedUnarchiver& coder) {
    deleteConfirm = coder.decodeBool("deleteConfirm");
    return !coder.hasFailed();
}

// ---- Shadow

std::shared_ptr<QVTextShadow> QVTextShadow::shadowWithColor(std::optional<gfx::Color> color, gfx::Size offset,
                                                            double radius) {
    auto shadow = std::make_shared<QVTextShadow>();
    shadow->color = color;
    shadow->offset = offset;
    shadow->radius = radius;
    return shadow;
}

std::shared_ptr<QVTextShadow> QVTextShadow::copyShadow() const {
    auto shadow = shadowWithColor(color, offset, radius);
    shadow->blendMode = blendMode;
    if (subShadow) shadow->subShadow = subShadow->copyShadow();
    return shadow;
}

void QVTextShadow::encodeWithCoder(base::KeyedArchiver& coder) const {
    QVTextEncodeColor(coder, color, "color");
    coder.encodeDouble(radius, "radius");
    coder.encodeObject(base::Value::make(offset), "offset");
    coder.encodeInt32(static_cast<std::int32_t>(blendMode), "blendMode");
    if (subShadow) coder.encodeObject(subShadow, "subShadow");
}

bool QVTextShadow::initWithCoder(base::KeyedUnarchiver& coder) {
    color = QVTextDecodeColor(coder, "color");
    radius = static_cast<float>(coder.decodeDouble("radius"));
    offset = qvAttrDecodeStruct<gfx::Size>(coder, "offset").value_or(gfx::Size{});
    std::int32_t mode = coder.decodeInt32("blendMode");
    blendMode = mode >= 0 && mode <= static_cast<std::int32_t>(gfx::BlendMode::PlusLighter)
                    ? static_cast<gfx::BlendMode>(mode)
                    : gfx::BlendMode::Normal;
    subShadow = coder.decodeObjectOfClass<QVTextShadow>("subShadow");
    return !coder.hasFailed();
}

// ---- Decoration

std::shared_ptr<QVTextDecoration> QVTextDecoration::decorationWithStyle(QVTextLineStyle style) {
    auto decoration = std::make_shared<QVTextDecoration>();
    decoration->style = style;
    return decoration;
}

std::shared_ptr<QVTextDecoration> QVTextDecoration::decorationWithStyle(QVTextLineStyle style, std::optional<double> width,
                                                                        std::optional<gfx::Color> color) {
    auto decoration = decorationWithStyle(style);
    decoration->width = width;
    decoration->color = color;
    return decoration;
}

base::ObjectPtr QVTextDecoration::copy() const {
    auto decoration = decorationWithStyle(style, width, color);
    if (shadow) decoration->shadow = shadow->copyShadow();
    return decoration;
}

void QVTextDecoration::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeInt64(style, "style");
    if (width) coder.encodeObject(base::Number::make(*width), "width");
    QVTextEncodeColor(coder, color, "color");
    if (shadow) coder.encodeObject(shadow, "shadow");
}

bool QVTextDecoration::initWithCoder(base::KeyedUnarchiver& coder) {
    style = coder.decodeInt64("style");
    if (auto number = coder.decodeObjectOfClass<base::Number>("width")) width = number->doubleValue();
    color = QVTextDecodeColor(coder, "color");
    shadow = coder.decodeObjectOfClass<QVTextShadow>("shadow");
    return !coder.hasFailed();
}

// ---- Border

std::shared_ptr<QVTextBorder> QVTextBorder::borderWithLineStyle(QVTextLineStyle lineStyle, double lineWidth,
                                                                std::optional<gfx::Color> strokeColor) {
    auto border = std::make_shared<QVTextBorder>();
    border->lineStyle = lineStyle;
    border->strokeWidth = lineWidth;
    border->strokeColor = strokeColor;
    return border;
}

std::shared_ptr<QVTextBorder> QVTextBorder::borderWithFillColor(std::optional<gfx::Color> color, double cornerRadius) {
    auto border = std::make_shared<QVTextBorder>();
    border->fillColor = color;
    border->cornerRadius = cornerRadius;
    border->insets = gfx::EdgeInsets(-2, 0, 0, -2);
    return border;
}

base::ObjectPtr QVTextBorder::copy() const {
    auto border = std::make_shared<QVTextBorder>(*this);
    if (shadow) border->shadow = shadow->copyShadow();
    return border;
}

void QVTextBorder::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeInt64(lineStyle, "lineStyle");
    coder.encodeDouble(strokeWidth, "strokeWidth");
    QVTextEncodeColor(coder, strokeColor, "strokeColor");
    coder.encodeInt32(lineJoin, "lineJoin");
    coder.encodeObject(base::Value::make(insets), "insets");
    coder.encodeDouble(cornerRadius, "cornerRadius");
    if (shadow) coder.encodeObject(shadow, "shadow");
    QVTextEncodeColor(coder, fillColor, "fillColor");
}

bool QVTextBorder::initWithCoder(base::KeyedUnarchiver& coder) {
    lineStyle = coder.decodeInt64("lineStyle");
    strokeWidth = coder.decodeDouble("strokeWidth");
    strokeColor = QVTextDecodeColor(coder, "strokeColor");
    lineJoin = coder.decodeInt32("lineJoin");
    insets = qvAttrDecodeStruct<gfx::EdgeInsets>(coder, "insets").value_or(gfx::EdgeInsets{});
    cornerRadius = coder.decodeDouble("cornerRadius");
    shadow = coder.decodeObjectOfClass<QVTextShadow>("shadow");
    fillColor = QVTextDecodeColor(coder, "fillColor");
    return !coder.hasFailed();
}

// ---- Attachment

std::shared_ptr<QVTextAttachment> QVTextAttachment::attachmentWithContent(base::ObjectPtr content) {
    auto attachment = std::make_shared<QVTextAttachment>();
    attachment->content = std::move(content);
    return attachment;
}

base::ObjectPtr QVTextAttachment::copy() const {
    // Views and images are shared: a view cannot be in two places, an image never changes.
    auto attachment = attachmentWithContent(content);
    attachment->contentMode = contentMode;
    attachment->contentInsets = contentInsets;
    if (userInfo) attachment->userInfo = std::static_pointer_cast<base::Dictionary>(userInfo->copy());
    return attachment;
}

void QVTextAttachment::encodeWithCoder(base::KeyedArchiver& coder) const {
    if (auto archivable = QVTextArchiver::willEncodeObject(content)) coder.encodeObject(archivable, "content");
    coder.encodeObject(base::Value::make(contentInsets), "contentInsets");
    coder.encodeInt64(contentMode, "contentMode");
    if (userInfo) coder.encodeObject(userInfo, "userInfo");
}

bool QVTextAttachment::initWithCoder(base::KeyedUnarchiver& coder) {
    content = QVTextUnarchiver::didDecodeObject(coder.decodeObject("content"));
    contentInsets = qvAttrDecodeStruct<gfx::EdgeInsets>(coder, "contentInsets").value_or(gfx::EdgeInsets{});
    contentMode = coder.decodeInt64("contentMode");
    userInfo = coder.decodeObjectOfClass<base::Dictionary>("userInfo");
    return !coder.hasFailed();
}

// ---- Highlight

std::shared_ptr<QVTextHighlight> QVTextHighlight::highlightWithAttributes(
    const std::shared_ptr<const base::Dictionary>& attributes) {
    auto highlight = std::make_shared<QVTextHighlight>();
    highlight->setAttributes(attributes);
    return highlight;
}

void QVTextHighlight::setAttributes(const std::shared_ptr<const base::Dictionary>& attributes) {
    if (!attributes) {
        attributes_.reset();
        return;
    }
    attributes_ = base::MutableDictionary::make();
    attributes_->setDictionary(*attributes);
}

base::MutableDictionary& QVTextHighlight::mutableAttributes() {
    if (!attributes_) attributes_ = base::MutableDictionary::make();
    return *attributes_;
}

void QVTextHighlight::setTextAttribute(std::string_view name, const base::ObjectPtr& value) {
    mutableAttributes().setObjectForKey(value ? value : base::ObjectPtr(base::Null::null()), name);
}

void QVTextHighlight::setFont(const std::shared_ptr<const typeset::Font>& font) {
    setTextAttribute(typeset::attr::kFont, std::const_pointer_cast<typeset::Font>(font));
}

void QVTextHighlight::setColor(const std::optional<gfx::Color>& color) {
    base::ObjectPtr value = color ? base::ObjectPtr(gfx::ColorObject::make(*color)) : nullptr;
    setTextAttribute(typeset::attr::kTypesetForegroundColor, value);
    setTextAttribute(typeset::attr::kForegroundColor, value);
}

void QVTextHighlight::setStrokeWidth(std::optional<double> width) {
    setTextAttribute(typeset::attr::kStrokeWidth, width ? base::ObjectPtr(base::Number::make(*width)) : nullptr);
}

void QVTextHighlight::setStrokeColor(const std::optional<gfx::Color>& color) {
    setTextAttribute(typeset::attr::kStrokeColor, color ? base::ObjectPtr(gfx::ColorObject::make(*color)) : nullptr);
}

void QVTextHighlight::setShadow(const std::shared_ptr<QVTextShadow>& shadow) { setTextAttribute("QVTextShadow", shadow); }
void QVTextHighlight::setInnerShadow(const std::shared_ptr<QVTextShadow>& shadow) {
    setTextAttribute("QVTextInnerShadow", shadow);
}
void QVTextHighlight::setUnderline(const std::shared_ptr<QVTextDecoration>& underline) {
    setTextAttribute("QVTextUnderline", underline);
}
void QVTextHighlight::setStrikethrough(const std::shared_ptr<QVTextDecoration>& strikethrough) {
    setTextAttribute("QVTextStrikethrough", strikethrough);
}
void QVTextHighlight::setBackgroundBorder(const std::shared_ptr<QVTextBorder>& border) {
    setTextAttribute("QVTextBackgroundBorder", border);
}
void QVTextHighlight::setBorder(const std::shared_ptr<QVTextBorder>& border) { setTextAttribute("QVTextBorder", border); }
void QVTextHighlight::setAttachment(const std::shared_ptr<QVTextAttachment>& attachment) {
    setTextAttribute("QVTextAttachment", attachment);
}

base::ObjectPtr QVTextHighlight::copy() const {
    auto highlight = std::make_shared<QVTextHighlight>();
    if (attributes_) highlight->setAttributes(attributes_);
    return highlight;
}

void QVTextHighlight::encodeWithCoder(base::KeyedArchiver& coder) const {
    if (!attributes_) return;
    if (auto data = QVTextArchiver::archivedDataWithRootObject(attributes_)) coder.encodeObject(data, "attributes");
}

bool QVTextHighlight::initWithCoder(base::KeyedUnarchiver& coder) {
    if (auto data = coder.decodeObjectOfClass<base::Data>("attributes")) {
        // Attribute values only: a highlight never brings a layout or a view with it.
        if (auto dictionary = base::as<base::Dictionary>(
                QVTextUnarchiver::unarchiveObjectWithData(data, QVTextUnarchiver::textClasses()))) {
            setAttributes(dictionary);
        }
    }
    return !coder.hasFailed();
}
