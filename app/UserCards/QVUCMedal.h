#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

namespace base {
class String;
class URL;
} // namespace base
namespace gfx {
class Image;
} // namespace gfx

// One medal of a user card: a configured medal loaded from its address, or
// a local image. Its size and content mode follow its configured kind.
class QVUCMedal : public base::Object {
    QV_CLASS(QVUCMedal, base::Object)
public:
    static constexpr std::int64_t kContentModeScaleToFit = 1;
    static constexpr std::int64_t kContentModeScaleToFill = 2;

    gfx::Size size;
    std::shared_ptr<base::URL> url;
    std::uint64_t type = 0;
    std::shared_ptr<gfx::Image> image;  // local medals only
    std::int64_t contentMode = 0;
    bool isWebImage = false;

    // A configured medal (number or text id).
    static std::shared_ptr<QVUCMedal> initWithMedalID(const base::ObjectPtr& medalId);
    static std::shared_ptr<QVUCMedal> initWithImage(const std::shared_ptr<gfx::Image>& image);
    // Null for no image.
    static std::shared_ptr<QVUCMedal> medalWithImage(const std::shared_ptr<gfx::Image>& image);

    const std::shared_ptr<base::String>& ID() const { return ID_; }
    // Looks the medal up in the stored configuration; the id already held changes nothing.
    void setID(const base::ObjectPtr& medalId);
    void setID(std::string_view medalId);

    static std::vector<std::shared_ptr<QVUCMedal>> arrayWithMedalIDs(const std::vector<base::ObjectPtr>& medalIds);
    // In a live house medals of kinds 1 and 2 are dropped; of kind 4 only
    // the first two stay anywhere.
    static std::vector<std::shared_ptr<QVUCMedal>> arrayWithMedalIDs(const std::vector<base::ObjectPtr>& medalIds,
                                                                      bool isLiveHouse);
    static std::uint64_t typeWithID(const base::ObjectPtr& medalId);
    // Shown while a medal image loads.
    static std::shared_ptr<gfx::Image> placeholder();

private:
    std::shared_ptr<base::String> ID_;
};
