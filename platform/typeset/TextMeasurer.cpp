#include "platform/typeset/TextMeasurer.h"

#include <mutex>

#include "platform/typeset/LineBreakMeasurer.h"

namespace typeset {
namespace {

std::mutex& measurerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const TextMeasurer>& installedMeasurer() {
    static std::shared_ptr<const TextMeasurer> measurer;
    return measurer;
}

const std::shared_ptr<const TextMeasurer>& lineBreakMeasurer() {
    static const std::shared_ptr<const TextMeasurer> measurer = std::make_shared<LineBreakMeasurer>();
    return measurer;
}

} // namespace

TextMeasurer::~TextMeasurer() = default;

TextLayout TextMeasurer::relayout(const TextLayout&, std::string_view, std::string_view text,
                                  std::shared_ptr<const Font> font, gfx::Size maxSize, LineBreakMode mode,
                                  int numberOfLines) const {
    return layout(text, std::move(font), maxSize, mode, numberOfLines);
}

std::shared_ptr<const TextMeasurer> TextMeasurer::current() {
    std::lock_guard lock(measurerMutex());
    if (auto& installed = installedMeasurer()) return installed;
    return lineBreakMeasurer();
}

void TextMeasurer::setCurrent(std::shared_ptr<const TextMeasurer> measurer) {
    std::lock_guard lock(measurerMutex());
    installedMeasurer() = std::move(measurer);
}

gfx::Size measureText(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize, LineBreakMode mode,
                      int numberOfLines) {
    return TextMeasurer::current()->measure(text, std::move(font), maxSize, mode, numberOfLines);
}

} // namespace typeset
