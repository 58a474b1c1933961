#pragma once

// Sends an anchor report as "v1/anchor/inform": a raw, signed POST whose
// picture makes it a multipart form.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace gfx {
class Image;
}

class QVFeedbackUtility {
public:
    QVFeedbackUtility() = delete;

    static constexpr const char* kPath = "v1/anchor/inform";

    // (result, error): no error means the server took the report.
    using Completion = std::function<void(const base::ObjectPtr& result, const std::optional<base::Error>& error)>;

    // An explanation over 100 UTF-16 units, or no screenshot, is refused at
    // once with an argument error and nothing is sent. An empty explanation
    // or room id is left out of the form.
    static void sendFeedbackRequest(const std::string& anchorUserID, const std::string& roomID, std::int64_t type,
                                    const std::string& description, const std::shared_ptr<gfx::Image>& image,
                                    Completion completion);
};
