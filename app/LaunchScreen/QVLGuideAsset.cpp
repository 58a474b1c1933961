#include "app/LaunchScreen/QVLGuideAsset.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"

QV_REGISTER_CLASS(QVLGuideAsset)

std::shared_ptr<QVLGuideAsset> QVLGuideAsset::initWithFilename(std::string filename, std::string minimumOSVersion,
                                                               std::int64_t orientation, gfx::Size size,
                                                               std::int64_t type) {
    auto asset = std::make_shared<QVLGuideAsset>();
    asset->filename_ = std::move(filename);
    asset->minimumOSVersion_ = std::move(minimumOSVersion);
    asset->orientation_ = orientation;
    asset->size_ = size;
    asset->type_ = type;
    return asset;
}

void QVLGuideAsset::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(base::String::make(filename_), "filename");
    coder.encodeObject(base::String::make(minimumOSVersion_), "minimumOSVersion");
    coder.encodeInteger(orientation_, "orientation");
    coder.encodeObject(base::Value::make(size_), "size");
    coder.encodeInteger(type_, "type");
}

bool QVLGuideAsset::initWithCoder(base::KeyedUnarchiver& coder) {
    auto filename = coder.decodeObjectOfClass<base::String>("filename");
    auto minimum = coder.decodeObjectOfClass<base::String>("minimumOSVersion");
    auto size = coder.decodeObjectOfClass<base::Value>("size");
    filename_ = filename ? filename->utf8() : std::string();
    minimumOSVersion_ = minimum ? minimum->utf8() : std::string();
    orientation_ = coder.decodeInteger("orientation");
    type_ = coder.decodeInteger("type");
    if (size) size_ = size->get<gfx::Size>().value_or(gfx::Size{});
    return !coder.hasFailed();
}
