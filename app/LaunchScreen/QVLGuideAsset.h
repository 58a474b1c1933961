#pragma once
// One first-run guide item: a bundle resource and what it is made for.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

class QVLGuideAsset : public base::Object, public base::Coding {
    QV_CLASS(QVLGuideAsset, base::Object)
public:
    static std::shared_ptr<QVLGuideAsset> initWithFilename(std::string filename, std::string minimumOSVersion,
                                                           std::int64_t orientation, gfx::Size size, std::int64_t type);
    QVLGuideAsset() = default;  // for decoding only; use initWithFilename

    const std::string& filename() const { return filename_; }
    const std::string& minimumOSVersion() const { return minimumOSVersion_; }
    std::int64_t orientation() const { return orientation_; }
    gfx::Size size() const { return size_; }
    std::int64_t type() const { return type_; }

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

private:
    std::string filename_;
    std::string minimumOSVersion_;
    std::int64_t orientation_ = 0;
    gfx::Size size_;
    std::int64_t type_ = 0;
};
