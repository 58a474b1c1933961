#pragma once
// One launch ad: a full-screen picture shown for a few seconds within its
// period, with an optional link. The list is kept in the user defaults.

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class Date;
class String;
class URL;
}  // namespace base

class QVLAdAsset : public base::Object, public base::Coding {
    QV_CLASS(QVLAdAsset, base::Object)
public:
    static constexpr const char* kCachedAdAssetsKey = "com.korvu.quenvar.QVLSAdToken.cachedAdAssets";
    static constexpr double kDuration = 5.0;

    static std::shared_ptr<QVLAdAsset> initWithName(std::shared_ptr<base::String> name,
                                                    std::shared_ptr<base::URL> thumbnailURL,
                                                    std::shared_ptr<base::URL> fullscreenURL,
                                                    std::shared_ptr<base::URL> link,
                                                    std::shared_ptr<base::Date> startTime,
                                                    std::shared_ptr<base::Date> endTime);
    QVLAdAsset() = default;  // for decoding only; use initWithName

    const std::shared_ptr<base::String>& name() const { return name_; }
    const std::shared_ptr<base::URL>& thumbnailURL() const { return thumbnailURL_; }
    const std::shared_ptr<base::URL>& fullscreenURL() const { return fullscreenURL_; }
    const std::shared_ptr<base::URL>& link() const { return link_; }
    const std::shared_ptr<base::Date>& startTime() const { return startTime_; }
    const std::shared_ptr<base::Date>& endTime() const { return endTime_; }
    double duration() const { return kDuration; }

    // Start and end present and the end strictly after now (the start is not compared).
    bool isValid() const;
    // By start time, ascending: negative, zero or positive.
    int compare(const QVLAdAsset& other) const;

    // Stores the list (none: removes it); reads it back, nothing when absent or damaged.
    static void cacheAdAssets(const std::vector<std::shared_ptr<QVLAdAsset>>* assets);
    static std::optional<std::vector<std::shared_ptr<QVLAdAsset>>> fetchAdAssets();

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<base::String> name_;
    std::shared_ptr<base::URL> thumbnailURL_;
    std::shared_ptr<base::URL> fullscreenURL_;
    std::shared_ptr<base::URL> link_;
    std::shared_ptr<base::Date> startTime_;
    std::shared_ptr<base::Date> endTime_;
};
